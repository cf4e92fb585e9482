/*
 * Runs the window that edits one purchase document: a header on top, the grid of its lines below
 * and a message label at the bottom. The shared Document_Mode steers it: 0 only views, 2 adds a
 * new document, and 1 and 2 store on closing. onLoad opens the document, starts a new header if
 * needed, binds lines and header, and then sets up the grid and its footers. onUnload saves the
 * grid layout, stores what is pending, has the database recalculate the document and lets go of
 * the recordsets. Document_Recordset holds the header as parent and the lines as child, and is
 * null when no document could be opened.
 */
#include "purchases/frm_intrari.h"

#include "core/control_values_file.h"
#include "core/error_text.h"
#include "core/shared_state.h"
#include "core/value_tests.h"
#include "documents/document_totals.h"
#include "platform/binding/binder.h"
#include "platform/core/go_on.h"
#include "platform/db/command.h"
#include "platform/db/connection.h"
#include "platform/db/header_lines.h"
#include "platform/db/recordset.h"
#include "platform/dialogs/dialog_service.h"
#include "platform/forms/action_button.h"
#include "platform/forms/control_look.h"
#include "platform/forms/control_values.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/run_guard.h"
#include "platform/grid/grid.h"
#include "platform/ui/twips.h"
#include "purchases/lines_grid_format.h"
#include "purchases/purchase_document.h"
#include "purchases/purchase_header.h"

#include <QGridLayout>
#include <QLabel>

namespace qo::purchases {

namespace dialogs = platform::dialogs;
namespace look = platform::forms::look;
namespace ui = platform::ui;
using platform::forms::ActionButton;
using platform::grid::Grid;

namespace {

// Designed client size of the window (twips) before Resize_To_Screen adds the screen's extra room.
constexpr int DesignWidth = 11880;
constexpr int DesignHeight = 8520;
constexpr int Margin = 120;
constexpr int MessageHeight = 255;
// 1500 twips are 100 pixels at 96 DPI. The grid keeps them even under a tall header, and the
// content then reaches below the designed height.
constexpr int MinimumGridHeight = 1500;

// Tab places of the header controls after the window's buttons.
constexpr int TabsAfterButtons[] = {58, 60, 62};

// The size the header's controls take: its layout's wish, or the rectangle its placed controls cover.
QSize contentSize(QWidget* area) {
    // Controls placed by hand do not show in a layout's size hint, so the rectangle they cover is
    // taken in too. QRect::right() is the last pixel inside: a control covering 0 to 299 needs a
    // width of 300, hence the added one.
    QSize size = area->layout() ? area->layout()->sizeHint() : QSize();
    const QRect placed = area->childrenRect();
    return size.expandedTo(area->minimumSize()).expandedTo(QSize(placed.right() + 1, placed.bottom() + 1));
}

} // namespace

// Placing comes second because it looks up the header area by name and measures the controls in
// it. No data is touched until onLoad.
Frm_INTRARI::Frm_INTRARI() {
    setObjectName(QLatin1String(Name));
    setWindowTitle(QLatin1String(Caption));
    buildControls();
    placeControls();
}

Frm_INTRARI::~Frm_INTRARI() = default;

// The header is created before the buttons, since they are placed in the button area it provides.
// The tab order comes last because it is gathered from the object names of controls that must
// exist by then.
void Frm_INTRARI::buildControls() {
    auto* headerArea = new QWidget(this);
    headerArea->setObjectName(QStringLiteral("HeaderArea"));
    HeaderHooks hooks;
    // The header reports a changed kind of operation here; the same flag is set again from the
    // combo box in onActivate.
    hooks.operationKindValidated = [this](bool domestic) {
        Domestic_Operation = domestic;
        Show_Intrastat_Columns(domestic);
    };
    // Refreshes the footer of column 9 alone instead of the default set.
    hooks.sumsValidated = [this] { Set_Footers({9}); };
    header_ = new PurchaseHeader(*this, headerArea, std::move(hooks));

    GridContinut = new Grid(this);
    GridContinut->setObjectName(QStringLiteral("GridContinut"));
    Lbl_Mesaj = look::label(this, "Lbl_Mesaj", QString());
    lines_ = std::make_unique<LinesGrid>(*GridContinut, *this);

    auto button = [this](const char* name, const char* caption, std::function<void()> action) {
        auto* b = new ActionButton(QString::fromUtf8(caption), header_->buttonArea());
        b->setObjectName(QLatin1String(name));
        b->setAction(std::move(action));
        b->setMinimumSize(look::pixels(1215, 375));
        return b;
    };
    CmdUpdate = button("CmdUpdate", "Retine Modificari", [this] { saveDocument(); });
    Cmd_Excel = button("Cmd_Excel", "Excel", [this] { exportLines(); });
    CmdPrint = button("CmdPrint", "Tipareste", [this] { printLines(); });
    CmdRefresh = button("CmdRefresh", "Refresh", [this] { rekeyDocument(); });
    Cmd_Redistribuie_Net = button("Cmd_Redistribuie_Net", "Reds. Net", [this] { redistributeNet(); });
    auto* buttons = new QGridLayout(header_->buttonArea());
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(ui::twipsToPixels(60));
    buttons->addWidget(CmdUpdate, 0, 0, 1, 2);
    buttons->addWidget(Cmd_Excel, 1, 0);
    buttons->addWidget(CmdPrint, 1, 1);
    buttons->addWidget(CmdRefresh, 2, 0);
    buttons->addWidget(Cmd_Redistribuie_Net, 2, 1);

    // Tab order: the header down to its first check box, the lines, the buttons, the rest of the header.
    QStringList order;
    for (QWidget* w : header_->controlsBeforeGrid())
        order << w->objectName();
    order << GridContinut->objectName();
    for (QWidget* w : {CmdUpdate, Cmd_Excel, CmdPrint, CmdRefresh, Cmd_Redistribuie_Net})
        order << w->objectName();
    for (QWidget* w : header_->controlsAfterButtons())
        order << w->objectName();
    declareControls(order);
}

// Lays out from the top down in twips. Only the header has a size of its own; the grid takes what
// it leaves, and the label goes under the grid.
void Frm_INTRARI::placeControls() {
    look::place(this, 0, 0, DesignWidth, DesignHeight);
    auto* area = findChild<QWidget*>(QStringLiteral("HeaderArea"), Qt::FindDirectChildrenOnly);
    const QSize headerSize = contentSize(area);
    area->setGeometry(0, 0, std::max(headerSize.width(), ui::twipsToPixels(DesignWidth)),
                      headerSize.height());
    // The header's height is known in pixels and goes back to twips. At 96 DPI a header of 200
    // pixels gives 3000, so the grid starts at 3060 and gets 8520 - 3060 - 120 - 255 - 60 = 5025
    // twips.
    const int top = ui::pixelsToTwips(area->geometry().bottom() + 1) + Margin / 2;
    const int gridHeight =
        std::max(MinimumGridHeight, DesignHeight - top - Margin - MessageHeight - Margin / 2);
    look::place(GridContinut, Margin, top, DesignWidth - 2 * Margin, gridHeight);
    look::place(Lbl_Mesaj, Margin, top + gridHeight + Margin / 2, DesignWidth - 2 * Margin, MessageHeight);
}

// The order of the steps matters. The document has to be open before a header row can be added,
// and that row has to exist before the header fields are bound. The saved layout is loaded after
// the grid has been formatted, so that the user's own settings are applied on top of the designed
// ones.
void Frm_INTRARI::onLoad() {
    const int mode = core::shared().Document_Mode;
    setWindowState(windowState() | Qt::WindowMaximized);
    if (mode == 0)
        setWindowTitle(windowTitle() + QStringLiteral(" - ") + QStringLiteral("DOAR VIZUALIZARE"));
    goOn([this] { openDocument(); });
    if (mode == 2)
        goOn([this] { startNewHeader(); });
    bindLines();
    platform::forms::yieldOnce();
    goOn(
        [this] { header_->Bind_Header_Fields(Document_Recordset ? Document_Recordset->parent() : nullptr); });
    goOn([this, mode] { Format_Lines_Grid(*GridContinut, mode); });
    Resize_To_Screen();
    if (mode == 2)
        readRememberedValues();
    goOn([this] {
        GridContinut->loadLayout(Lines_Layout_File(), QStringLiteral("Save_") + GridContinut->objectName());
    });
    Set_Footers();
    // Taken last, when the remembered and starting values are in place, so that untouchedAdd
    // compares with what the user first saw.
    if (mode == 2)
        loadedValues_ = headerValues();
}

void Frm_INTRARI::openDocument() {
    // Dropped before anything can fail, so an error below leaves no document rather than the
    // previous one.
    Document_Recordset.reset();
    const auto& s = core::shared();
    if (!s.Company_Connection)
        throw Error::standard(err::ObjectClosed, QLatin1String(Name));
    Document_Recordset =
        Open_Purchase_Document(*s.Company_Connection, s.Purchase_Document_Filter, s.Document_Mode == 0);
}

void Frm_INTRARI::startNewHeader() {
    if (!Document_Recordset)
        return;
    auto& header = *Document_Recordset->parent();
    // The new row stays pending until storeAndComplete commits it or cancels it.
    header.addNew();
    // These starting values are set before the snapshot in loadedValues_ is taken, so they do not
    // count as the user's edits.
    header.setValue(QStringLiteral("Proprietate"), 1);
    header.setValue(QStringLiteral("Op_Triunghiulara"), 0);
    header.setValue(QStringLiteral("Factura_TVA"), 0);
}

void Frm_INTRARI::newHeaderCancelled() {
    if (core::shared().Document_Mode != 2 || !Document_Recordset)
        return;
    const auto& header = Document_Recordset->parent();
    // The header still stands on a row, so no fresh one is needed.
    if (!header->bof() && !header->eof())
        return;
    // Repeats the steps onLoad takes for a new document, including the snapshot, so that the fresh
    // row counts as untouched again.
    goOn([this] { startNewHeader(); });
    readRememberedValues();
    loadedValues_ = headerValues();
    Set_Footers();
}

void Frm_INTRARI::bindLines() {
    GridContinut->setRecordset(Document_Recordset ? Document_Recordset->child() : nullptr);
}

// Adds the extra room to the present sizes, so a second call would add it twice. The grid grows
// both ways; the label moves down by the same height, which keeps the gap between them, and only
// gets wider.
void Frm_INTRARI::Resize_To_Screen() {
    const auto& s = core::shared();
    const int extraWidth = ui::twipsToPixels(s.Extra_Width);
    const int extraHeight = ui::twipsToPixels(s.Extra_Height);
    GridContinut->resize(GridContinut->width() + extraWidth, GridContinut->height() + extraHeight);
    Lbl_Mesaj->setGeometry(Lbl_Mesaj->x(), Lbl_Mesaj->y() + extraHeight, Lbl_Mesaj->width() + extraWidth,
                           Lbl_Mesaj->height());
}

void Frm_INTRARI::readRememberedValues() {
    goOn([this] {
        const QString file = Remembered_Values_File();
        // This leaves only the lambda; the starting values below are set with or without a file.
        if (!core::File_Exists(file))
            return;
        // Breaks, bars and blank check boxes follow the same rules as in writeRememberedValues, so
        // that what was written reads back alike.
        core::ControlValuesRules rules;
        rules.writeBreaksAsBars = true;
        rules.readBarsAsBreaks = true;
        rules.blankCheckState = 1;
        rules.skipped = {QStringLiteral("TXT_Curs")};
        core::Read_Control_Values(file, this, rules);
    });
    // The new document's own values, whatever the file held.
    const QList<QPair<const char*, const char*>> starts{
        {"TXT_Curs", ""},    {"TXT_DescSuma_1", ""}, {"TXT_DescSuma_2", ""}, {"TXT_DescSuma_3", ""},
        {"TXT_Suma_1", "0"}, {"TXT_Suma_2", "0"},    {"TXT_Suma_3", "0"},    {"TXT_ProcTVA", "19"},
    };
    for (const auto& [name, value] : starts)
        goOn([this, name, value] { setControlValue(QLatin1String(name), QLatin1String(value)); });
}

// Works out the kind of operation afresh from the header's combo box and fits the columns to it.
void Frm_INTRARI::onActivate() {
    Domestic_Operation = Is_Domestic_Operation(text("Combo_TipOperatiune"));
    Show_Intrastat_Columns(Domestic_Operation);
}

void Frm_INTRARI::Show_Intrastat_Columns(bool domestic) {
    // The last two columns are left alone: with 20 columns the loop ends at index 17, and 18 and
    // 19 keep their state. In a grid with too few columns the loop does not run at all.
    const int last = GridContinut->gridColumnCount() - 3;
    for (int col = line_column::Tara_Origine; col <= last; ++col)
        GridContinut->changeColumn(col, [domestic](platform::grid::GridColumn& c) {
            c.visible = !domestic;
            c.locked = domestic;
        });
    if (domestic) {
        dialogs::msgBox(QStringLiteral("Verificati daca exista TVA facturat de furnizor"),
                        dialogs::Buttons::Ok, dialogs::Icon::Information);
        return;
    }
    // Reached only when the operation is not domestic. The bounds test lets the method run on a
    // grid that does not have all its columns.
    for (int col : {int(line_column::Net_Unitar), int(line_column::PretUnitar_Valuta)})
        if (col < GridContinut->gridColumnCount())
            GridContinut->changeColumn(col, [](platform::grid::GridColumn& c) {
                c.widthTwips = 0;
                c.visible = false;
                c.locked = true;
            });
}

void Frm_INTRARI::Set_Footers(std::initializer_list<int> columns) {
    const auto total = [this](const char* name) {
        return documents::Document_Total(Document_Recordset.get(), name);
    };
    for (const int col : columns) {
        // A column the grid does not have is passed over, so the method can be called before the
        // grid is fully set up.
        if (col >= GridContinut->gridColumnCount())
            continue;
        // Stays empty for a column without a case below, and the footer that column shows is then
        // kept.
        std::optional<QString> footer;
        switch (col) {
        case line_column::Cantitate:
            footer = documents::Footer_Number_Text(total(Total_Cantitate));
            break;
        case line_column::Valoare_Valuta:
            // The total of the lines goes in together with the three sums from the header, which
            // are passed as the text of their controls.
            footer = documents::Value_Footer_Text(
                total(Total_Valuta), {text("TXT_Suma_1"), text("TXT_Suma_2"), text("TXT_Suma_3")});
            break;
        case line_column::Net:
            footer = documents::Footer_Number_Text(total(Total_Net));
            break;
        case line_column::Valoare_TVA:
            footer = documents::Footer_Number_Text(total(Total_TVA));
            break;
        default:
            break;
        }
        if (footer)
            GridContinut->changeColumn(col,
                                       [&footer](platform::grid::GridColumn& c) { c.footerText = *footer; });
    }
}

QString Frm_INTRARI::text(const char* control) const {
    return controlValue(QLatin1String(control)).toString();
}

QString Frm_INTRARI::vatPercentText() const {
    return text("TXT_ProcTVA");
}

bool Frm_INTRARI::supplierVatChecked() const {
    // Only state 1 counts as checked; a missing value converts to 0 and reads as unchecked.
    return controlValue(QStringLiteral("Check_TVA_Furnizor")).toInt() == 1;
}

QString Frm_INTRARI::dispatchCountry() const {
    return text("Combo_TaraExp");
}

int Frm_INTRARI::documentMode() const {
    return core::shared().Document_Mode;
}

std::shared_ptr<platform::db::Recordset> Frm_INTRARI::mainRecordset() const {
    // Null when no document is open, so callers have to test the result.
    return Document_Recordset ? Document_Recordset->parent() : nullptr;
}

QString Frm_INTRARI::documentNumberText() const {
    return text("TXT_DocumentNumar");
}

QString Frm_INTRARI::documentDateText() const {
    return text("TXT_DocumentData");
}

QString Frm_INTRARI::receptionDateText() const {
    return text("TXT_ReceptieData");
}

QString Frm_INTRARI::partnerCodeText() const {
    return text("Combo_Furnizor");
}

// Closing ------------------------------------------------------------------------------------------------

void Frm_INTRARI::onUnload() {
    goOn([this] {
        GridContinut->saveLayout(Lines_Layout_File(), QStringLiteral("Save_") + GridContinut->objectName());
    });
    const int mode = core::shared().Document_Mode;
    // A document that was only viewed, mode 0, stores nothing and is not recalculated.
    if (mode == 1 || mode == 2)
        storeAndComplete();
    core::shared().Purchase_Document_Filter = {};
    // The grid lets go of the lines before the document that holds them is released. The header's
    // binder is detached last, after the remembered values have been read from its controls.
    GridContinut->setRecordset(nullptr);
    Document_Recordset.reset();
    if (mode == 2)
        writeRememberedValues();
    header_->binder().setRecordset(nullptr);
}

// The values follow the fixed order of the two control lists, so two snapshots can be compared
// item by item.
QStringList Frm_INTRARI::headerValues() const {
    QStringList values;
    for (const auto& list : {header_->controlsBeforeGrid(), header_->controlsAfterButtons()})
        for (QWidget* w : list)
            values << platform::forms::controlValue(w).toString();
    return values;
}

// True for a row still being added whose controls read as they did when the window presented it.
// Needs an open document: the pointer is used untested, and storeAndComplete checks it first.
bool Frm_INTRARI::untouchedAdd() const {
    const auto& header = Document_Recordset->parent();
    return header->editMode() == platform::db::EditMode::Add && headerValues() == loadedValues_;
}

void Frm_INTRARI::storeAndComplete() {
    if (!Document_Recordset)
        return;
    const auto& header = Document_Recordset->parent();
    if (header->bof() || header->eof())
        return;
    // A new document the user never changed is dropped, so that opening and closing the window
    // leaves no blank header behind.
    if (core::shared().Document_Mode == 2 && untouchedAdd()) {
        goOn([&header] { header->cancelUpdate(); });
        return;
    }
    // If the header cannot be stored, the user sees the error, and neither the line being typed
    // nor the recalculation is attempted.
    try {
        header->commitPending();
    } catch (const Error& e) {
        dialogs::msgBox(core::Numbered_Error_Text(e.info()));
        return;
    }
    // A line still being typed is stored as when the user leaves it: its checks and a refusal are told.
    GridContinut->commitRow();
    // Runs after the header and the last line have been committed, so that the procedure works on
    // stored data. Number, date, reception date and supplier tell it which document to take. The
    // parameters are filled by position, so their order must match the procedure's.
    goOn([this] {
        const auto& connection = core::shared().Company_Connection;
        if (!connection)
            return;
        platform::db::Command command(*connection, QStringLiteral("Intrari_Calcul_Valori"),
                                      platform::db::CommandKind::StoredProcedure);
        command.refreshParameters();
        command.setValue(1, text("TXT_DocumentNumar"));
        command.setValue(2, text("TXT_DocumentData"));
        command.setValue(3, text("TXT_ReceptieData"));
        command.setValue(4, text("Combo_Furnizor"));
        command.setValue(5, controlValue(QStringLiteral("Check_TVA_Furnizor")).toInt() == 1 ? 1 : 0);
        command.execute();
    });
}

void Frm_INTRARI::writeRememberedValues() {
    QList<TabbedControl> tabbed;
    int tab = 0;
    for (QWidget* w : header_->controlsBeforeGrid())
        tabbed.append({w, tab++});
    int after = 0;
    // Gives 58, 60 and 62 in turn. The index stops at 2, so a fourth control would share 62
    // instead of reading past the array.
    for (QWidget* w : header_->controlsAfterButtons())
        tabbed.append({w, TabsAfterButtons[std::min(after++, 2)]});
    core::ControlValuesRules rules;
    rules.writeBreaksAsBars = true;
    rules.readBarsAsBreaks = true;
    rules.blankCheckState = 1;
    core::Write_Control_Values(Remembered_Values_File(), Remembered_Controls(tabbed), rules);
}

// Has to run before the window is asked for by its name through the registry.
void registerPurchaseEditor() {
    platform::forms::registry().registerForm<Frm_INTRARI>(QLatin1String(Frm_INTRARI::Name));
}

} // namespace qo::purchases

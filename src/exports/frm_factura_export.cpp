/*
 * Runs the window in which one export invoice is viewed, changed or added. Document_Recordset
 * holds the invoice: its parent is the header row, bound to the tab pages through binder_, and its
 * child the lines shown in the grid. Loading opens the document first, then fills a new row, binds
 * grid and header, and applies the saved layout. The save button and the closing of the window
 * both store the header through storeHeader. Closing takes two steps: onQueryUnload stores and
 * records the result in headerStored_, and onUnload acts on it before it lets go of the data.
 */
#include "exports/frm_factura_export.h"

#include "core/error_text.h"
#include "core/shared_state.h"
#include "documents/document_totals.h"
#include "exports/export_document.h"
#include "exports/export_header.h"
#include "exports/export_header_events.h"
#include "exports/invoice_models.h"
#include "exports/new_invoice.h"
#include "platform/binding/binder.h"
#include "platform/core/go_on.h"
#include "platform/db/command.h"
#include "platform/db/connection.h"
#include "platform/db/header_lines.h"
#include "platform/db/recordset.h"
#include "platform/dialogs/dialog_service.h"
#include "platform/forms/action_button.h"
#include "platform/forms/control_look.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/run_guard.h"
#include "platform/forms/tab_pages.h"
#include "platform/grid/grid.h"
#include "platform/ui/colors.h"
#include "platform/ui/twips.h"
#include "server/export_procedures.h"

#include <QCheckBox>
#include <QLabel>

namespace qo::exports {

namespace dialogs = platform::dialogs;
namespace look = platform::forms::look;
namespace ui = platform::ui;
using platform::forms::ActionButton;
using platform::grid::Grid;
namespace col = line_column;

namespace {

// Designed places of the window's parts (twips).
constexpr int DesignWidth = 11880;
constexpr int DesignHeight = 8250;
constexpr int Margin = 120;
// A lower bound: placeControls widens the whole button column when a caption needs more room.
constexpr int ButtonWidth = 1680;
constexpr int ButtonHeight = 495;
constexpr int MessageHeight = 255;

using qo::platform::ui::ole::Blue;

} // namespace

// No invoice is read here: Document_Recordset and binder_ stay null until onLoad. The controls
// must be built before they are placed, since placing asks them for their size hints.
Frm_Factura_Export::Frm_Factura_Export() {
    setObjectName(QLatin1String(Name));
    setWindowTitle(QLatin1String(Caption));
    buildControls();
    placeControls();
}

// Defaulted here and not in the header, because the header merely forward-declares Binder and
// HeaderLines, and unique_ptr needs the complete types to delete them.
Frm_Factura_Export::~Frm_Factura_Export() = default;

// The widgets made with this window as parent are deleted by Qt, so the plain pointers to them
// need no delete. The tab strip comes first because the header puts its pages on it, and the grid
// comes before lines_, which keeps working on it.
void Frm_Factura_Export::buildControls() {
    TabStrip1 = new platform::forms::TabPages(this);
    TabStrip1->setObjectName(QStringLiteral("TabStrip1"));
    // The header makes the five pages with their captions and tips and puts its controls on them.
    header_ = new ExportHeader(*this, *TabStrip1);
    // The pages overlap, all of them shown, so that Enter and Tab reach the controls of a page not chosen.
    TabStrip1->setKeepAllVisible(true);
    events_ = new ExportHeaderEvents(*this);

    GridFactCon = new Grid(this);
    GridFactCon->setObjectName(QStringLiteral("GridFactCon"));
    GridFactCon->setFootersVisible(true);
    Lbl_Mesaj = look::label(this, "Lbl_Mesaj", QString());
    look::setTextColor(Lbl_Mesaj, Blue);
    // The window passes itself as the context from which the lines grid gets the header's texts,
    // the mode and the message label.
    lines_ = std::make_unique<ExportLinesGrid>(*GridFactCon, *this);

    auto button = [this](const char* name, const char* caption) {
        auto* b = new ActionButton(QString::fromUtf8(caption), this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    CmdUpdate = button("CmdUpdate", "Retine Modificari");
    CmdUpdate->setAction([this] { saveDocument(); });
    Cmd_Excel = button("Cmd_Excel", "Transfera Excel");
    Cmd_Excel->setAction([this] { exportLines(); });
    CmdRedistribuieNet = button("CmdRedistribuieNet", "Redistribuie NET");
    CmdRedistribuieNet->setAction([this] { redistributeNet(); });
    CmdRedistribuieMateriale = button("CmdRedistribuieMateriale", "Redistribuie Valoare Materiale");
    CmdRedistribuieMateriale->setAction([this] { redistributeMaterials(); });
    SaveModel = new QCheckBox(QStringLiteral("Salveaza modelul facturii"), this);
    SaveModel->setObjectName(QStringLiteral("SaveModel"));
    look::setBold(SaveModel);
    look::setTextColor(SaveModel, Blue);
}

void Frm_Factura_Export::placeControls() {
    // The tab strip holds a header page below its tabs; the buttons stand to its right, as wide as the
    // widest caption needs; the lines grid and the message label go below.
    const QSize page =
        look::pixels(ExportHeader::pageSizeTwips().width(), ExportHeader::pageSizeTwips().height());
    const int margin = ui::twipsToPixels(Margin);
    TabStrip1->setGeometry(margin, margin, page.width(),
                           TabStrip1->tabBar()->sizeHint().height() + page.height());
    const QList<QWidget*> buttons{CmdUpdate, Cmd_Excel, CmdRedistribuieNet, CmdRedistribuieMateriale,
                                  SaveModel};
    int buttonWidth = ui::twipsToPixels(ButtonWidth);
    for (QWidget* b : buttons)
        buttonWidth = std::max(buttonWidth, b->sizeHint().width());
    // QRect::right() is the last column inside the rectangle, so 1 is added to get the first free
    // one: a strip at x 8 that is 400 wide has right() 407 and ends at 408. The same holds for
    // bottom() below.
    const int buttonLeft = TabStrip1->geometry().right() + 1 + margin;
    const int buttonHeight = ui::twipsToPixels(ButtonHeight);
    // The first button stands level with the top of the pages, not with the tabs.
    int top = TabStrip1->y() + TabStrip1->tabBar()->sizeHint().height();
    for (QWidget* b : buttons) {
        b->setGeometry(buttonLeft, top, buttonWidth, buttonHeight);
        top += buttonHeight + margin;
    }
    // The grid keeps the designed width: the screen's extra room is added to it when the window loads.
    const int width = ui::twipsToPixels(DesignWidth);
    const int height = ui::twipsToPixels(DesignHeight);
    resize(std::max(width, buttonLeft + buttonWidth + margin), height);
    const int gridTop = TabStrip1->geometry().bottom() + 1 + margin;
    const int messageHeight = ui::twipsToPixels(MessageHeight);
    // The three margins are one between the grid and the message label and two below the label.
    // The grid never gets less than 1500 twips, however tall the tab strip is.
    const int gridHeight = std::max(ui::twipsToPixels(1500), height - gridTop - 3 * margin - messageHeight);
    GridFactCon->setGeometry(margin, gridTop, width - 2 * margin, gridHeight);
    Lbl_Mesaj->setGeometry(margin, gridTop + gridHeight + margin, width - 2 * margin, messageHeight);
}

// Loading --------------------------------------------------------------------------------------------------

void Frm_Factura_Export::onLoad() {
    // goOn lets the load continue after a failed step, so the later steps have to test
    // Document_Recordset themselves.
    const int mode = documentMode();
    setWindowState(windowState() | Qt::WindowMaximized);
    if (mode == 0)
        setWindowTitle(windowTitle() + QStringLiteral(" - ") + QStringLiteral("DOAR VIZUALIZARE"));
    // When the invoice cannot be opened, Document_Recordset stays null; the grid and the binder
    // are then given null and the window comes up without data.
    goOn([this] { openDocument(); });
    // The defaults go into the new row before the binder is made, so that the header binds to a
    // row that already has them. The invoice model follows after the binding. Both concern an add
    // alone.
    if (mode == 2 && Document_Recordset)
        goOn([this] { Fill_New_Invoice_Defaults(*Document_Recordset->parent()); });
    goOn([this, mode] {
        GridFactCon->setRecordset(Document_Recordset ? Document_Recordset->child() : nullptr);
        Format_Lines_Grid(*GridFactCon, mode);
    });
    platform::forms::yieldOnce();
    binder_ = std::make_unique<platform::binding::Binder>(Document_Recordset ? Document_Recordset->parent()
                                                                             : nullptr);
    goOn([this] { header_->Bind_Header_Fields(*binder_); });
    header_->setReadOnly(mode == 0);
    goOn([this] { header_->Resize_To_Screen(); });
    if (mode == 2 && Document_Recordset)
        goOn([this] { Apply_Invoice_Model(this, *Document_Recordset->parent()); });
    TabStrip1->setCurrentIndex(0);
    // The layout is loaded after Format_Lines_Grid has set up the columns and before
    // setPackingColumn, so the packing column's visibility and lock are decided after the user's
    // saved layout. The section name must be the one onUnload saves under.
    goOn([this] {
        GridFactCon->loadLayout(Export_Lines_Layout_File(),
                                QStringLiteral("Save_") + GridFactCon->objectName());
    });
    Set_Footers();
    setPackingColumn(mode);
    CmdRedistribuieNet->setVisible(mode != 0); // the view mode redistributes nothing
    if (mode != 0)
        setTriggerQuiet(true);
}

void Frm_Factura_Export::openDocument() {
    // Dropped before the connection is tested, so that a failed opening leaves no earlier invoice
    // behind.
    Document_Recordset.reset();
    const auto& s = core::shared();
    if (!s.Company_Connection)
        throw Error::standard(err::ObjectClosed, QLatin1String(Name));
    // Keeps the key used for this reading; saveDocument later compares it with the typed one to
    // see whether the invoice has moved to another number or date.
    openedFilter_ = s.Export_Document_Filter;
    Document_Recordset = Open_Export_Document(*s.Company_Connection, openedFilter_, s.Document_Mode == 0);
    if (s.Document_Mode == 2)
        Document_Recordset->parent()->addNew();
}

void Frm_Factura_Export::newHeaderCancelled() {
    if (documentMode() != 2 || !Document_Recordset)
        return;
    // A header that still has a current row is left alone. The code goes on just when the row is
    // gone, and then repeats the order of an add: new row, defaults, model.
    const auto& header = Document_Recordset->parent();
    if (!header->bof() && !header->eof())
        return;
    goOn([&header] { header->addNew(); });
    goOn([&header] { Fill_New_Invoice_Defaults(*header); });
    goOn([this, &header] { Apply_Invoice_Model(this, *header); });
    // Comes after the defaults and the model, because either may have set another calculation
    // mode.
    Apply_Lohn_Column_Rule(text("CMB_ModCalcul"));
    Set_Footers();
}

void Frm_Factura_Export::setPackingColumn(int mode) {
    goOn([this, mode] {
        // A column exists when the count is greater than its zero-based index. The packing column
        // is hidden in the view mode if it is the last one, that is, if the count is its index
        // plus one; with further columns behind it, it stays visible and keeps its button.
        const int count = GridFactCon->gridColumnCount();
        if (count <= col::Mod_Ambalare)
            return;
        const bool hide = mode == 0 && count == col::Mod_Ambalare + 1;
        GridFactCon->changeColumn(col::Mod_Ambalare, [hide](platform::grid::GridColumn& c) {
            c.visible = !hide;
            c.locked = hide;
            if (!hide) {
                c.button = true;
                c.foreColor = Blue;
            }
        });
        GridFactCon->refresh();
    });
}

// triggerQuiet_ remembers what this window itself has set, so a repeated call does nothing. A
// window opened for viewing never sets the flag, and its call with false on closing therefore
// leaves alone a flag that an editing window put on the shared connection. The field changes after
// setFlag has succeeded, so a failed call can be tried again.
void Frm_Factura_Export::setTriggerQuiet(bool quiet) {
    goOn([this, quiet] {
        const auto& connection = core::shared().Company_Connection;
        if (!connection || triggerQuiet_ == quiet)
            return;
        connection->setFlag(QLatin1String(server::SuppressLineTriggerFlag), quiet);
        triggerQuiet_ = quiet;
    });
}

// Activation -----------------------------------------------------------------------------------------------

void Frm_Factura_Export::onActivate() {
    // onLoad does not apply the rule itself; it is applied here from the mode shown in the box,
    // and again each time the window is activated.
    Apply_Lohn_Column_Rule(text("CMB_ModCalcul"));
}

void Frm_Factura_Export::Apply_Lohn_Column_Rule(const QString& mode) {
    const bool shown = Lohn_Materials_Mode(mode);
    // Index 20 needs at least 21 columns; a grid that has not been given its columns yet is
    // skipped, while the button below is still set.
    if (GridFactCon->gridColumnCount() > col::Valoare_2)
        GridFactCon->changeColumn(col::Valoare_2, [shown](platform::grid::GridColumn& c) {
            c.visible = shown;
            c.locked = !shown;
            c.caption = QStringLiteral("Valoare Materiale Lohn");
            c.alignment = Qt::AlignRight | Qt::AlignVCenter;
            c.widthTwips = 1400;
            c.foreColor = Blue;
            c.numberFormat = QStringLiteral("##,##0.00");
        });
    CmdRedistribuieMateriale->setVisible(shown && documentMode() != 0);
}

// Footers --------------------------------------------------------------------------------------------------

void Frm_Factura_Export::Set_Footers(std::initializer_list<int> columns) {
    const auto total = [this](const char* name) {
        return documents::Document_Total(Document_Recordset.get(), name);
    };
    for (const int c : columns) {
        // Columns the grid does not have are passed over, so the default list can be used before
        // the grid is filled.
        if (c >= GridFactCon->gridColumnCount())
            continue;
        // Stays empty for a column without a total, whose footer text is then left as it was. A
        // call with {18} renews the net footer and touches no other.
        std::optional<QString> footer;
        switch (c) {
        case col::Cantitate:
            footer = documents::Footer_Number_Text(total(Total_Cantitate));
            break;
        case col::Valoare:
            // Besides the total this footer takes the four sums as the header boxes show them now,
            // stored or not.
            footer = Export_Value_Footer(total(Total_Valuta), {text("TXT_Suma_1"), text("TXT_Suma_2"),
                                                               text("TXT_Suma_3"), text("TXT_Suma_4")});
            break;
        case col::Net:
            footer = documents::Footer_Number_Text(total(Total_Net));
            break;
        case col::Valoare_2:
            footer = documents::Footer_Number_Text(total(Total_Valoare_2));
            break;
        default:
            break;
        }
        if (footer)
            GridFactCon->changeColumn(c,
                                      [&footer](platform::grid::GridColumn& gc) { gc.footerText = *footer; });
    }
}

// Saving ---------------------------------------------------------------------------------------------------

bool Frm_Factura_Export::saveDocument() {
    // The model is saved ahead of the mode test, so this works in the view mode too. A failure
    // here ends the whole save, whereas onQueryUnload goes on to store the header.
    if (SaveModel->isChecked()) {
        try {
            Save_Invoice_Model(modelControls());
        } catch (const Error& e) {
            dialogs::msgBox(core::Numbered_Error_Text(e.info()));
            return false;
        }
    }
    // Built from the boxes, not from the stored row. If the invoice was opened under number 12 and
    // 13 is typed, this filter differs from openedFilter_, and once the header is stored the
    // invoice is read again under 13.
    core::shared().Export_Document_Filter =
        Typed_Export_Filter(text("TXT_DocumentNumar"), text("TXT_DocumentData"));
    if (documentMode() == 0) {
        dialogs::msgBox(QStringLiteral("Doar Vizualizare"), dialogs::Buttons::Ok, dialogs::Icon::Critical,
                        QStringLiteral("MESAJ"));
        return false;
    }
    // The result is null when no mandatory box is blank. The message names one box at a time, so
    // several blanks take several attempts.
    if (QWidget* blank = First_Blank_Mandatory(header_->controlOrder())) {
        dialogs::msgBox(Export_Mandatory_Label(blank->objectName()) +
                            QStringLiteral("  -  Obligatoriu de completat !"),
                        dialogs::Buttons::Ok, dialogs::Icon::Critical, QStringLiteral("EROARE"));
        return false;
    }
    if (!Consignee_Vat_Accepted(text("TXT_VAT_Destinatar"))) {
        dialogs::msgBox(QStringLiteral("Cod TVA destinatar incorect"));
        return false;
    }
    // Store::Nothing also counts as not saved here, while onQueryUnload lets the window close on
    // it.
    if (storeHeader() != Store::Stored)
        return false;
    if (!(core::shared().Export_Document_Filter == openedFilter_))
        reopenOnSavedKey();
    return true;
}

// Writes the header row's pending values; a window without a header row has nothing to write. A failure
// is shown as "Eroare : " with its number and text; the values stay in the controls.
Frm_Factura_Export::Store Frm_Factura_Export::storeHeader() {
    if (!Document_Recordset)
        return Store::Nothing;
    const auto& header = Document_Recordset->parent();
    if (header->bof() || header->eof())
        return Store::Nothing;
    try {
        header->commitPending();
        return Store::Stored;
    } catch (const Error& e) {
        dialogs::msgBox(core::Numbered_Error_Text(e.info()));
        return Store::Failed;
    }
}

// The invoice read again under the key just stored: its lines went with it.
void Frm_Factura_Export::reopenOnSavedKey() {
    goOn([this] {
        const auto& s = core::shared();
        // Opened into a local first: if this fails, the window keeps showing the invoice it has.
        // The grid and the binder move to the new recordsets before the old document is released
        // by the assignment below.
        auto reopened = Open_Export_Document(*s.Company_Connection, s.Export_Document_Filter, false);
        GridFactCon->setRecordset(reopened->child());
        Format_Lines_Grid(*GridFactCon, s.Document_Mode);
        binder_->setRecordset(reopened->parent());
        Document_Recordset = std::move(reopened);
        // Renewed after the switch; had the opening failed, the old key would remain and the next
        // successful save would try again.
        openedFilter_ = s.Export_Document_Filter;
        Set_Footers();
    });
}

// Closing --------------------------------------------------------------------------------------------------

void Frm_Factura_Export::onQueryUnload(bool& cancel) {
    const int mode = documentMode();
    // Cleared at each attempt, since an earlier close may have stored the header and then been
    // called off.
    headerStored_ = false;
    if (mode != 1 && mode != 2)
        return;
    if (SaveModel->isChecked())
        goOn([this] { Save_Invoice_Model(modelControls()); });
    const Store stored = storeHeader();
    headerStored_ = stored == Store::Stored;
    // Stored and Nothing both close without a question; a refused store alone asks the user, and
    // any answer but Yes keeps the window open.
    if (stored != Store::Failed)
        return;
    const auto answer = dialogs::msgBox(QStringLiteral("Inchideti fereastra fara salvare ?"),
                                        dialogs::Buttons::YesNo, dialogs::Icon::Question, std::nullopt, 2);
    if (answer != dialogs::Answer::Yes)
        cancel = true;
}

void Frm_Factura_Export::onUnload() {
    const int mode = documentMode();
    // Lifted before completeInvoice, which runs its procedure on the same connection.
    setTriggerQuiet(false);
    core::shared().New_Invoice_Number.clear();
    goOn([this] {
        GridFactCon->saveLayout(Export_Lines_Layout_File(),
                                QStringLiteral("Save_") + GridFactCon->objectName());
    });
    // Runs while the header is still bound, because completeInvoice takes its parameters from the
    // boxes. An invoice whose header was not stored in this closing is not completed.
    if ((mode == 1 || mode == 2) && headerStored_)
        completeInvoice();
    // The grid and the binder let go of the recordsets before the document that holds them is
    // destroyed.
    GridFactCon->setRecordset(nullptr);
    if (binder_)
        binder_->setRecordset(nullptr);
    Document_Recordset.reset();
    auto& s = core::shared();
    s.Register_Sql.clear();
    s.Period_Filter = {};
    s.Register_Order.clear();
    s.Export_Document_Filter = {};
}

// The server completes the stored invoice's values; a failure is reported, the window closes anyway.
void Frm_Factura_Export::completeInvoice() {
    guarded(
        [this] {
            const auto& connection = core::shared().Company_Connection;
            if (!connection)
                throw Error::standard(err::ObjectClosed, QLatin1String(Name));
            platform::db::Command command(*connection, QStringLiteral("Iesiri_Calcul_Valori"),
                                          platform::db::CommandKind::StoredProcedure);
            // The parameter list has to be filled before values can be set in it. They are set by
            // position from 1 on, so their order here must match that of the procedure.
            command.refreshParameters();
            command.setValue(1, text("TXT_DocumentNumar"));
            command.setValue(2, text("TXT_DocumentData"));
            command.setValue(3, Closing_Calculation_Mode(text("CMB_ModCalcul")));
            command.setValue(4, text("TXT_ProcTVA"));
            // Brings the box's value to 0 or 1: a -1 becomes 1, and a null value, which toInt
            // reads as 0, stays 0.
            command.setValue(5, controlValue(QStringLiteral("Scutit_TVA")).toInt() == 0 ? 0 : 1);
            command.execute();
        },
        [](const ErrorInfo& e) { dialogs::msgBox(core::Numbered_Error_Text(e)); });
}

int Frm_Factura_Export::documentMode() const {
    return core::shared().Document_Mode;
}

std::shared_ptr<platform::db::Recordset> Frm_Factura_Export::mainRecordset() const {
    return Document_Recordset ? Document_Recordset->parent() : nullptr;
}

QString Frm_Factura_Export::documentNumberText() const {
    return text("TXT_DocumentNumar");
}

QString Frm_Factura_Export::documentDateText() const {
    return text("TXT_DocumentData");
}

// The controls an invoice model keeps: the header's, then the Excel button (written at rest).
QList<QWidget*> Frm_Factura_Export::modelControls() const {
    return header_->controlOrder() << Cmd_Excel;
}

// Looks the control up by its object name, so the names used in this class must match those the
// header gives its boxes. A null value reads as an empty string.
QString Frm_Factura_Export::text(const char* control) const {
    return controlValue(QLatin1String(control)).toString();
}

void registerExportEditor() {
    platform::forms::registry().registerForm<Frm_Factura_Export>(QLatin1String(Frm_Factura_Export::Name));
}

} // namespace qo::exports

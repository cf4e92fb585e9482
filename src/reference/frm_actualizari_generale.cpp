/*
 * Edits one kind of reference table in a single grid, with the kind chosen through the shared
 * Nomenclature_Kind. On load the form looks up the kind's description, which supplies the query,
 * database, columns and layout, and binds the rows to the grid. Grid events go through the hooks
 * set in the constructor: they check list values, look up customs codes, ask before a deletion and
 * sort on a heading click. Sorting and rereading all rows both rebind through bindRows, which also
 * keeps the query text that the search uses.
 */
#include "reference/frm_actualizari_generale.h"

#include "core/code_lookup.h"
#include "core/excel_export.h"
#include "core/grid_behaviours.h"
#include "core/shared_state.h"
#include "core/value_tests.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/recordset.h"
#include "platform/dialogs/dialog_service.h"
#include "platform/forms/action_button.h"
#include "platform/forms/control_look.h"
#include "platform/forms/form_registry.h"
#include "platform/grid/grid.h"
#include "platform/ui/colors.h"
#include "platform/ui/fonts.h"
#include "platform/ui/twips.h"
#include "reference/search_request.h"

#include <QLabel>

namespace qo::reference {

namespace dialogs = platform::dialogs;
namespace ado = platform::db::ado;
using platform::forms::ActionButton;
using platform::forms::registry;
using platform::grid::Grid;

namespace {

constexpr quint32 BlueText = qo::platform::ui::ole::Blue;
constexpr int CustomsCodeColumn = 4;
const QString PickList = QStringLiteral("Frm_CautareTabele");
const QString SearchDialog = QStringLiteral("FRM_cautare");

using platform::forms::look::place;

} // namespace

Frm_Actualizari_Generale::Frm_Actualizari_Generale() {
    setObjectName(QLatin1String(Name));
    setWindowTitle(QStringLiteral("Actualizari - Generale"));
    // The controls must exist before hookGrid, which uses the grid at once. The kind is not known
    // yet; it is read in onLoad.
    buildControls();
    hookGrid();
}

Frm_Actualizari_Generale::~Frm_Actualizari_Generale() = default;

void Frm_Actualizari_Generale::buildControls() {
    place(this, 0, 0, 11880, 8250);
    auto label = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, this);
        l->setObjectName(QLatin1String(name));
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, platform::ui::oleToQColor(BlueText));
        l->setPalette(p);
        return l;
    };
    Label1_0 = label("Label1_0", QStringLiteral("Toate coloanele cu albastru sunt obligatoriu de completat"));
    Label1_1 = label("Label1_1", QStringLiteral("[ESC] - pentru a anula datele introduse intr-o casuta ; 2 X "
                                                "[ESC] - pentru a anula inregistrarea curenta"));
    place(Label1_0, 480, 0, 4095, 255);
    place(Label1_1, 5040, 0, 6735, 255);
    // The designed widths were measured with another font: a label is as wide as its text needs.
    for (QLabel* l : {Label1_0, Label1_1})
        l->resize(std::max(l->width(), l->sizeHint().width()), std::max(l->height(), l->sizeHint().height()));

    Grid_Actualizare = new Grid(this);
    Grid_Actualizare->setObjectName(QStringLiteral("Grid_Actualizare"));
    place(Grid_Actualizare, 480, 240, 10935, 6855);

    auto button = [this](const char* name, const QString& caption, std::function<void()> action) {
        auto* b = new ActionButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setAction(std::move(action));
        return b;
    };
    CmdToateInreg =
        button("CmdToateInreg", QStringLiteral("Toate inregistrarile"), [this] { readAllRows(); });
    CmdCautare = button("CmdCautare", QStringLiteral("Cautare"), [this] { search(); });
    CmdPrint = button("CmdPrint", QStringLiteral("Tipareste"), [this] { printGrid(); });
    Cmd_Excel = button("Cmd_Excel", QStringLiteral("Transfera EXCEL"), [this] { exportToExcel(); });
    place(CmdToateInreg, 480, 7560, 2055, 375);
    place(CmdCautare, 2880, 7560, 1215, 375);
    place(CmdPrint, 7680, 7560, 1575, 375);
    place(Cmd_Excel, 9360, 7560, 2055, 375);

    declareControls({QStringLiteral("Grid_Actualizare"), QStringLiteral("CmdToateInreg"),
                     QStringLiteral("CmdCautare"), QStringLiteral("CmdPrint"), QStringLiteral("Cmd_Excel")});
}

void Frm_Actualizari_Generale::hookGrid() {
    auto& e = Grid_Actualizare->events();
    auto guard = [this](const std::function<void()>& f) {
        guarded(f, [this](const ErrorInfo& error) { onHandlerError(error); });
    };
    e.beforeColEdit = [this](int col, bool& cancel) { beforeColEdit(col, cancel); };
    e.beforeColUpdate = [this, guard](int col, const QVariant&, bool& cancel) {
        // The guard keeps the error to itself, so this flag is the only sign of one here. It is
        // cleared as the last step of the guarded code; if that step is not reached, the cell
        // change is refused.
        bool failed = true;
        guard([&] {
            beforeColUpdate(col, cancel);
            failed = false;
        });
        if (failed)
            cancel = true;
    };
    e.beforeDelete = [](bool& cancel) {
        cancel = dialogs::msgBox(QStringLiteral("Stergeti inregistrarea ?"), dialogs::Buttons::YesNoCancel,
                                 dialogs::Icon::Question) != dialogs::Answer::Yes;
    };
    e.beforeUpdate = [this](bool&) {
        // Defaults are put into the grid's recordset just before the row is written. An error
        // while filling them is ignored, and the update is not cancelled.
        if (rows_ && Grid_Actualizare->recordset())
            guarded([this] { applyKindDefaults(kind_, *Grid_Actualizare->recordset()); },
                    [](const ErrorInfo&) {});
    };
    e.buttonClick = [this, guard](int col) {
        // The cell button opens the full tariff list with the current code as its start text; for
        // other kinds and columns a click does nothing.
        if (kind_ == 3 && col == CustomsCodeColumn)
            guard([this] { openTariffPickList(Grid_Actualizare->currentValue().toString(), true); });
    };
    e.error = [this](int dataError, const QString& text, int& response) {
        core::Report_Grid_Error(this, *Grid_Actualizare, dataError, text, response);
    };
    e.headClick = [this, guard](int col) { guard([&] { sortByColumn(col); }); };
    e.keyDown = [this](int& keyCode, int shift) { keyDown(keyCode, shift); };
}

void Frm_Actualizari_Generale::onLoad() {
    setWindowState(windowState() | Qt::WindowMaximized);
    kind_ = core::shared().Nomenclature_Kind;
    nomenclatureKind_ = nomenclatureKind(kind_);
    setUpKind();
    // Order matters: placeGrid sets the kind's own width, and resizeToScreen adds the extra screen
    // space to it. The other way round, a width set by the kind would overwrite the added space.
    placeGrid();
    resizeToScreen();
}

void Frm_Actualizari_Generale::onActivate() {
    Grid_Actualizare->setFocus(Qt::OtherFocusReason);
}

void Frm_Actualizari_Generale::onUnload() {
    // The grid lets go of the rows before the form does. The shared search text and recordset are
    // cleared as well, so nothing of this window's search stays behind for the next one.
    Grid_Actualizare->setRecordset(nullptr);
    rows_.reset();
    core::shared().Incremental_Search_Text.clear();
    core::shared().Search_Recordset.reset();
    if (registry().find(SearchDialog))
        registry().unload(SearchDialog);
}

void Frm_Actualizari_Generale::setUpKind() {
    Grid* g = Grid_Actualizare;
    // Everything is allowed first and narrowed below from the kind's description. For an unknown
    // kind the method stops early, with no rows bound.
    g->setAllowAddNew(true);
    g->setAllowUpdate(true);
    g->setAllowDelete(true);
    core::Apply_Grid_Colors(*g);
    // Captions such as "Greutate Neta" and "Pret Unitar MATERIALE" take two lines in their columns.
    g->setHeadingLines(2);
    if (!nomenclatureKind_)
        return;
    // The cached lists are dropped before bindRows, so that listRows reads them again and the
    // drop-downs show the current entries.
    DropDown_Tara.reset();
    DropDown_INCOTERMS.reset();
    setWindowTitle(nomenclatureKind_->caption);
    bindRows(nomenclatureKind_->query);
    if (nomenclatureKind_->rowHeight > 0)
        g->setRowHeightTwips(nomenclatureKind_->rowHeight);
    g->setAllowAddNew(nomenclatureKind_->allowAddDelete);
    g->setAllowDelete(nomenclatureKind_->allowAddDelete);
}

std::shared_ptr<platform::db::Connection> Frm_Actualizari_Generale::kindConnection() const {
    const auto& s = core::shared();
    return nomenclatureKind_ && nomenclatureKind_->onCommonDb ? s.Common_Connection : s.Company_Connection;
}

std::shared_ptr<platform::db::Recordset> Frm_Actualizari_Generale::listRows(ColumnList list) {
    // This is a reference to the member, so the query result below is stored in it and later calls
    // reuse the same recordset. A list is thus read once, until setUpKind clears it.
    auto& slot = list == ColumnList::DeliveryTerms ? DropDown_INCOTERMS : DropDown_Tara;
    if (!slot) {
        const auto& common = core::shared().Common_Connection;
        if (!common)
            throw Error(3704, QStringLiteral("Legatura cu baza de date comuna nu este deschisa."));
        slot = common->query(listQuery(list));
        slot->setReadOnly();
    }
    return slot;
}

void Frm_Actualizari_Generale::bindRows(const QString& sql) {
    auto connection = kindConnection();
    // The old rows are released and the new query text is stored before the connection is tested.
    // Without a connection the grid is therefore left empty and does not go on showing the rows of
    // another query.
    Grid_Actualizare->setRecordset(nullptr);
    rows_.reset();
    query_ = sql;
    if (!connection)
        throw Error(3704, QStringLiteral("Legatura cu baza de date nu este deschisa."));
    rows_ = connection->query(sql);
    // The description is used without a test, so callers must have checked nomenclatureKind_
    // first, as setUpKind and sortByColumn do. The drop-down lists are fetched through the
    // callback, only when kindGridColumns asks for them.
    auto columns =
        kindGridColumns(*nomenclatureKind_, *rows_, [this](ColumnList list) { return listRows(list); });
    Grid_Actualizare->setRecordset(rows_);
    Grid_Actualizare->setColumns(columns);
}

void Frm_Actualizari_Generale::placeGrid() {
    if (!nomenclatureKind_)
        return;
    const int px = platform::ui::twipsToPixels(nomenclatureKind_->gridLeft);
    // A negative left or width means that the kind keeps the one given in buildControls; 0 is a
    // real position.
    if (nomenclatureKind_->gridLeft >= 0)
        Grid_Actualizare->move(px, Grid_Actualizare->y());
    if (nomenclatureKind_->gridWidth >= 0)
        Grid_Actualizare->resize(platform::ui::twipsToPixels(nomenclatureKind_->gridWidth),
                                 Grid_Actualizare->height());
}

void Frm_Actualizari_Generale::resizeToScreen() {
    const auto& s = core::shared();
    const int dw = platform::ui::twipsToPixels(s.Extra_Width);
    const int dh = platform::ui::twipsToPixels(s.Extra_Height);
    // The growth is added to the present size, so a second call would enlarge the grid again. The
    // buttons move down by the height the grid gains and keep their distance below it: 100 pixels
    // more grid puts them 100 pixels lower.
    Grid_Actualizare->resize(Grid_Actualizare->width() + dw, Grid_Actualizare->height() + dh);
    for (QWidget* b : {static_cast<QWidget*>(CmdToateInreg), static_cast<QWidget*>(CmdCautare),
                       static_cast<QWidget*>(CmdPrint), static_cast<QWidget*>(Cmd_Excel)})
        b->move(b->x(), b->y() + dh);
}

void Frm_Actualizari_Generale::readAllRows() {
    setWindowState(windowState() | Qt::WindowMaximized);
    // Running the set-up again restores the kind's own query and order after a sort, and leaves
    // the grid's size alone.
    setUpKind();
}

void Frm_Actualizari_Generale::sortByColumn(int c) {
    if (!nomenclatureKind_ || nomenclatureKind_->sortTable.isEmpty() || c < 0 ||
        c >= Grid_Actualizare->gridColumnCount())
        return;
    // The column's field name reaches the ORDER BY as text: only a plain name is taken.
    const QString field = Grid_Actualizare->gridColumn(c).dataField;
    if (!platform::db::Dialect::isPlainName(field))
        return;
    // This becomes the stored query too, so a search after a sort works on the sorted select. The
    // cached drop-down lists are kept.
    bindRows(QStringLiteral("SELECT * FROM ") + nomenclatureKind_->sortTable + QStringLiteral(" ORDER BY ") +
             field);
}

void Frm_Actualizari_Generale::search() {
    if (!rows_)
        return;
    // The kind's own query, on the database its rows were read from (not a word in a connection string);
    // the rows found stay editable.
    const SearchSource source{
        query_, {}, !nomenclatureKind_ || nomenclatureKind_->onCommonDb, core::RecordsetAccess::Updatable};
    Open_Search_Dialog(*Grid_Actualizare, source, this);
}

void Frm_Actualizari_Generale::printGrid() {
    core::Grid_Print_Setup setup;
    setup.pageHeader = windowTitle().toUpper();
    core::Grid_Print_Preview(this, nullptr, *Grid_Actualizare, setup);
}

void Frm_Actualizari_Generale::exportToExcel() {
    if (!rows_)
        return;
    auto copy = rows_->clone();
    core::Export_To_Excel(copy);
}

void Frm_Actualizari_Generale::beforeColEdit(int col, bool& cancel) {
    // Only the first column asks, and only when it already holds a value, so a blank cell can be
    // filled in without a question.
    if (col != 0)
        return;
    const QString text = Grid_Actualizare->currentValue().toString();
    if (core::Is_Blank(text))
        return;
    const auto answer =
        dialogs::msgBox(QStringLiteral("Modificati valoarea curenta ?  -  ") + text,
                        dialogs::Buttons::YesNoCancel, dialogs::Icon::Question, QStringLiteral("Mesaj"), 2);
    cancel = answer != dialogs::Answer::Yes;
}

void Frm_Actualizari_Generale::beforeColUpdate(int col, bool& cancel) {
    if (!nomenclatureKind_)
        return;
    // Customs codes are settled by the lookup and skip the list check below. An error in the
    // lookup cancels the change through the hook in hookGrid.
    if (kind_ == 3 && col == CustomsCodeColumn) {
        lookUpCustomsCode(Grid_Actualizare->editorText());
        return;
    }
    for (const KindColumn& k : nomenclatureKind_->columns) {
        if (k.col == col && k.listCheck &&
            !core::List_Value_Accepted(*Grid_Actualizare, Grid_Actualizare->gridColumn(col).dropDown)) {
            cancel = true;
            return;
        }
    }
}

void Frm_Actualizari_Generale::lookUpCustomsCode(const QString& typed) {
    auto& s = core::shared();
    // Lookup_Fill_Grid takes no arguments, so the whole request goes through shared fields. One
    // pair is given: column 0 of the HS8 row goes to grid column 4. The typed code is a bound
    // parameter, not part of the SQL text.
    s.Lookup_Grid = Grid_Actualizare;
    s.Lookup_Start_Text = typed;
    s.Lookup_Sql = QStringLiteral("SELECT * FROM HS8 WHERE HS8_COD = ?");
    s.Lookup_Params = {typed};
    s.Lookup_On_Company_Db = false;
    s.Lookup_Pair_Count = 1;
    s.Lookup_Target_Columns[0] = CustomsCodeColumn;
    s.Lookup_Source_Columns[0] = 0;
    if (core::Lookup_Fill_Grid())
        return;
    openTariffPickList(typed, true);
    // The cell keeps what the pick list left in it, not the typed text.
    Grid_Actualizare->setCellValueOrRaise(CustomsCodeColumn, Grid_Actualizare->cellValue(CustomsCodeColumn));
}

void Frm_Actualizari_Generale::openTariffPickList(const QString& startText, bool valueChanged) {
    auto& s = core::shared();
    s.Lookup_Start_Text = startText;
    s.Lookup_Sql = QStringLiteral("SELECT * FROM HS8 ORDER BY HS8_COD");
    // The list query has no placeholder, so the parameter that lookUpCustomsCode sets must not
    // stay. The other fields are set again too, because a click on the cell button comes here
    // without that lookup.
    s.Lookup_Params.clear();
    s.Lookup_On_Company_Db = false;
    s.Lookup_Value_Changed = valueChanged;
    s.Lookup_Grid = Grid_Actualizare;
    s.Lookup_Pair_Count = 1;
    s.Lookup_Target_Columns[0] = CustomsCodeColumn;
    s.Lookup_Source_Columns[0] = 0;
    platform::forms::Form* list = registry().load(PickList);
    if (!list)
        return;
    // The look is adjusted only if the pick list has the expected grid, and the wide, wrapped
    // column only if there is a second one.
    if (auto* g = list->control<Grid>(QStringLiteral("GridCautare"))) {
        if (g->gridColumnCount() > 1)
            g->changeColumn(1, [](platform::grid::GridColumn& c) {
                c.wordWrap = true;
                c.widthTwips = 6500;
            });
        g->setRowHeightTwips(400);
    }
    registry().showModal(list, this);
}

void Frm_Actualizari_Generale::keyDown(int& keyCode, int shift) {
    // The modifier is compared for equality, so Ctrl together with another modifier does not start
    // the search. An error in the search is dropped. Other keys go on to the Escape handling.
    if (keyCode == 70 && shift == platform::grid::shiftbits::Ctrl) {
        guarded([this] { search(); }, [](const ErrorInfo&) {});
        return;
    }
    core::Grid_Escape_Key(*Grid_Actualizare, rows_.get(), keyCode);
}

void registerNomenclatureEditor() {
    registry().registerForm<Frm_Actualizari_Generale>(QLatin1String(Frm_Actualizari_Generale::Name));
}

} // namespace qo::reference

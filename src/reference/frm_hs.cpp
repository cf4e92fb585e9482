#include "reference/frm_hs.h"

#include "core/excel_export.h"
#include "core/grid_behaviours.h"
#include "core/reference_tables.h"
#include "core/reference_writers.h"
#include "core/shared_state.h"
#include "core/value_tests.h"
#include "core/window_helpers.h"
#include "platform/db/connection.h"
#include "platform/db/field.h"
#include "platform/db/recordset.h"
#include "platform/forms/action_button.h"
#include "platform/forms/control_look.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/target_controls.h"
#include "platform/grid/grid.h"
#include "platform/ui/colors.h"
#include "platform/ui/twips.h"
#include "reference/list_caption.h"
#include "reference/search_request.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace qo::reference {

namespace look = qo::platform::forms::look;
namespace ui = qo::platform::ui;
using platform::forms::ActionButton;
using platform::forms::registry;
using platform::grid::Grid;

namespace {

using qo::platform::ui::ole::Green;
constexpr quint32 LightGreen = qo::platform::ui::ole::PaleGreen;
constexpr int GridHeight = 5175;
constexpr int NotesHeight = 1815;
constexpr int RowHeightBelow = 400; // the row height of a level opened by a drill-down
const QString NotesWindow = QStringLiteral("Frm_Explicativ");
const QString SearchDialog = QStringLiteral("FRM_cautare");
const QString MainWindow = QStringLiteral("Frm_Meniu_Principal");

} // namespace

Frm_HS::Frm_HS() {
    setObjectName(QLatin1String(Name));
    setWindowTitle(QStringLiteral("HS_Form"));
    buildControls();
    hookGrid();
}

Frm_HS::~Frm_HS() = default;

void Frm_HS::buildControls() {
    look::place(this, 0, 0, 11880, 8400);

    Grid_HS = new Grid(this);
    Grid_HS->setObjectName(QStringLiteral("Grid_HS"));
    look::place(Grid_HS, 480, 240, 10935, GridHeight);

    Txt_Comentarii = new QPlainTextEdit(this);
    Txt_Comentarii->setObjectName(QStringLiteral("Txt_Comentarii"));
    Txt_Comentarii->setReadOnly(true);
    Txt_Comentarii->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    look::place(Txt_Comentarii, 480, 5520, 10935, NotesHeight);

    Label2 = look::label(this, "Label2", QString(), true);
    look::setColors(Label2, ui::ole::Black, Green);
    look::place(Label2, 120, 0, 0, 255);
    Label4 =
        look::label(this, "Label4",
                    QStringLiteral("Pentru cautare tastati inceputul de cuvint pe care doriti sa-l gasiti."));
    look::setTextColor(Label4, ui::ole::Blue);
    look::place(Label4, 6840, 0, 4815, 255);
    // The designed width was measured with another font: the hint is as wide as its text needs.
    Label4->resize(std::max(Label4->width(), Label4->sizeHint().width()), Label4->height());

    auto button = [this](const char* name, const QString& caption, std::function<void()> action) {
        auto* b = new ActionButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setAction(std::move(action));
        return b;
    };
    CmdToateInreg =
        button("CmdToateInreg", QStringLiteral("Toate inregistrarile"), [this] { readWholeLevel(); });
    CmdCautare = button("CmdCautare", QStringLiteral("Cautare"), [this] { search(); });
    CmdLink = button("CmdLink", QStringLiteral("Legatura"), [this] { drillDown(); });
    CmdLink->hide();
    CmdPrint = button("CmdPrint", QStringLiteral("Tipareste"), [this] { printGrid(); });
    Cmd_Excel = button("Cmd_Excel", QStringLiteral("Transfera EXCEL"), [this] { exportToExcel(); });
    CmdExplicativ = new QPushButton(QStringLiteral("Explicativ"), this);
    CmdExplicativ->setObjectName(QStringLiteral("CmdExplicativ"));
    CmdExplicativ->setAutoDefault(false);
    look::setBold(CmdExplicativ);
    look::setColors(CmdExplicativ, LightGreen);
    connect(CmdExplicativ, &QPushButton::clicked, this, [this] {
        guarded([this] { showExplanatoryNotes(); }, [this](const ErrorInfo& e) { onHandlerError(e); });
    });
    look::place(CmdToateInreg, 360, 7560, 2055, 375);
    look::place(CmdCautare, 3480, 7560, 1095, 375);
    look::place(CmdLink, 4680, 7560, 2175, 375);
    look::place(CmdPrint, 6960, 7560, 1215, 375);
    look::place(CmdExplicativ, 8280, 7560, 1215, 375);
    look::place(Cmd_Excel, 9600, 7560, 1815, 375);

    declareControls({QStringLiteral("Grid_HS"), QStringLiteral("Txt_Comentarii"),
                     QStringLiteral("CmdToateInreg"), QStringLiteral("CmdCautare"), QStringLiteral("CmdLink"),
                     QStringLiteral("CmdPrint"), QStringLiteral("CmdExplicativ"),
                     QStringLiteral("Cmd_Excel")});
}

void Frm_HS::hookGrid() {
    auto& events = Grid_HS->events();
    events.rowColChange = [this](int lastRow, int) {
        if (Grid_HS->currentRowNumber() != lastRow)
            showNote();
    };
    events.keyPress = [this](int& keyAscii) { onKeyPress(keyAscii); };
    events.keyDown = [this](int& keyCode, int shift) {
        if (keyCode != 70 || shift != platform::grid::shiftbits::Ctrl)
            return;
        keyCode = 0;
        guarded([this] { search(); }, [this](const ErrorInfo& e) { onHandlerError(e); });
    };
}

void Frm_HS::onLoad() {
    core::SharedState& s = core::shared();
    s.Incremental_Search_Text.clear();
    setWindowState(windowState() | Qt::WindowMaximized);
    level_ = s.Tariff_Level;
    hasNotes_ = s.Tariff_Has_Notes;
    columnCount_ = s.Tariff_Column_Count;

    Grid_HS->setBrowseMode(true);
    Grid_HS->setAllowAddNew(false);
    Grid_HS->setAllowUpdate(false);
    Grid_HS->setAllowDelete(false);
    core::Apply_Grid_Colors(*Grid_HS);
    Grid_HS->setHeadingsBold(true);
    arrangeForLevel();
    resizeToScreen();
    // Last: a list that cannot be read leaves the window empty, laid out, and the failure reported.
    openRows();
}

void Frm_HS::arrangeForLevel() {
    Txt_Comentarii->setVisible(hasNotes_);
    Grid_HS->resize(Grid_HS->width(), ui::twipsToPixels(hasNotes_ ? GridHeight : GridHeight + NotesHeight));
    const core::TariffLevel* level = core::tariffLevelAt(level_);
    const bool linkShown = level && !level->browserLinkCaption.isEmpty();
    CmdLink->setVisible(linkShown);
    if (linkShown)
        CmdLink->setText(level->browserLinkCaption);
    CmdExplicativ->setVisible(level_ != 1);
}

void Frm_HS::resizeToScreen() {
    const core::SharedState& s = core::shared();
    const QSize extra = look::pixels(s.Extra_Width, s.Extra_Height);
    Grid_HS->resize(Grid_HS->size() + extra);
    const QPoint down(0, extra.height());
    Txt_Comentarii->move(Txt_Comentarii->pos() + down);
    for (QWidget* b : {static_cast<QWidget*>(CmdToateInreg), static_cast<QWidget*>(CmdCautare),
                       static_cast<QWidget*>(CmdLink), static_cast<QWidget*>(CmdPrint),
                       static_cast<QWidget*>(CmdExplicativ), static_cast<QWidget*>(Cmd_Excel)})
        b->move(b->pos() + down);
}

void Frm_HS::openRows() {
    const core::SharedState& s = core::shared();
    Grid_HS->setRecordset(nullptr);
    Tariff_Recordset.reset();
    const auto& connection = s.Common_Connection;
    if (!connection || !connection->isOpen())
        throw Error::standard(err::ObjectClosed, QLatin1String(Name));
    rowsSql_ = s.Tariff_Sql;
    rowsParams_ = s.Tariff_Params;
    Tariff_Recordset = connection->query(rowsSql_, rowsParams_);
    Tariff_Recordset->setReadOnly();
    Grid_HS->setRecordset(Tariff_Recordset);
    if (!columnsMade_) {
        columnsMade_ = true;
        // One column per field, in order; the note (a level with notes) and the year (level 8) stay out
        // of sight in the grid but go to the spreadsheet.
        QList<platform::grid::GridColumn> columns;
        const int last = Tariff_Recordset->fieldCount() - 1;
        for (int i = 0; i <= last; ++i) {
            auto column = platform::grid::GridColumn::forField(Tariff_Recordset->field(i).name);
            column.locked = true;
            column.visible = !(i == last && (hasNotes_ || level_ == 8));
            columns << column;
        }
        Grid_HS->setColumns(columns);
    }
    showNote();
}

void Frm_HS::onActivate() {
    if (Tariff_Recordset)
        setWindowTitle(Caption_With_Count(windowTitle(), Tariff_Recordset->recordCount()));
    Grid_HS->setFocus(Qt::OtherFocusReason);
}

void Frm_HS::onUnload() {
    core::SharedState& s = core::shared();
    Grid_HS->setRecordset(nullptr);
    Tariff_Recordset.reset();
    s.Incremental_Search_Text.clear();
    s.Search_Recordset.reset();
    if (registry().find(SearchDialog))
        registry().unload(SearchDialog);
}

void Frm_HS::showNote() {
    if (!hasNotes_)
        return;
    const auto& rows = Grid_HS->recordset();
    const int field = columnCount_ - 1;
    // A Null note, or no row at all, leaves the pane empty.
    if (!rows || rows->bof() || rows->eof() || field < 0 || field >= rows->fieldCount()) {
        Txt_Comentarii->clear();
        return;
    }
    Txt_Comentarii->setPlainText(rows->value(field).toString());
}

void Frm_HS::drillDown() {
    const core::TariffLevel* next = core::tariffLevelBelow(level_);
    const auto& rows = Grid_HS->recordset();
    if (!next || !rows || rows->bof() || rows->eof())
        return;
    const QVariant code = rows->value(0);
    if (core::Is_Blank(code))
        return;
    Open_Tariff_Drill_Down(*next, code);
}

void Frm_HS::readWholeLevel() {
    const core::TariffLevel* level = core::tariffLevelAt(level_);
    if (!level)
        return;
    core::SharedState& s = core::shared();
    s.Tariff_Sql = level->sql;
    s.Tariff_Params.clear();
    openRows();
}

void Frm_HS::search() {
    if (!Tariff_Recordset)
        return;
    // Always from the level list as it was read, never from an earlier search's rows.
    const SearchSource source{rowsSql_, rowsParams_, true, core::RecordsetAccess::ReadOnly};
    Open_Search_Dialog(*Grid_HS, source, this);
}

void Frm_HS::showExplanatoryNotes() {
    const QVariant code = Grid_HS->cellValue(0);
    platform::forms::Form* notes = registry().load(NotesWindow);
    if (!notes)
        throw Error(err::CannotCreateObject, err::standardText(err::CannotCreateObject), NotesWindow);
    platform::forms::target::require(notes, QStringLiteral("Txt_CodVamal"));
    notes->setControlValue(QStringLiteral("Txt_CodVamal"), code.isNull() ? QVariant(QString()) : code);
    registry().show(notes);
}

void Frm_HS::printGrid() {
    core::Grid_Print_Setup setup;
    setup.pageHeader = windowTitle().toUpper();
    setup.leftMargin = 500;
    setup.rightMargin = 200;
    setup.initialPreview = 80;
    core::Grid_Print_Preview(this, CmdPrint, *Grid_HS, setup);
}

void Frm_HS::exportToExcel() {
    if (!Tariff_Recordset)
        return;
    // Every row and column of the level list, whatever a search shows.
    auto copy = Tariff_Recordset->clone();
    core::Export_To_Excel(copy);
}

void Frm_HS::onKeyPress(int& keyAscii) {
    if (keyAscii == 9 || keyAscii == 10 || keyAscii == 13)
        return;
    if (const auto& rows = Grid_HS->recordset()) {
        core::Incremental_Grid_Search(*Grid_HS, *rows, Label2, keyAscii);
        Label2->adjustSize();
    }
    keyAscii = 0;
}

void Open_Tariff_Drill_Down(const core::TariffLevel& level, const QVariant& parentCode) {
    core::SharedState& s = core::shared();
    s.Tariff_Sql = level.drillDownSql;
    s.Tariff_Params = {parentCode.toString()};
    s.Tariff_Has_Notes = level.hasNotes;
    s.Tariff_Column_Count = level.columnCount;
    s.Tariff_Level = level.level;
    core::Close_Forms_Except(MainWindow, QStringLiteral("d"));
    platform::forms::Form* browser = registry().load(QLatin1String(Frm_HS::Name));
    if (!browser)
        return;
    core::target::writeTariffLevel(browser, level, RowHeightBelow);
    registry().show(browser);
}

void registerTariffBrowser() {
    registry().registerForm<Frm_HS>(QLatin1String(Frm_HS::Name));
}

} // namespace qo::reference

// The export lines grid while lines are typed, stored and deleted; the code look-ups and the cell
// buttons are in export_line_lookups.cpp.
#include "exports/export_lines_grid.h"

#include "core/grid_behaviours.h"
#include "exports/export_lines_format.h"
#include "exports/line_rules.h"
#include "platform/core/go_on.h"
#include "platform/core/values.h"
#include "platform/db/recordset.h"
#include "platform/dialogs/dialog_service.h"
#include "platform/forms/form.h"
#include "platform/grid/grid.h"
#include "platform/numbers/date_text.h"
#include "platform/numbers/number_format.h"
#include "reference/grid_code_lookup.h"

#include <QLabel>
#include <QLocale>

namespace qo::exports {

namespace dialogs = platform::dialogs;
namespace values = platform::values;
namespace col = line_column;

namespace {} // namespace

ExportLinesGrid::ExportLinesGrid(platform::grid::Grid& grid, ExportLinesContext& context)
    : grid_(grid), context_(context) {
    attach();
}

ExportLinesGrid::~ExportLinesGrid() {
    grid_.events() = {};
}

void ExportLinesGrid::attach() {
    grid_.setEscapeThenEscape(true);
    grid_.setEscapeMainRecordset(context_.headerRecordset());
    auto& e = grid_.events();
    e.gotFocus = [this] { GotFocus(); };
    e.beforeColUpdate = [this](int c, const QVariant& old, bool& cancel) { BeforeColUpdate(c, old, cancel); };
    e.afterColUpdate = [this](int c) {
        AfterColUpdate(c);
        core::Show_Stored_Cell(grid_, context_.messageLabel(), c);
    };
    e.beforeUpdate = [this](bool& cancel) { BeforeUpdate(cancel); };
    e.afterUpdate = [this] { goOn([this] { context_.setFooters(); }); };
    e.beforeInsert = [this] { linePending_ = true; };
    e.afterInsert = [this] { linePending_ = false; };
    e.change = [this](int c) {
        if (c == col::Pozitia)
            linePending_ = true;
    };
    e.beforeDelete = [this](bool& cancel) { BeforeDelete(cancel); };
    e.afterDelete = [this] { goOn([this] { context_.setFooters(); }); };
    e.buttonClick = [this](int c) { ButtonClick(c); };
    e.afterColEdit = [](int) { goOn([] { reference::Close_Leftover_Pick_List(); }); };
    e.rowColChange = [this](int, int) { core::Show_Current_Cell(grid_, context_.messageLabel()); };
    e.keyDown = [this](int& keyCode, int) { KeyDown(keyCode); };
    e.error = [this](int dataError, const QString& text, int& response) {
        core::Report_Grid_Error(context_.ownerForm(), grid_, dataError, text, response);
    };
}

QString ExportLinesGrid::cellText(int c) const {
    return reference::Lookup_Cell_Text(grid_, c);
}

bool ExportLinesGrid::cellBlank(int c) const {
    const QVariant value = grid_.cellValue(c);
    return values::isEmptyOrNull(value) ||
           (value.metaType().id() == QMetaType::QString && value.toString().isEmpty());
}

void ExportLinesGrid::write(int c, const QVariant& value) {
    grid_.setCellValueOrRaise(c, value);
}

void ExportLinesGrid::showMessage(const QString& text) {
    reference::Show_Status_Text(context_.messageLabel(), text);
}

void ExportLinesGrid::Refresh_Tariff_Query() {
    if (const auto day = platform::numbers::parseUserDate(context_.deliveryDateText().trimmed(), QLocale()))
        deliveryYear_ = qint16(day->year());
    tariffQuery_ = reference::Tariff_Query_Template();
}

reference::BoundQuery ExportLinesGrid::tariffQuery(const std::optional<QString>& code) const {
    return reference::Tariff_Code_Query(tariffQuery_, deliveryYear_, code);
}

// Entering, storing, deleting ------------------------------------------------------------------------

void ExportLinesGrid::GotFocus() {
    goOn([this] {
        if (context_.documentMode() != 2)
            return;
        const auto& rows = grid_.recordset();
        if (rows && rows->recordCount() == 0)
            context_.saveHeader();
    });
    goOn([this] { Refresh_Tariff_Query(); });
}

void ExportLinesGrid::AfterColUpdate(int c) {
    if (c == col::Cod_MA_PF) {
        chainCustomsLookup();
        return;
    }
    GridLineCells cells(grid_);
    Recalculate_Line_Cell(cells, c);
}

void ExportLinesGrid::BeforeUpdate(bool& cancel) {
    GridLineCells cells(grid_);
    QString mode;
    goOn([&] { mode = context_.calculationMode(); });
    Complete_And_Check_Line(cells, mode, cancel);
}

void ExportLinesGrid::BeforeDelete(bool& cancel) {
    cancel = dialogs::msgBox(QStringLiteral("Stergeti inregistrarea ?"), dialogs::Buttons::YesNoCancel,
                             dialogs::Icon::Question) != dialogs::Answer::Yes;
    if (!cancel)
        linePending_ = false;
}

void ExportLinesGrid::KeyDown(int& keyCode) {
    if (keyCode != 27)
        return;
    const auto header = context_.headerRecordset();
    const bool adding = header && header->editMode() == platform::db::EditMode::Add;
    core::Grid_Escape_Key(grid_, header.get(), keyCode);
    if (keyCode == 0)
        linePending_ = false;
    if (adding && header->editMode() != platform::db::EditMode::Add)
        goOn([this] { context_.newHeaderCancelled(); });
}

} // namespace qo::exports

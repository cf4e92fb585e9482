/*
 * Shows the month's groups in an editable grid and sends the edited rows back to the server.
 * ValStatAdjustment does the database work without touching a control: one stored procedure reads
 * the groups, another is called for each row. The window and its grid share the recordset groups_,
 * so apply reads exactly what the user typed. The first activation loads and formats; the button
 * commits the open row, applies all rows and unloads the window.
 */
#include "intrastat/frm_recalculare_valstat.h"

#include "core/error_text.h"
#include "core/shared_state.h"
#include "core/updatable_copy.h"
#include "platform/db/command.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/transaction.h"
#include "platform/dialogs/dialog_service.h"
#include "platform/forms/control_look.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/run_guard.h"
#include "platform/grid/grid.h"
#include "platform/ui/colors.h"

#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>

namespace qo::intrastat {

namespace dialogs = qo::platform::dialogs;
namespace look = qo::platform::forms::look;
using platform::db::Command;
using platform::db::CommandKind;
using platform::db::Recordset;
using platform::forms::registry;
using platform::grid::Grid;
using platform::grid::GridColumn;

namespace {

using qo::platform::ui::ole::Green;
using qo::platform::ui::ole::White;
using qo::platform::ui::ole::Yellow;
constexpr quint32 HeadingPeach = qo::platform::ui::ole::Peach;
// Counted from 0: the ninth column, the one that formatGrid opens for typing.
constexpr int AdjustmentColumn = 8;

const QString AdjustProcedure = QStringLiteral("Intrastat_Recalaculeaza_Statistic");
// The key under which editorMonth looks for the open editor; it has to equal the name that window
// is registered with.
const QString EditorName = QStringLiteral("Frm_INTRASTAT");

// Disabled as well as read-only: the box only displays the month, and its text is set by program.
QLineEdit* monthBox(QWidget* parent, const char* name, int left, int width) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setEnabled(false);
    box->setReadOnly(true);
    look::place(box, left, 120, width, 285);
    return box;
}

} // namespace

// ---- The adjustment without its window ----

ValStatAdjustment::ValStatAdjustment(platform::db::Connection& company, DeclarationMonth month)
    : company_(company), month_(std::move(month)) {}

// An empty or unknown flow also ends at the dispatches' procedure; nothing is rejected here.
QString ValStatAdjustment::groupingProcedure(const QString& tip) {
    return tip.toUpper() == QLatin1String("I") ? QStringLiteral("Proc_Intrastat_Grup_Recalculare_I")
                                               : QStringLiteral("Proc_Intrastat_Grup_Recalculare_O");
}

std::shared_ptr<Recordset> ValStatAdjustment::fetchGroups() const {
    Command command(company_, groupingProcedure(month_.tip), CommandKind::StoredProcedure);
    command.refreshParameters();
    // Values start at parameter 1; index 0 is left unset, here and in apply.
    command.setValue(1, month_.tip);
    command.setValue(2, month_.codFiscal);
    command.setValue(3, month_.anul);
    command.setValue(4, month_.luna);
    command.execute();
    const std::shared_ptr<Recordset> rows = command.recordset();
    // A call that yields no recordset becomes an error naming the procedure, so the copy below is
    // never asked to work on null.
    if (!rows)
        throw Error::standard(err::ObjectClosed, groupingProcedure(month_.tip));
    return core::Make_Updatable_Copy(rows);
}

// An empty recordset returns before a transaction is opened.
void ValStatAdjustment::apply(Recordset& groups, const std::function<void()>& afterRow) const {
    if (groups.recordCount() == 0)
        return;
    // One transaction for the whole month: every call is a savepoint inside it, and the first failure
    // leaves no group adjusted.
    platform::db::Transaction all(company_, platform::db::Transaction::Mode::Immediate);
    Command command(company_, AdjustProcedure, CommandKind::StoredProcedure);
    command.refreshParameters();
    const int columns = groups.fieldCount();
    for (groups.moveFirst(); !groups.eof(); groups.moveNext()) {
        // Stops at whichever ends first, columns or parameters. With 12 columns and a
        // parameterCount of 10, i runs from 0 to 8 and fills parameters 1 to 9; columns 9 to 11
        // are not sent. The adjusted value in column 8 goes to parameter 9, so the column order of
        // the grouping procedure must match the parameter order of this one.
        for (int i = 0; i < columns && i + 1 < command.parameterCount(); ++i)
            command.setValue(i + 1, groups.value(i));
        command.execute();
        // Runs while the transaction is still open; an exception thrown here also leaves before
        // the commit.
        if (afterRow)
            afterRow();
    }
    // Reached only after every row has gone through. Any exception destroys the transaction object
    // uncommitted, and the rollback rests on that.
    all.commit();
}

QString Adjustment_Done_Text() {
    return QStringLiteral("Ajustare Terminata\r\nAPASATI BUTONUL - \"Refresh (Reafisare)\"");
}

// ---- The window ----

Frm_Recalculare_ValStat::Frm_Recalculare_ValStat() {
    setObjectName(QLatin1String(Name));
    setWindowTitle(QStringLiteral("Ajustare Valoare Statisitica"));
    look::place(this, 0, 0, 8610, 7470);

    TXT_Tip = monthBox(this, "TXT_Tip", 1800, 255);
    TXT_Anul = monthBox(this, "TXT_Anul", 2160, 855);
    TXT_Luna = monthBox(this, "TXT_Luna", 3120, 375);

    GridAjustare = new Grid(this);
    GridAjustare->setObjectName(QStringLiteral("GridAjustare"));
    look::place(GridAjustare, 120, 540, 8370, 5940);

    CmdAjustare = new QPushButton(QStringLiteral("Recalculeaza Val Statistica"), this);
    CmdAjustare->setObjectName(QStringLiteral("CmdAjustare"));
    look::setColors(CmdAjustare, Green);
    look::setBold(CmdAjustare);
    look::place(CmdAjustare, 3120, 6600, 2535, 375);

    declareControls({QStringLiteral("GridAjustare"), QStringLiteral("CmdAjustare")});
    connect(CmdAjustare, &QPushButton::clicked, this, [this] { adjust(); });
}

Frm_Recalculare_ValStat::~Frm_Recalculare_ValStat() = default;

// Reads the boxes at the moment of the call and stores nothing. The editor's controls are found by
// name, so renaming one of them there breaks this lookup without a compile error.
DeclarationMonth Frm_Recalculare_ValStat::editorMonth() const {
    if (const platform::forms::Form* editor = registry().find(EditorName)) {
        auto text = [editor](const char* name) {
            return editor->controlValue(QLatin1String(name)).toString();
        };
        return {text("TXT_Tip"), text("TXT_CodFiscal"), text("TXT_Anul"), text("TXT_Luna")};
    }
    return {TXT_Tip->text(), core::shared().Company_Fiscal_Code, TXT_Anul->text(), TXT_Luna->text()};
}

void Frm_Recalculare_ValStat::onActivate() {
    // Only the first activation fetches: switching to the editor and back keeps what was typed.
    if (!groups_)
        loadGroups();
}

void Frm_Recalculare_ValStat::loadGroups() {
    const auto& company = core::shared().Company_Connection;
    // Leaves groups_ null without a message, so the next activation tries again.
    if (!company)
        return;
    guarded(
        [&] {
            // The order matters: formatGrid works on the grid's columns, so the recordset has to
            // be attached first.
            groups_ = ValStatAdjustment(*company, editorMonth()).fetchGroups();
            GridAjustare->setRecordset(groups_);
            formatGrid();
        },
        [this](const ErrorInfo& error) {
            // Undoes a load that failed halfway, for example in formatGrid, so that no
            // half-prepared rows stay in the grid; with groups_ null again, a later activation can
            // retry.
            groups_.reset();
            GridAjustare->setRecordset(nullptr);
            dialogs::msgBox(core::Numbered_Error_Text(error), dialogs::Buttons::Ok, dialogs::Icon::Critical,
                            QStringLiteral("EROARE"));
        });
}

void Frm_Recalculare_ValStat::formatGrid() {
    Grid& g = *GridAjustare;
    g.setAllowUpdate(true);
    g.setAllowAddNew(false);
    g.setAllowDelete(false);
    g.setTabAcrossCells(true);
    g.setHeadingBackColor(HeadingPeach);
    // Yellow behind every cell, so that only the white column the user types into stands out.
    QPalette palette = g.palette();
    palette.setColor(QPalette::Base, platform::ui::oleToQColor(Yellow));
    g.setPalette(palette);
    // Columns 0 to 3 are locked and hidden but stay in the recordset, because apply sends them
    // too. Columns 4 to 7 are shown locked, column 8 is open for typing, and later ones keep the
    // grid's defaults.
    for (int col = 0; col < g.gridColumnCount(); ++col) {
        g.changeColumn(col, [col](GridColumn& c) {
            if (col < 4) {
                c.locked = true;
                c.visible = false;
            } else if (col < AdjustmentColumn) {
                c.locked = true;
                c.visible = true;
            } else if (col == AdjustmentColumn) {
                c.locked = false;
                c.backColor = White;
                // Grouped thousands and four fixed decimals: 1234.5 appears as 1,234.5000.
                c.numberFormat = QStringLiteral("##,##0.0000");
            }
        });
    }
    g.viewport()->update();
}

void Frm_Recalculare_ValStat::adjust() {
    // What is still being typed goes into the copy first; a value the copy refuses stops here, shown
    // by the grid.
    if (groups_ && !GridAjustare->commitRow())
        return;
    const auto& company = core::shared().Company_Connection;
    // No groups count as done, so the window reports the end and closes without a server call.
    // With groups but no connection, done stays false and the method returns with the window open.
    bool done = !groups_ || groups_->recordCount() == 0;
    if (!done && company)
        guarded(
            [&] {
                // apply does not use the month given here; the values it sends come from the rows.
                ValStatAdjustment(*company, editorMonth()).apply(*groups_, [] {
                    platform::forms::yieldOnce();
                });
                // Set only once apply has returned, hence after the commit; an error skips it and
                // keeps the window and the typed values.
                done = true;
            },
            [](const ErrorInfo& error) {
                dialogs::msgBox(core::Numbered_Error_Text(error), dialogs::Buttons::Ok,
                                dialogs::Icon::Critical, QStringLiteral("EROARE"));
            });
    if (!done)
        return;
    dialogs::msgBox(Adjustment_Done_Text(), dialogs::Buttons::Ok, dialogs::Icon::Information);
    // Has to stay last, since unloading drops groups_ and detaches the grid.
    registry().unload(this);
}

// The grid lets go of the recordset before the window gives up its own reference, so the grid is
// never left showing released rows.
void Frm_Recalculare_ValStat::onUnload() {
    GridAjustare->setRecordset(nullptr);
    groups_.reset();
}

void registerRecalculareValStat() {
    registry().registerForm<Frm_Recalculare_ValStat>(QLatin1String(Frm_Recalculare_ValStat::Name));
}

} // namespace qo::intrastat

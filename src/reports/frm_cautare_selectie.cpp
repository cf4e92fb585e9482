/*
 * Lets the user pick a table, set search operators and values for its columns, and turn them into
 * a SELECT that can be edited, run, exported and saved. Picking a table fills Field_List, which
 * GridCampuri edits and generateSql reads; the text goes to Txt_SQL, and runSql and saveScript
 * take it from there, not from the grid. Query_Result holds the rows of the last run for
 * GridRezultat and the export. Tables and results come from the company connection, operators and
 * saved scripts from the common one. While loadingLists_ is set, changes in the two combos are not
 * taken as the user's choice.
 */
#include "reports/frm_cautare_selectie.h"

#include "core/excel_export.h"
#include "core/grid_behaviours.h"
#include "core/shared_state.h"
#include "core/updatable_copy.h"
#include "core/value_tests.h"
#include "platform/core/error.h"
#include "platform/core/go_on.h"
#include "platform/db/command.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/user_sql.h"
#include "platform/dialogs/dialog_service.h"
#include "platform/forms/control_look.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/run_guard.h"
#include "platform/grid/grid.h"
#include "platform/grid/multi_column_combo.h"
#include "platform/ui/colors.h"
#include "platform/ui/twips.h"
#include "reports/query_builder.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStyle>

namespace qo::reports {

namespace look = qo::platform::forms::look;
namespace ui = qo::platform::ui;
namespace dialogs = qo::platform::dialogs;
using platform::grid::Grid;
using platform::grid::GridColumn;
using platform::grid::MultiColumnCombo;

namespace {

// Colour values with blue in the high byte, so 0xC00000 is a dark blue and not a red.
constexpr quint32 DarkBlue = 0xC00000;
constexpr quint32 LightPink = 0xFFC0FF;

QPushButton* button(QWidget* parent, const char* name, const QString& text, quint32 face) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    look::setColors(b, face);
    look::setBold(b);
    return b;
}

QLabel* heading(QWidget* parent, const char* name, const QString& text) {
    QLabel* l = look::label(parent, name, text, true);
    look::setColors(l, ui::ole::White, DarkBlue);
    return l;
}

// A caption wider than its button goes on two lines, broken at the last blank that lets the first fit,
// as the button's designed height allows.
void wrapCaption(QPushButton* b) {
    const QFontMetrics fm(b->font());
    // The style's margin is taken off on both sides, leaving the width the text itself can use.
    const int room = b->width() - 2 * b->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b);
    const QString text = b->text();
    if (fm.horizontalAdvance(text) <= room || b->height() < 2 * fm.height())
        return;
    // Going backwards from the last blank, the first fit gives the longest possible first line.
    // The loop ends at index 0, so lastIndexOf is not handed -1, which would start it again from
    // the end of the text. When no blank fits, the caption stays as it was.
    for (qsizetype blank = text.lastIndexOf(QLatin1Char(' ')); blank > 0;
         blank = text.lastIndexOf(QLatin1Char(' '), blank - 1)) {
        if (fm.horizontalAdvance(text.left(blank)) <= room) {
            b->setText(text.left(blank) + QLatin1Char('\n') + text.mid(blank + 1));
            return;
        }
    }
}

// Raises the "object closed" error instead of returning null, so callers can use the result
// without a check of their own.
std::shared_ptr<platform::db::Connection> openConnection(bool company) {
    const core::SharedState& s = core::shared();
    const auto& connection = company ? s.Company_Connection : s.Common_Connection;
    if (!connection || !connection->isOpen())
        throw Error::standard(err::ObjectClosed, QLatin1String(Frm_Cautare_Selectie::Name));
    return connection;
}

// "<prefix><number>" CR LF "<description>", critical, titled "EROARE".
void showError(const QString& prefix, const Error& e) {
    dialogs::msgBox(prefix + QString::number(e.number()) + QStringLiteral("\r\n") + e.description(),
                    dialogs::Buttons::Ok, dialogs::Icon::Critical, QStringLiteral("EROARE"));
}

} // namespace

// Builds the controls, places them in twips and connects their events; no data is read yet. The
// lists are filled in onLoad and the field grid on the first activation.
Frm_Cautare_Selectie::Frm_Cautare_Selectie() {
    setObjectName(QLatin1String(Name));
    setWindowTitle(QStringLiteral("Cautare Selectie"));
    look::place(this, 0, 0, 11880, 8700);

    Label2 = look::label(this, "Label2", QString(), true);
    Label2->setFrameShape(QFrame::Box);
    look::setColors(Label2, ui::ole::LightCyan);
    look::place(Label2, 120, 120, 2655, 255);
    Label1 = heading(this, "Label1", QStringLiteral("Numele tabelului in care se va cauta"));
    look::place(Label1, 120, 600, 3615, 255);
    Cmb_Tabele = new MultiColumnCombo(this);
    Cmb_Tabele->setObjectName(QStringLiteral("Cmb_Tabele"));
    Cmb_Tabele->setTypingAllowed(false);
    Cmb_Tabele->setListColumns(
        {GridColumn::forField(QStringLiteral("TableName"), QStringLiteral("Nume Tabel"), 3700)});
    look::place(Cmb_Tabele, 120, 840, 3735, 315);

    CmdAfiseaza = button(this, "CmdAfiseaza", QStringLiteral("1. Genereaza Script SQL"), ui::ole::PaleGreen);
    look::place(CmdAfiseaza, 120, 1200, 1935, 495);
    CmdRunSQL = button(this, "CmdRunSQL", QStringLiteral("2. Ruleaza Script"), LightPink);
    look::place(CmdRunSQL, 2160, 1200, 1695, 495);
    CmdExcel = button(this, "CmdExcel", QStringLiteral("Export Excel"), ui::ole::LightCyan);
    look::place(CmdExcel, 120, 1800, 1935, 375);
    CmdSaveScript = button(this, "CmdSaveScript", QStringLiteral("3. Salveaza Script"), ui::ole::PaleGreen);
    look::place(CmdSaveScript, 2160, 1800, 1695, 375);
    // Done after placing, because wrapCaption measures each button's final width and height.
    for (QPushButton* b : {CmdAfiseaza, CmdRunSQL, CmdExcel, CmdSaveScript})
        wrapCaption(b);

    Label3 = heading(this, "Label3", QStringLiteral("Scripturi Salvate"));
    look::place(Label3, 120, 2325, 3735, 255);
    CmbScriptName = new MultiColumnCombo(this);
    CmbScriptName->setObjectName(QStringLiteral("CmbScriptName"));
    CmbScriptName->setTypingAllowed(false);
    {
        // The hidden second column carries the script's text along with its name; scriptPicked
        // reads it as column 1, so the order of these two columns matters.
        GridColumn text = GridColumn::forField(QStringLiteral("Script_SQL"));
        text.visible = false;
        CmbScriptName->setListColumns(
            {GridColumn::forField(QStringLiteral("Script_Name"), QStringLiteral("Nume Script"), 3800), text});
    }
    look::place(CmbScriptName, 120, 2520, 3855, 315);

    GridCampuri = new Grid(this);
    GridCampuri->setObjectName(QStringLiteral("GridCampuri"));
    look::place(GridCampuri, 4200, 0, 7455, 2535);

    Txt_SQL = new QPlainTextEdit(this);
    Txt_SQL->setObjectName(QStringLiteral("Txt_SQL"));
    Txt_SQL->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    look::place(Txt_SQL, 240, 3000, 11295, 975);

    GridRezultat = new Grid(this);
    GridRezultat->setObjectName(QStringLiteral("GridRezultat"));
    look::place(GridRezultat, 240, 4080, 11415, 4335);

    declareControls({QStringLiteral("Cmb_Tabele"), QStringLiteral("CmdAfiseaza"), QStringLiteral("CmdRunSQL"),
                     QStringLiteral("CmdExcel"), QStringLiteral("CmdSaveScript"),
                     QStringLiteral("CmbScriptName"), QStringLiteral("GridCampuri"),
                     QStringLiteral("Txt_SQL"), QStringLiteral("GridRezultat")});

    // Wraps a handler so that an error it raises ends in onHandlerError rather than leaving
    // through Qt's signal delivery, which does not support exceptions passing through it.
    auto guard = [this](std::function<void()> handler) {
        return [this, handler = std::move(handler)] {
            guarded(handler, [this](const ErrorInfo& e) { onHandlerError(e); });
        };
    };
    connect(CmdAfiseaza, &QPushButton::clicked, this, guard([this] { generateSql(); }));
    connect(CmdRunSQL, &QPushButton::clicked, this, guard([this] { runSql(); }));
    connect(CmdExcel, &QPushButton::clicked, this, guard([this] { exportToExcel(); }));
    connect(CmdSaveScript, &QPushButton::clicked, this, guard([this] { saveScript(); }));
    connect(Cmb_Tabele, &MultiColumnCombo::currentRowChanged, this, guard([this] {
                if (!loadingLists_)
                    tableChanged();
            }));
    // Connected without the guard, since scriptPicked catches Error itself. A negative row means
    // that nothing is chosen, and the SQL text is then left alone.
    connect(CmbScriptName, &MultiColumnCombo::currentRowChanged, this, [this](int row) {
        if (row >= 0 && !loadingLists_)
            scriptPicked();
    });

    auto& events = GridCampuri->events();
    // Just before the operator cell is edited, its drop-down is reloaded for the type letter of
    // the current row, so a row of another type gets its own set of operators.
    events.beforeColEdit = [this](int col, bool&) {
        if (col == OperatorColumn)
            loadOperators(GridCampuri->cellValue(TypeColumn).toString());
    };
    events.beforeColUpdate = [this](int col, const QVariant&, bool& cancel) {
        if (col == OperatorColumn)
            operatorBeforeUpdate(cancel);
    };
    // Completes the clearing of an operator: operatorBeforeUpdate has already emptied the searched
    // value, and the hidden template is emptied once the blank is accepted. Otherwise the row
    // would keep the template of the removed operator.
    events.afterColUpdate = [this](int col) {
        if (col == OperatorColumn && core::Is_Blank(GridCampuri->cellValue(OperatorColumn)))
            GridCampuri->setCellValue(TemplateColumn, QString());
    };
}

Frm_Cautare_Selectie::~Frm_Cautare_Selectie() = default;

// The result grid is set up and the controls are enlarged before any data is read, so the window
// has its layout even when a list fails to load.
void Frm_Cautare_Selectie::onLoad() {
    setWindowState(windowState() | Qt::WindowMaximized);
    prepareResultGrid();
    resizeToScreen();
    // Each list on its own: one that cannot be read is reported and leaves its control empty.
    auto report = [this](const ErrorInfo& e) { onHandlerError(e); };
    guarded([this] { loadTableList(); }, report);
    guarded([this] { loadScriptList(); }, report);
}

// Loads the fields when there are none yet. Coming back to the window keeps the existing
// Field_List and with it the operators and values already entered; a load that failed before
// filling it is tried again.
void Frm_Cautare_Selectie::onActivate() {
    if (!Field_List)
        loadFieldList();
}

// Each grid lets go of its rows before the matching recordset is released.
void Frm_Cautare_Selectie::onUnload() {
    goOn([this] { GridCampuri->setRecordset(nullptr); });
    Field_List.reset();
    goOn([this] { GridRezultat->setRecordset(nullptr); });
    Query_Result.reset();
    Operators.reset();
}

void Frm_Cautare_Selectie::loadTableList() {
    platform::db::Command command(*openConnection(true), QStringLiteral("Return_Nume_Tabele"),
                                  platform::db::CommandKind::StoredProcedure);
    command.execute();
    // Nothing is chosen until the user picks a table.
    QScopedValueRollback<bool> loading(loadingLists_, true);
    // Colours first: a change of the list's look after the rows would show its first row as chosen.
    core::Apply_Grid_Colors(*Cmb_Tabele);
    Cmb_Tabele->setList(command.recordset());
    // Still under loadingLists_, so emptying the text does not run tableChanged. The flag gets its
    // earlier value back when the method is left, also through an exception.
    Cmb_Tabele->setText(QString());
}

// Reads the columns of the table named in Cmb_Tabele and binds them to GridCampuri. The parameters
// are refreshed before the table name is put into number 1, and the command must have run before
// its recordset is copied.
void Frm_Cautare_Selectie::loadFieldList() {
    platform::db::Command command(*openConnection(true), QStringLiteral("Return_Nume_Field_Tabel"),
                                  platform::db::CommandKind::StoredProcedure);
    command.refreshParameters();
    command.setValue(1, Cmb_Tabele->text());
    command.execute();
    // The grid writes the user's choices into this copy, and generateSql later reads them from the
    // same object.
    Field_List = core::Make_Updatable_Copy(command.recordset());
    GridCampuri->setRecordset(Field_List);
    formatFieldsGrid();
    // Comes last because it changes the operator column, which formatFieldsGrid has just defined.
    // With a blank letter the operators of all types are loaded.
    loadOperators(QString());
}

void Frm_Cautare_Selectie::formatFieldsGrid() {
    GridCampuri->setAllowAddNew(false);
    GridCampuri->setAllowDelete(false);
    GridCampuri->setAllowUpdate(true);
    core::Apply_Grid_Colors(*GridCampuri);
    GridCampuri->setHeadingsBold(true);
    // A width of 0 marks a column that is carried for the code but not shown: it becomes invisible
    // and gets no text colour.
    auto column = [](const char* field, const char* caption, int width, bool locked) {
        GridColumn c = GridColumn::forField(QLatin1String(field), QLatin1String(caption), width);
        c.locked = locked;
        c.visible = width > 0;
        if (c.visible)
            c.foreColor = ui::ole::Blue;
        return c;
    };
    GridColumn operation = column("DescSemn", "Semn", 2000, false);
    // This may still be null, or hold the operators of an earlier edit; loadFieldList calls
    // loadOperators right afterwards, which puts the fresh list in.
    operation.dropDown = Operators;
    GridColumn template_ = GridColumn::forField(QStringLiteral("Semn"));
    template_.visible = false;
    template_.locked = true;
    GridColumn applies = GridColumn::forField(QStringLiteral("SeAplicaLa"));
    applies.visible = false;
    applies.locked = true;
    // Same order as the SELECT in loadOperators: description, template, type. Only the description
    // is visible in the drop-down.
    operation.dropDownColumns = {
        GridColumn::forField(QStringLiteral("DescSemn"), QStringLiteral("Semn"), 2000), template_, applies};
    GridColumn shown = column("Afiseaza", "Afiseaza Coloana", 1000, false);
    shown.checkBox = true;
    // The order is part of the contract: TypeColumn, TemplateColumn, OperatorColumn and
    // ValueColumn address cells by position, so a column added or moved means changing those
    // constants too.
    GridCampuri->setColumns(
        {column("FieldName", "Nume coloana", 2000, true), column("DataType", "", 0, true),
         column("TableName", "", 0, true), column("Tip_Coloana", "", 0, true), column("Semn", "", 0, true),
         operation, column("Valoare", "Valoare Cautata", 1800, false), shown, column("Marime", "", 0, true)});
}

// Replaces Operators with the rows for one type letter, or with the whole table when the letter is
// blank. The letter is bound as a parameter.
void Frm_Cautare_Selectie::loadOperators(const QString& typeLetter) {
    QString sql = QStringLiteral("SELECT DescSemn, Semn, SeAplicaLa FROM Semne_Cautare_Selectie");
    QVariantList params;
    if (!core::Is_Blank(typeLetter)) {
        sql += QStringLiteral(" WHERE SeAplicaLa = ?");
        params << typeLetter;
    }
    Operators = openConnection(false)->query(sql, params);
    Operators->setReadOnly();
    // The column holds its own reference to the earlier recordset, so it must be handed the new
    // one; assigning Operators alone would leave the old list in the drop-down.
    GridCampuri->changeColumn(OperatorColumn, [this](GridColumn& c) { c.dropDown = Operators; });
}

// Three outcomes for the typed operator: a blank is accepted and empties the searched value, a
// text that List_Value_Accepted turns down cancels the update, and an accepted one also stores its
// template in the row.
void Frm_Cautare_Selectie::operatorBeforeUpdate(bool& cancel) {
    if (core::Is_Blank(GridCampuri->editorText())) {
        GridCampuri->setCellValue(ValueColumn, QString());
        return;
    }
    if (!core::List_Value_Accepted(*GridCampuri, Operators)) {
        cancel = true;
        return;
    }
    // Column 1 of the operators query is Semn, the template. This relies on Operators standing on
    // the row of the accepted value after the check above.
    GridCampuri->setCellValue(TemplateColumn, Operators->value(1));
}

// The result is for viewing only. The grid stays hidden until runSql has rows to show;
// tableChanged hides it again, and so does a missing search value.
void Frm_Cautare_Selectie::prepareResultGrid() {
    GridRezultat->setAllowAddNew(false);
    GridRezultat->setAllowUpdate(false);
    GridRezultat->setAllowDelete(false);
    GridRezultat->setRowColors(ui::ole::LightCyan, ui::ole::White);
    GridRezultat->setAlternatingRows(true);
    GridRezultat->setHeadingsBold(true);
    GridRezultat->hide();
}

void Frm_Cautare_Selectie::loadScriptList() {
    auto scripts = openConnection(false)->query(QStringLiteral("SELECT * FROM Scripts"));
    scripts->setReadOnly();
    QScopedValueRollback<bool> loading(loadingLists_, true);
    // Colours go before the rows for the same reason as in loadTableList, and loadingLists_ keeps
    // the filling from overwriting Txt_SQL through scriptPicked.
    core::Apply_Grid_Colors(*CmbScriptName);
    CmbScriptName->setList(scripts);
    CmbScriptName->setText(QString());
}

// Adds the extra screen space to the current sizes, so a second call would enlarge the controls
// again. Txt_SQL grows in width alone, because GridRezultat lies right below it.
void Frm_Cautare_Selectie::resizeToScreen() {
    const core::SharedState& s = core::shared();
    const int down = ui::twipsToPixels(s.Extra_Height);
    const int across = ui::twipsToPixels(s.Extra_Width);
    GridRezultat->resize(GridRezultat->width() + across, GridRezultat->height() + down);
    Txt_SQL->resize(Txt_SQL->width() + across, Txt_SQL->height());
}

// Drops what belongs to the previous table before loading the new one. A row still in edit is
// discarded before the grid is detached, as its changes concern fields that are going away.
// Field_List is emptied first, so if the load fails generateSql finds nothing to work on instead
// of the old table's fields.
void Frm_Cautare_Selectie::tableChanged() {
    closeResult();
    GridRezultat->hide();
    GridCampuri->discardRowChanges();
    GridCampuri->setRecordset(nullptr);
    Field_List.reset();
    loadFieldList();
}

// Afterwards Query_Result is null, which makes exportToExcel return at once.
void Frm_Cautare_Selectie::closeResult() {
    GridRezultat->setRecordset(nullptr);
    Query_Result.reset();
}

void Frm_Cautare_Selectie::generateSql() {
    if (!Field_List || Field_List->recordCount() == 0)
        return;
    // A value still in edit counts as typed.
    if (!GridCampuri->commitRow())
        return;
    // Held in an optional so that the busy cursor can be ended before a message box opens;
    // in_place constructs it inside the optional.
    std::optional<platform::forms::BusyCursor> busy(std::in_place);
    try {
        const auto generated = querybuilder::generateSelect(*Field_List, QLocale());
        busy.reset();
        // A chosen operator without a value stops the generation: the column is named to the user,
        // the result grid is hidden, and the text already in Txt_SQL stays.
        if (!generated.missingValueColumn.isEmpty()) {
            dialogs::msgBox(QStringLiteral("Pentru coloana: ") + generated.missingValueColumn +
                                QStringLiteral("\r\n NU ESTE SETATA VALOAREA DE CAUTARE"),
                            dialogs::Buttons::Ok, dialogs::Icon::Critical, QStringLiteral("Mesaj"));
            GridRezultat->hide();
            return;
        }
        Txt_SQL->setPlainText(generated.text);
    } catch (const Error& e) {
        busy.reset();
        showError(QStringLiteral("EROARE: "), e);
    }
}

// The common gate of runSql and saveScript: a blank text or one with a refused word is neither run
// nor stored. An empty answer from refusedWord means that no such word was found.
bool Frm_Cautare_Selectie::textAccepted(const QString& sql) {
    if (core::Is_Blank(sql, QStringLiteral("Script SQL"), true))
        return false;
    const QString word = querybuilder::refusedWord(sql);
    if (word.isEmpty())
        return true;
    dialogs::msgBox(querybuilder::refusedMessage(word), dialogs::Buttons::Ok, dialogs::Icon::Critical,
                    QStringLiteral("EROARE"));
    return false;
}

void Frm_Cautare_Selectie::runSql() {
    const QString sql = Txt_SQL->toPlainText();
    if (!textAccepted(sql))
        return;
    // The old result goes before the new statement runs, so after a failure the export cannot pick
    // up rows of an earlier query.
    closeResult();
    try {
        const auto company = openConnection(true);
        std::shared_ptr<platform::db::Recordset> rows;
        {
            // The inner block ends the busy cursor as soon as the rows are there; when the query
            // throws, it is ended before the catch below opens its message box.
            platform::forms::BusyCursor busy;
            rows = platform::db::queryUserSql(*company, sql, RunTimeoutSeconds);
        }
        QList<GridColumn> columns;
        // The columns depend on the statement, so they are built from the fields of the result at
        // each run, all locked.
        for (const platform::db::FieldInfo& f : rows->fields()) {
            GridColumn c = GridColumn::forField(f.name);
            c.locked = true;
            columns << c;
        }
        Query_Result = rows;
        GridRezultat->setRecordset(rows);
        GridRezultat->setColumns(columns);
        GridRezultat->show();
        Label2->setText(QStringLiteral("Inregistrari: ") + QString::number(rows->recordCount()));
    } catch (const Error& e) {
        showError(QStringLiteral("Eroare: "), e);
    }
}

void Frm_Cautare_Selectie::exportToExcel() {
    if (!Query_Result || Query_Result->recordCount() == 0)
        return;
    // The limit itself is still allowed: exactly MostExportedRows rows are exported, one more is
    // refused with a message.
    if (Query_Result->recordCount() > MostExportedRows) {
        dialogs::msgBox(QStringLiteral("Prea multe inregistrari, nu se poate exporta"));
        return;
    }
    // The export gets a clone, so reading through the rows does not move the position of the
    // recordset the grid shows.
    auto copy = Query_Result->clone();
    core::Export_To_Excel(copy);
}

void Frm_Cautare_Selectie::saveScript() {
    const QString sql = Txt_SQL->toPlainText();
    if (!textAccepted(sql))
        return;
    const std::optional<QString> name =
        dialogs::inputBox(QStringLiteral("Introduceti numele scriptului care se salva"));
    // A cancelled input box gives no name; that and a blank name both end without saving.
    if (!name || core::Is_Blank(*name))
        return;
    try {
        // The name is cut to its first 50 characters. doubledQuotes here and undoubledQuotes in
        // scriptPicked are a pair: changing one alone would make stored scripts come back altered.
        openConnection(false)->execute(
            QStringLiteral("INSERT INTO Scripts (Script_Name, Script_SQL) VALUES (?, ?)"),
            {name->left(50), querybuilder::doubledQuotes(sql)});
    } catch (const Error& e) {
        showError(QStringLiteral("Eroare: "), e);
    }
}

// Replaces the whole text in Txt_SQL with the picked script. It is not run; the user starts that
// with the button, and the text then passes textAccepted like any other.
void Frm_Cautare_Selectie::scriptPicked() {
    try {
        Txt_SQL->setPlainText(querybuilder::undoubledQuotes(CmbScriptName->column(1).toString()));
    } catch (const Error&) {
    }
}

void registerQueryBuilderForm() {
    platform::forms::registry().registerForm<Frm_Cautare_Selectie>(QLatin1String(Frm_Cautare_Selectie::Name));
}

} // namespace qo::reports

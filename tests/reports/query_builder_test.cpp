// The query builder ("Rapoarte Dinamice") over the real company and common databases: the statement it
// writes from the field list, the operator list and its check, the word test and the guarded run, the
// saved scripts and the export of the rows.
#include "support/db_fixture.h"
#include "support/window_wait.h"

#include "core/shared_state.h"
#include "login/menu_dispatch.h"
#include "platform/db/connection.h"
#include "platform/db/procedures.h"
#include "platform/db/recordset.h"
#include "platform/dialogs/dialog_recorder.h"
#include "platform/forms/form_registry.h"
#include "platform/grid/grid.h"
#include "platform/grid/multi_column_combo.h"
#include "platform/system/fakes.h"
#include "reports/frm_cautare_selectie.h"
#include "reports/query_builder.h"
#include "server/report_procedures.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace qo::test {
namespace {

using core::shared;
using platform::db::Connection;
using platform::db::Recordset;
using platform::dialogs::Icon;
using platform::forms::registry;
using platform::grid::Grid;
using platform::grid::MultiColumnCombo;
using reports::Frm_Cautare_Selectie;
namespace qb = reports::querybuilder;

// The test is a plain substring search: no word boundaries, no parsing of quotes or comments.
// "Reset_Flag" is therefore refused for SET and "Opened" for OPEN, and an empty answer means that
// no listed word occurs. REPLACE is not on the list, so that statement passes here and is left to
// the guarded run.
TEST(QueryBuilderWords, TheFirstWordOfTheListFoundAnywhereIgnoringCase) {
    const struct {
        const char* sql;
        const char* word;
    } cases[] = {
        {"SELECT Cod_MA_PF FROM MA", ""},
        {"SELECT DataBaseName FROM Firme", "DATABASE"},
        {"select * from t where a = 'delete' -- update", "UPDATE"}, // the list's order, not the text's
        {"SELECT * FROM t WHERE x = 'execute'", "EXEC"},
        {"SELECT Reset_Flag FROM t", "SET"},
        {"SELECT * FROM t /* closed */", "CLOSE"},
        {"SELECT Nume FROM Opened", "OPEN"},
        {"REPLACE INTO MA (Cod_MA_PF) VALUES ('Z1')", ""},
    };
    // Only one word is reported even when several match. The text with both 'delete' and update
    // answers UPDATE because UPDATE stands before DELETE in the list, so reordering the list
    // changes the messages users see.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(qb::refusedWord(QLatin1String(c.sql)), QLatin1String(c.word));
    }
    // A word added to or dropped from the list changes what users may run, so the size is pinned
    // as well as the sample words.
    EXPECT_EQ(qb::refusedWords().size(), 16);
    EXPECT_EQ(qb::refusedMessage(QStringLiteral("SET")),
              QStringLiteral("Nu este permis sa rulati comanda :SET"));
    // The text already holds a doubled quote, which is the hard case for a round trip: 'o''k'
    // becomes ''o''''k'' when doubled, and halving each pair must give back 'o''k' and not 'o'k'.
    const QString typed = QStringLiteral("SELECT * FROM MA WHERE UM = 'o''k' OR UM = 'kg'");
    EXPECT_EQ(qb::undoubledQuotes(qb::doubledQuotes(typed)), typed);
    EXPECT_EQ(qb::doubledQuotes(QStringLiteral("a='b'")), QStringLiteral("a=''b''"));
}

class QueryBuilder : public DbFixture {
protected:
    // Order matters: the shared state is emptied before the connections are put in it, and the
    // databases must exist before either connection opens. The window reads both connections from
    // the shared state, so they have to be there before a test loads it.
    void SetUp() override {
        DbFixture::SetUp();
        core::resetShared();
        createDatabases();
        server::registerReportProcedures(*procedures_);
        auto& s = shared();
        s.Common_Connection = std::make_shared<Connection>(open(QLatin1String(platform::db::CommonDatabase)));
        s.Company_Connection = std::make_shared<Connection>(userConnection());
        // Only the company connection gets the procedure registry. It is the connection the
        // window's statements run on.
        s.Company_Connection->setProcedures(procedures_);
        reports::registerQueryBuilderForm();
    }
    // Windows go first, while the connections they hold recordsets on still exist; then the shared
    // connections are dropped, and only then does the base fixture take down what they were
    // connected to.
    void TearDown() override {
        discardWindows();
        core::resetShared();
        DbFixture::TearDown();
    }

    // The company as the builder's user reaches it: on PostgreSQL an ordinary login (user queries refuse
    // the test server's superuser), on SQLite the server's account.
    Connection userConnection() {
        if (!onPostgres())
            return open(QLatin1String(Company));
        // PostgreSQL logins belong to the whole server and not to one database, so a fixed name
        // would collide with one left by another test.
        const QString login = uniqueLogin(QStringLiteral("utilizator"));
        server::Server s = server();
        s.createLogin(login, QStringLiteral("Parola1"));
        // The role is given in both databases because a query sent through the company can read
        // common tables, as the run over Tari does.
        s.addRoleMember(QLatin1String(platform::db::CommonDatabase), QStringLiteral("db_owner"), login);
        s.addRoleMember(QLatin1String(Company), QStringLiteral("db_owner"), login);
        Connection c;
        c.open(platform::db::ConnectionDescriptor::login(serverName(), QLatin1String(Company), login,
                                                         QStringLiteral("Parola1")));
        return c;
    }

    // Loading, showing and then draining the event queue lets the work of the first activation
    // finish, so a caller finds the lists already filled.
    Frm_Cautare_Selectie* openWindow() {
        auto* f = registry().load<Frm_Cautare_Selectie>(QLatin1String(Frm_Cautare_Selectie::Name));
        registry().show(f);
        QApplication::processEvents();
        return f;
    }
    static QString sqlText(Frm_Cautare_Selectie* f) {
        return f->control<QPlainTextEdit>(QStringLiteral("Txt_SQL"))->toPlainText();
    }
    static void setSql(Frm_Cautare_Selectie* f, const QString& sql) {
        f->control<QPlainTextEdit>(QStringLiteral("Txt_SQL"))->setPlainText(sql);
    }
    static QString count(Frm_Cautare_Selectie* f) {
        return f->control<QLabel>(QStringLiteral("Label2"))->text();
    }
    static Grid* resultGrid(Frm_Cautare_Selectie* f) {
        return f->control<Grid>(QStringLiteral("GridRezultat"));
    }
    static Grid* fieldsGrid(Frm_Cautare_Selectie* f) {
        return f->control<Grid>(QStringLiteral("GridCampuri"));
    }
    // Setting the combo's text stands for the user's choice. The events are processed before
    // returning because the callers read the new table's field list straight away.
    static void chooseTable(Frm_Cautare_Selectie* f, const QString& table) {
        f->control<MultiColumnCombo>(QStringLiteral("Cmb_Tabele"))->setText(table);
        QApplication::processEvents();
    }
    // The field list's row of a column, set as the user would leave it; untouched rows are unticked.
    struct RowSetting {
        // Matched against FieldName exactly, case included; a name that is not in the table is
        // silently ignored.
        const char* column;
        bool shown = false;
        // This is the condition's template and not the operator's caption, for example "LIKE
        // 'Valoare%'". The word Valoare marks where the value goes, so with the value A the
        // condition ends as LIKE 'A%'.
        const char* operation = "";
        const char* value = "";
    };
    // Every row is rewritten on each call, not just the listed ones, so nothing set for an earlier
    // case leaks into the next statement.
    static void setRows(Frm_Cautare_Selectie* f, const QList<RowSetting>& settings) {
        Recordset& fields = *f->fieldList();
        for (fields.moveFirst(); !fields.eof(); fields.moveNext()) {
            // The default for a column missing from the settings: unticked, with no operator and
            // no value. If a column were listed twice, the later entry would win.
            RowSetting s{""};
            for (const RowSetting& r : settings)
                if (fields.value(QStringLiteral("FieldName")).toString() == QLatin1String(r.column))
                    s = r;
            fields.setValue(QStringLiteral("Afiseaza"), s.shown ? 1 : 0);
            fields.setValue(QStringLiteral("Semn"), QString::fromUtf8(s.operation));
            fields.setValue(QStringLiteral("Valoare"), QString::fromUtf8(s.value));
            // Each row is written back before the cursor moves on, so the edits are in the
            // recordset when generateSql reads it.
            fields.update();
        }
        // The loop ends past the last row; going back leaves the list standing on a real row, as
        // it would be in front of a user.
        fields.moveFirst();
    }
    // Rows are read by index, with no cursor moves. The "?" keeps a column that is not in the list
    // distinct from one whose value is empty, which several tests expect.
    static QString valueOf(Frm_Cautare_Selectie* f, const char* column) {
        Recordset& fields = *f->fieldList();
        for (qsizetype i = 0; i < fields.recordCount(); ++i)
            if (fields.rowAt(i).value(0).toString() == QLatin1String(column))
                return fields.rowAt(i).value(QStringLiteral("Valoare")).toString();
        return QStringLiteral("?");
    }
    // Saved scripts live in the common database, so they are counted there and not through the
    // company.
    int scripts() {
        return shared().Common_Connection->scalar(QStringLiteral("SELECT COUNT(*) FROM Scripts")).toInt();
    }
    // The cast is unchecked: it holds only while the fixture installs a RecordingOpener as the
    // opener service. The recorder keeps the paths it is asked to open, which is how the export is
    // observed.
    static platform::system::RecordingOpener& opener() {
        return static_cast<platform::system::RecordingOpener&>(*platform::services().opener);
    }

    // Created with the fixture, so it exists before SetUp fills it, and shared with the company
    // connection, which may outlive a single use of it.
    std::shared_ptr<platform::db::ProcedureRegistry> procedures_ =
        std::make_shared<platform::db::ProcedureRegistry>();
};

TEST_F(QueryBuilder, TheMenuOpensItMaximisedWithTheTablesAllOperatorsAndNoResult) {
    // The window is reached through the menu's key here, unlike openWindow, so the link between
    // the key and the form's name is tested too.
    login::MenuDispatcher::run(QStringLiteral("CautareAltele"));
    QApplication::processEvents();
    auto* f = qobject_cast<Frm_Cautare_Selectie*>(registry().find(QLatin1String(Frm_Cautare_Selectie::Name)));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Rapoarte Dinamice"));
    EXPECT_TRUE(f->windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(u';').toStdString();
    auto* tables = f->control<MultiColumnCombo>(QStringLiteral("Cmb_Tabele"));
    ASSERT_TRUE(tables->list());
    EXPECT_GT(tables->list()->recordCount(), 10);
    // The first activation opened the empty table's list: the layout alone, and every operator.
    ASSERT_TRUE(f->fieldList());
    EXPECT_EQ(f->fieldList()->recordCount(), 0);
    EXPECT_EQ(fieldsGrid(f)->gridColumn(Frm_Cautare_Selectie::OperatorColumn).caption,
              QStringLiteral("Semn"));
    ASSERT_TRUE(f->operators());
    // The full list, before any column type narrows it: a text column later leaves 5 of these and
    // a number column 6.
    EXPECT_EQ(f->operators()->recordCount(), 19);
    EXPECT_TRUE(resultGrid(f)->isHidden());
    // Nothing to generate from: nothing happens.
    setSql(f, QStringLiteral("ramane"));
    f->generateSql();
    // A list without rows leaves the text untouched. That differs from a table whose rows are all
    // unticked and without conditions, which overwrites the text with a single space.
    EXPECT_EQ(sqlText(f), QStringLiteral("ramane"));
}

// The statement has two independent parts. Ticked columns give the SELECT and FROM, each prefixed
// with the table; rows with an operator give the WHERE, joined by AND and without the prefix. A
// column can be in one part, both or neither, so a condition alone yields only " WHERE ...", with
// no SELECT in front.
TEST_F(QueryBuilder, TheStatementFromTheTickedColumnsAndTheConditions) {
    auto* f = openWindow();
    chooseTable(f, QStringLiteral("MA"));
    ASSERT_EQ(f->fieldList()->recordCount(), 9);
    const struct {
        const char* name;
        QList<RowSetting> rows;
        const char* sql;
    } cases[] = {
        {"two columns", {{"Cod_MA_PF", true}, {"UM", true}}, "SELECT MA.[Cod_MA_PF], MA.[UM] FROM MA "},
        {"a test for a missing value", {{"Cod_Vamal", false, "IS NULL", ""}}, " WHERE [Cod_Vamal] IS NULL "},
        {"nothing", {}, " "},
        {"a quote doubled, two conditions",
         {{"Cod_MA_PF", true, "LIKE 'Valoare%'", "A"}, {"UM", false, "= 'Valoare'", "o'k"}},
         "SELECT MA.[Cod_MA_PF] FROM MA WHERE [Cod_MA_PF] LIKE 'A%' AND [UM] = 'o''k' "},
        {"a template without the word ignores the value",
         {{"Denumire_RO", true, "IS NULL", "x"}},
         "SELECT MA.[Denumire_RO] FROM MA WHERE [Denumire_RO] IS NULL "},
    };
    // All cases share one window and one field list, in sequence; setRows clears what the previous
    // case left.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        setRows(f, c.rows);
        f->generateSql();
        EXPECT_EQ(sqlText(f), QLatin1String(c.sql));
    }
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(u';').toStdString();
    // What the builder writes runs on the engine as it stands.
    shared().Company_Connection->execute(
        QStringLiteral("INSERT INTO MA (Cod_MA_PF, UM) VALUES ('A1', 'o''k'), ('A2', 'kg'), ('B1', 'o''k')"));
    // Of the three rows just inserted, A1 meets both conditions, A2 has the wrong unit and B1 the
    // wrong prefix, so the count must be 1. The unit o'k also shows that the doubled quote reaches
    // the engine as a single one.
    setRows(f, {{"Cod_MA_PF", true, "LIKE 'Valoare%'", "A"}, {"UM", true, "= 'Valoare'", "o'k"}});
    f->generateSql();
    f->runSql();
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(u';').toStdString();
    EXPECT_EQ(count(f), QStringLiteral("Inregistrari: 1"));

    // Dates read in the workstation's convention are rewritten month first, in the list and the text; a
    // value that is no date stays as typed.
    chooseTable(f, QStringLiteral("Intrari_Antet"));
    // The typed 15.02.2024 is day first while qo_mdy takes month first, so it must become
    // 02-15-2024. The statement with abc is only generated here and not run.
    setRows(f, {{"Document_Data", false, ">= qo_mdy('Valoare')", "15.02.2024"},
                {"DV_Data", false, "= qo_mdy('Valoare')", "abc"}});
    f->generateSql();
    EXPECT_EQ(sqlText(f), QStringLiteral(" WHERE [Document_Data] >= qo_mdy('02-15-2024') AND "
                                         "[DV_Data] = qo_mdy('abc') "));
    // The rewritten date is stored in the row as well as in the text, so the user sees the value
    // that was actually used.
    EXPECT_EQ(valueOf(f, "Document_Data"), QStringLiteral("02-15-2024"));
    EXPECT_EQ(valueOf(f, "DV_Data"), QStringLiteral("abc"));
    // The day-first date is typed again because the earlier call replaced it in the row, and the
    // unreadable value is dropped so that this statement can run.
    setRows(f, {{"Document_Numar", true}, {"Document_Data", false, ">= qo_mdy('Valoare')", "15.02.2024"}});
    f->generateSql();
    f->runSql();
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(u';').toStdString();
    // The table is empty, so 0 is the right answer. It also replaces the 1 of the previous run,
    // which shows that the engine accepted the date and the label was written anew.
    EXPECT_EQ(count(f), QStringLiteral("Inregistrari: 0"));
}

TEST_F(QueryBuilder, AMissingValueStopsAtItsRowAndLeavesTheTextAlone) {
    auto* f = openWindow();
    chooseTable(f, QStringLiteral("Intrari_Antet"));
    // A run first: the missing value hides its rows.
    setSql(f, QStringLiteral("SELECT * FROM MA"));
    f->runSql();
    EXPECT_FALSE(resultGrid(f)->isHidden());
    // A marker text: if generation wrote even part of a statement before stopping, the marker
    // would be gone.
    setSql(f, QStringLiteral("de dinainte"));
    setRows(f, {{"Document_Numar", true, "= 'Valoare'", ""},
                {"Document_Data", false, "= qo_mdy('Valoare')", "15.02.2024"}});
    // Rows are handled in list order, and the first whose template needs a value but has none ends
    // the generation: one message naming the column, the result grid hidden, no text written. The
    // complete date condition after it does not help.
    f->generateSql();
    ASSERT_EQ(dialogs().records().size(), 1);
    EXPECT_EQ(
        dialogs().records().front().line(),
        QStringLiteral("Mesaj | Pentru coloana: Document_Numar\r\n NU ESTE SETATA VALOAREA DE CAUTARE"));
    EXPECT_EQ(dialogs().records().front().icon, Icon::Critical);
    EXPECT_EQ(sqlText(f), QStringLiteral("de dinainte"));
    EXPECT_TRUE(resultGrid(f)->isHidden());
    EXPECT_EQ(valueOf(f, "Document_Data"), QStringLiteral("15.02.2024")); // a later row, never reached
}

TEST_F(QueryBuilder, TheOperatorIsOneOfItsColumnsTypeAndATypedOneMustBeTheListsCurrent) {
    auto* f = openWindow();
    chooseTable(f, QStringLiteral("MA"));
    Grid* g = fieldsGrid(f);
    g->setFocus(Qt::OtherFocusReason);
    // The row of the column UM in the field list of MA. It depends on the table's column order, as
    // does the row used for Greutate_Neta below.
    const int um = 3;
    // The target is chosen anew for each key: the first key goes to the grid, which opens the cell
    // editor, and the following ones go to that editor. Sending them all to the grid would bypass
    // the editor.
    auto type = [&](const QString& text) {
        for (QChar ch : text)
            QTest::keyClick(g->cellEditor() ? g->cellEditor() : static_cast<QWidget*>(g), ch.toLatin1());
        QApplication::processEvents();
    };
    auto enter = [&] {
        QTest::keyClick(g->cellEditor() ? g->cellEditor() : static_cast<QWidget*>(g), Qt::Key_Return);
        QApplication::processEvents();
    };

    // "Egal" is no operator of the list, though the list stands on "Egal cu".
    ASSERT_TRUE(g->setCurrentCell(um, Frm_Cautare_Selectie::OperatorColumn));
    type(QStringLiteral("Egal"));
    // Starting to edit the cell narrows the operators to those of the column's type, here from 19
    // to 5.
    EXPECT_EQ(f->operators()->recordCount(), 5); // the text operators only
    enter();
    ASSERT_EQ(dialogs().records().size(), 1);
    EXPECT_EQ(dialogs().records().front().line(), QStringLiteral("Mesaj | Selectati o valoare din lista"));
    EXPECT_EQ(dialogs().records().front().icon, Icon::Critical);
    // A refused operator does not leave the cell: editing goes on with the list open, and the
    // template stays empty, so no half-chosen condition can reach the statement.
    EXPECT_TRUE(g->isEditing());
    EXPECT_TRUE(g->dropDownPopup() && g->dropDownPopup()->isVisible());
    EXPECT_EQ(g->cellValue(Frm_Cautare_Selectie::TemplateColumn).toString(), QString());

    // "egal cu" while the list stands on "Egal cu": taken, with its template.
    dialogs().clear();
    // The first window is still stuck in its refused edit, so the next part starts from a new one.
    // The old pointers are dead after this, which is why both f and g are set again.
    discardWindows();
    f = openWindow();
    chooseTable(f, QStringLiteral("MA"));
    g = fieldsGrid(f);
    g->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(g->setCurrentCell(um, Frm_Cautare_Selectie::OperatorColumn));
    type(QStringLiteral("egal cu"));
    enter();
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(u';').toStdString();
    // The typed text is matched without regard to case, and the template comes from the list's
    // current row, not from what was typed.
    EXPECT_EQ(g->cellValue(Frm_Cautare_Selectie::TemplateColumn).toString(), QStringLiteral("= 'Valoare'"));
    ASSERT_TRUE(g->setCellValue(Frm_Cautare_Selectie::ValueColumn, QStringLiteral("kg")));
    // generateSql reads the field list and not the grid's pending edits, so the row has to be
    // committed first.
    ASSERT_TRUE(g->commitRow());
    f->generateSql();
    // The test has ticked nothing, yet the statement ends with the last column of the table: the
    // rows of a newly chosen table come already ticked.
    EXPECT_TRUE(sqlText(f).endsWith(QStringLiteral(", MA.[PU_Materiale] FROM MA WHERE [UM] = 'kg' ")))
        << sqlText(f).toStdString();

    // Clearing the operator clears its template and the value.
    g->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(g->setCurrentCell(um, Frm_Cautare_Selectie::OperatorColumn));
    type(QStringLiteral("x"));
    // Typing a letter opens the editor over the old text, and deleting it leaves the editor open
    // and empty, which is how a user clears the cell.
    QTest::keyClick(g->cellEditor(), Qt::Key_Backspace);
    enter();
    ASSERT_TRUE(g->commitRow());
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(u';').toStdString();
    // The value kg must go with the operator; left behind, it would be applied again as soon as
    // another operator was chosen.
    EXPECT_EQ(valueOf(f, "UM"), QString());
    EXPECT_EQ(g->cellValue(Frm_Cautare_Selectie::TemplateColumn).toString(), QString());
    f->generateSql();
    EXPECT_FALSE(sqlText(f).contains(QStringLiteral("WHERE"))) << sqlText(f).toStdString();

    // A number column offers the number operators.
    ASSERT_TRUE(g->setCurrentCell(5, Frm_Cautare_Selectie::NameColumn)); // Greutate_Neta
    bool cancel = false;
    // The event is raised by hand, so the operators are narrowed for the current row without an
    // editor being opened. The row must be made current first, because the handler is told only
    // the column and not the row.
    g->events().beforeColEdit(Frm_Cautare_Selectie::OperatorColumn, cancel);
    EXPECT_EQ(f->operators()->recordCount(), 6);
}

TEST_F(QueryBuilder, TheWordTestRefusesBeforeAnythingRuns) {
    auto* f = openWindow();
    const struct {
        const char* sql;
        const char* message;
    } cases[] = {
        {"SELECT DataBaseName FROM Firme", "EROARE | Nu este permis sa rulati comanda :DATABASE"},
        {"SELECT * FROM MA -- delete, update", "EROARE | Nu este permis sa rulati comanda :UPDATE"},
        {" ", "EROARE | Script SQL  -  Obligatoriu de completat !"},
        {"", "EROARE | Script SQL  -  Obligatoriu de completat !"},
    };
    // Running and saving share one check, so each text must give the same message twice. A blank
    // text counts as empty, and a word inside a comment is refused like any other: "-- delete,
    // update" answers UPDATE.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sql);
        dialogs().clear();
        setSql(f, QLatin1String(c.sql));
        f->runSql();
        f->saveScript(); // no name is asked for: a strict recorder would fail an unscripted prompt
        EXPECT_EQ(dialogs().lines(), (QStringList{QLatin1String(c.message), QLatin1String(c.message)}));
        EXPECT_EQ(dialogs().records().front().icon, Icon::Critical);
        EXPECT_FALSE(f->result());
        EXPECT_TRUE(resultGrid(f)->isHidden());
    }
    // Counted once after all the cases, so a script saved by any of them would show.
    EXPECT_EQ(scripts(), 0);
}

TEST_F(QueryBuilder, ARunShowsTheRowsAndAFailedOneClosesThemKeepingTheCount) {
    auto* f = openWindow();
    // A common table, read through the company.
    setSql(f, QStringLiteral("SELECT * FROM Tari ORDER BY 1"));
    f->runSql();
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(u';').toStdString();
    // The expected number comes from the common database directly, so the run through the company
    // is compared with an independent count.
    const int countries =
        shared().Common_Connection->scalar(QStringLiteral("SELECT COUNT(*) FROM Tari")).toInt();
    ASSERT_GT(countries, 100);
    ASSERT_TRUE(f->result());
    EXPECT_EQ(f->result()->recordCount(), countries);
    // The grid shows the very recordset that result() returns, not a copy, so closing one takes
    // the rows from the other.
    EXPECT_EQ(resultGrid(f)->recordset(), f->result());
    EXPECT_FALSE(resultGrid(f)->isHidden());
    EXPECT_FALSE(resultGrid(f)->allowUpdate());
    EXPECT_EQ(count(f), QStringLiteral("Inregistrari: %1").arg(countries));

    // Refused by the server: the guarded path writes nothing though the words pass.
    const struct {
        const char* sql;
    } failures[] = {{"SELECT * FROM Nu_Exista"}, {"REPLACE INTO MA (Cod_MA_PF) VALUES ('Z1')"}};
    for (const auto& c : failures) {
        SCOPED_TRACE(c.sql);
        dialogs().clear();
        setSql(f, QLatin1String(c.sql));
        f->runSql();
        ASSERT_EQ(dialogs().records().size(), 1);
        const auto& m = dialogs().records().front();
        EXPECT_EQ(m.title, QStringLiteral("EROARE"));
        EXPECT_EQ(m.icon, Icon::Critical);
        EXPECT_TRUE(m.text.startsWith(QStringLiteral("Eroare: "))) << m.text.toStdString();
        EXPECT_TRUE(m.text.contains(QStringLiteral("\r\n"))) << m.text.toStdString();
        // A failed run closes the previous rows, but the label keeps the number of the last run
        // that succeeded; a maintainer must not read the label as a sign that rows are open.
        EXPECT_FALSE(f->result());
        EXPECT_EQ(count(f), QStringLiteral("Inregistrari: %1").arg(countries));
    }
    // Both failing texts passed the word test, so this count is what proves that the REPLACE wrote
    // nothing.
    EXPECT_EQ(shared().Company_Connection->scalar(QStringLiteral("SELECT COUNT(*) FROM MA")).toInt(), 0);
    // Nothing to export after a failed run; the window goes on.
    dialogs().clear();
    f->exportToExcel();
    EXPECT_TRUE(opener().opened.isEmpty());
    EXPECT_TRUE(dialogs().records().isEmpty());
    // A good statement after the failures shows that the connection is still usable: on PostgreSQL
    // an error inside a transaction blocks every later statement until a rollback.
    setSql(f, QStringLiteral("SELECT Tara_COD FROM Tari WHERE Tara_COD = 'RO'"));
    f->runSql();
    EXPECT_EQ(count(f), QStringLiteral("Inregistrari: 1"));
}

TEST_F(QueryBuilder, SavedScriptsKeepTheirQuotesAndShowWhenTheWindowOpensAgain) {
    auto* f = openWindow();
    const QString typed = QStringLiteral("SELECT * FROM MA WHERE UM = 'kg'");
    // Longer than the 50 characters that are kept of a name, so the save must shorten it.
    const QString longName = QString(60, QLatin1Char('N'));

    // Cancelled or blank names save nothing and show nothing.
    setSql(f, typed);
    // The replies are taken in the order they are queued: nullopt is a cancelled prompt, the
    // single space a blank name. The two records expected below are therefore the prompts
    // themselves.
    dialogs().replyInput(std::nullopt).replyInput(QStringLiteral(" "));
    f->saveScript();
    f->saveScript();
    EXPECT_EQ(scripts(), 0);
    ASSERT_EQ(dialogs().records().size(), 2);
    EXPECT_EQ(dialogs().records().front().text,
              QStringLiteral("Introduceti numele scriptului care se salva"));

    dialogs().clear();
    dialogs().replyInput(longName).replyInput(longName);
    f->saveScript();
    f->saveScript(); // the same name again: the database refuses it
    EXPECT_EQ(scripts(), 1);
    // Two prompts and one error: the first save succeeds silently, and the second fails on the
    // shortened name that is already stored.
    ASSERT_EQ(dialogs().records().size(), 3);
    EXPECT_EQ(dialogs().records().at(2).title, QStringLiteral("EROARE"));
    EXPECT_TRUE(dialogs().records().at(2).text.startsWith(QStringLiteral("Eroare: ")));
    // The text is stored with each quote doubled, so anything reading the table directly must
    // halve them, as the window does when a script is chosen.
    EXPECT_EQ(shared().Common_Connection->scalar(QStringLiteral("SELECT Script_SQL FROM Scripts")).toString(),
              QStringLiteral("SELECT * FROM MA WHERE UM = ''kg''"));
    auto* list = f->control<MultiColumnCombo>(QStringLiteral("CmbScriptName"));
    EXPECT_EQ(list->list()->recordCount(), 0); // read once per opening

    discardWindows();
    f = openWindow();
    list = f->control<MultiColumnCombo>(QStringLiteral("CmbScriptName"));
    ASSERT_EQ(list->list()->recordCount(), 1);
    // A marker, so that the text checked at the end can only have come from the saved script.
    setSql(f, QStringLiteral("altceva"));
    // The script is listed under the first 50 of the 60 characters typed.
    list->setText(longName.left(50));
    QApplication::processEvents();
    EXPECT_EQ(sqlText(f), typed);
}

TEST_F(QueryBuilder, TheRowsGoToExcelUpToTheSheetsLimit) {
    auto* f = openWindow();
    // A statement that yields exactly the requested number of rows without any table, so both
    // sides of the limit can be tried without inserting data.
    const QString series = QStringLiteral(
        "WITH RECURSIVE r(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM r WHERE n < %1) SELECT n FROM r");
    setSql(f, series.arg(Frm_Cautare_Selectie::MostExportedRows + 1));
    f->runSql();
    // The limit belongs to the export alone: the run itself opens one row more than can be
    // exported.
    ASSERT_TRUE(f->result());
    f->exportToExcel();
    ASSERT_EQ(dialogs().records().size(), 1);
    EXPECT_EQ(dialogs().records().front().line(),
              QStringLiteral("Quorendo | Prea multe inregistrari, nu se poate exporta"));
    EXPECT_EQ(dialogs().records().front().icon, Icon::None);
    EXPECT_TRUE(opener().opened.isEmpty());

    dialogs().clear();
    setSql(f, series.arg(Frm_Cautare_Selectie::MostExportedRows));
    f->runSql();
    f->exportToExcel();
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(u';').toStdString();
    ASSERT_EQ(opener().opened.size(), 1);
    // The export writes a real file before handing its path to the opener; it is removed here so
    // that the test leaves nothing on the disk.
    QFile::remove(opener().opened.front());
    EXPECT_EQ(f->result()->recordCount(), Frm_Cautare_Selectie::MostExportedRows); // its own rows stay

    // A change of table closes the rows: hidden, and nothing to export.
    chooseTable(f, QStringLiteral("MA"));
    EXPECT_FALSE(f->result());
    EXPECT_TRUE(resultGrid(f)->isHidden());
    f->exportToExcel();
    // Still the one file from the export at the limit: without rows the call does nothing and says
    // nothing.
    EXPECT_EQ(opener().opened.size(), 1);
    EXPECT_EQ(f->fieldList()->recordCount(), 9);
}

} // namespace
} // namespace qo::test

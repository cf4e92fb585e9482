// The silent look-up of a typed code: which values land in the grid row, the messages, and failures.
#include "platform/grid_support.h"
#include "platform/recordset_rows.h"
#include "support/db_fixture.h"
#include "support/error_of.h"

#include "core/code_lookup.h"
#include "core/shared_state.h"
#include "platform/core/values.h"
#include "platform/dialogs/dialog_recorder.h"

#include <gtest/gtest.h>

namespace qo::test {
namespace {

using core::shared;
namespace values = platform::values;

// The grid row being typed: Cod, Denumire, Pret (double), Colete_Text (text), Colete (whole number).
enum Target { TCod, TDenumire, TPret, TColeteText, TColete };

// Sets up a company database with a small source table, a grid holding one blank row, and the
// shared look-up state. Lookup_Fill_Grid takes no arguments: the tests write the request into
// shared(), call it, then read the cells, the message and the changed flag.
class CodeLookup : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        createDatabases();
        // The shared state outlives a test, so it is emptied before this one fills it in.
        core::resetShared();
        auto& s = shared();
        s.Company_Connection = std::make_shared<platform::db::Connection>(open(QString::fromLatin1(Company)));
        // The three rows cover the cases: A1 has every value, B2 has Null in all but its key, and
        // O'N has an apostrophe in the code, doubled here only because it is written as an SQL
        // literal.
        s.Company_Connection->executeScript(QStringLiteral(
            "INSERT INTO qo_columns (object_name, column_name, ordinal, ado_type, defined_size, precision, "
            "scale, base_table, base_column, is_key) VALUES "
            "('Art_Sursa','Cod',1,200,10,0,0,'Art_Sursa','Cod',1),"
            "('Art_Sursa','Denumire',2,200,40,0,0,'Art_Sursa','Denumire',0),"
            "('Art_Sursa','Pret',3,5,8,15,0,'Art_Sursa','Pret',0),"
            "('Art_Sursa','Colete',4,2,2,5,0,'Art_Sursa','Colete',0);"
            "CREATE TABLE Art_Sursa (Cod VARCHAR(10) PRIMARY KEY, Denumire VARCHAR(40), Pret DOUBLE "
            "PRECISION, "
            "Colete SMALLINT);"
            "INSERT INTO Art_Sursa VALUES ('A1', 'Surub', 2.5, 3);"
            "INSERT INTO Art_Sursa VALUES ('B2', NULL, NULL, NULL);"
            "INSERT INTO Art_Sursa VALUES ('O''N', 'Piulita', 1, 1);"));

        // The fields stand in the order of Target, so its values serve as column numbers. The two
        // Colete columns take the same source field, one as text and one as a number, to show how
        // Null differs between them.
        RecordsetBuilder b({fieldOf("Cod", ado::VarChar, 10), fieldOf("Denumire", ado::VarChar, 40),
                            fieldOf("Pret", ado::Double), fieldOf("Colete_Text", ado::VarChar, 10),
                            fieldOf("Colete", ado::SmallInt)});
        // Ends a row to which no value was given, which leaves one blank row for the look-up to
        // fill.
        b.endRow();
        rows = b.finish();
        rows->setDetached();
        host.grid->setRecordset(rows);
        host.show();
        host.at(0, 0);

        // The order of the fields gives the source numbers used in the pairs: 0 Cod, 1 Denumire, 2
        // Pret, 3 Colete. The typed code is bound to the "?".
        s.Lookup_Sql = QStringLiteral("SELECT Cod, Denumire, Pret, Colete FROM Art_Sursa WHERE Cod = ?");
        s.Lookup_On_Company_Db = true;
        s.Lookup_Grid = host.grid;
    }
    void TearDown() override {
        // Done before the base fixture ends, so the next test doesn't find this one's grid and
        // connection in the shared state.
        core::resetShared();
        DbFixture::TearDown();
    }

    // Asks for a code with the given (target, source) pairs.
    void request(const QString& typed, QList<std::pair<int, int>> pairs, bool changed) {
        // Lookup_Sql is left alone, so a statement a test has replaced stays in force for its
        // later requests.
        auto& s = shared();
        s.Lookup_Start_Text = typed;
        s.Lookup_Params = {typed};
        s.Lookup_Value_Changed = changed;
        s.Lookup_Pair_Count = quint8(pairs.size());
        // Copies at most eight pairs. The pair {TPret, 2} means that field 2 of the statement goes
        // to the grid's Pret column.
        for (int k = 0; k < pairs.size() && k < 8; ++k) {
            s.Lookup_Target_Columns[std::size_t(k)] = pairs[k].first;
            s.Lookup_Source_Columns[std::size_t(k)] = pairs[k].second;
        }
    }
    // Reads the recordset under the grid, so it shows what was stored and not what the grid
    // displays.
    QVariant cell(int col) const { return rows->value(col); }

    GridHost host;
    std::shared_ptr<Recordset> rows;
};

TEST_F(CodeLookup, ValuesAndDefaultsLandInTheCurrentRow) {
    struct Case {
        const char* what;
        const char* typed;
        QList<std::pair<int, int>> pairs;
        bool changed;
        QVariantList before; // per target column; Empty leaves the cell as it is
        QVariantList after;  // per target column; Empty = Null expected
    };
    const QVariant null;
    const QString none;
    // The pairs' order matters, as the first one has rules of its own. In the "unchanged" case for
    // A1, pair 1 turns "a1" into "A1", the filled Denumire stays "al meu", the blank Pret receives
    // 2.5, and Colete keeps 7 although the source has 3.
    const QList<Case> cases = {
        {"changed: a Null double gives 0, a Null text gives \"\"",
         "B2",
         {{TCod, 0}, {TPret, 2}, {TDenumire, 1}},
         true,
         {},
         {"B2", "", 0.0, null, null}},
        {"changed: a Null smallint gives \"\" into a text cell, Null into a number cell",
         "B2",
         {{TCod, 0}, {TColeteText, 3}, {TColete, 3}},
         true,
         {null, null, null, "9", 9},
         {"B2", null, null, "", null}},
        {"changed: pair 1 blank of two pairs gives \"\"",
         "B2",
         {{TDenumire, 1}, {TCod, 0}},
         true,
         {},
         {"B2", "", null, null, null}},
        {"changed: a single pair takes Null as read",
         "B2",
         {{TDenumire, 1}},
         true,
         {null, "de sters"},
         {null, null, null, null, null}},
        {"unchanged: pair 1 overwritten, a filled target kept, a blank one filled",
         "A1",
         {{TCod, 0}, {TDenumire, 1}, {TPret, 2}, {TColete, 3}},
         false,
         {"a1", "al meu", null, null, 7},
         {"A1", "al meu", 2.5, null, 7}},
        {"unchanged: a blank target takes Null as read",
         "B2",
         {{TCod, 0}, {TPret, 2}},
         false,
         {"x"},
         {"B2", null, null, null, null}},
        {"an apostrophe is part of the bound code",
         "O'N",
         {{TCod, 0}, {TDenumire, 1}},
         true,
         {},
         {"O'N", "Piulita", null, null, null}},
        {"a pair count of 0 writes nothing", "A1", {}, true, {"vechi"}, {"vechi", null, null, null, null}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Drops what the last case wrote, so each one begins with the blank row.
        host.grid->discardRowChanges();
        for (int col = 0; col < c.before.size(); ++col)
            if (c.before[col].isValid() || c.before[col].isNull())
                rows->setValue(col, c.before[col]);
        request(QString::fromUtf8(c.typed), c.pairs, c.changed);
        EXPECT_TRUE(core::Lookup_Fill_Grid());
        for (int col = 0; col < 5; ++col) {
            const QVariant want = col < c.after.size() ? c.after[col] : QVariant();
            // Null and "" are different outcomes here: a Null text may land as either, depending
            // on the pairs. Null is therefore checked on its own and all other values by
            // comparison.
            if (values::isEmptyOrNull(want))
                EXPECT_TRUE(cell(col).isNull())
                    << "column " << col << ": " << cell(col).toString().toStdString();
            else
                EXPECT_TRUE(values::sameValue(cell(col), want))
                    << "column " << col << ": " << cell(col).toString().toStdString();
        }
        // Holds for the pair count of 0 too, where the change comes from the "vechi" written above
        // and not from the look-up.
        EXPECT_TRUE(host.grid->rowChanged());
    }
    // A code that is found shows no message box in any of the cases.
    EXPECT_TRUE(dialogs().records().isEmpty());
}

TEST_F(CodeLookup, ResultTextAndTheChangedFlag) {
    auto& s = shared();
    request(QStringLiteral("A1"), {{TCod, 0}}, false);
    ASSERT_TRUE(core::Lookup_Fill_Grid());
    // The message joins the first two fields of the statement. Denumire appears although no pair
    // asks for it.
    EXPECT_EQ(s.Lookup_Result_Message, QStringLiteral("VALOARE GASITA: A1 : Surub"));
    EXPECT_FALSE(s.Lookup_Value_Changed);

    request(QStringLiteral("B2"), {{TCod, 0}}, false);
    ASSERT_TRUE(core::Lookup_Fill_Grid());
    // The Null name of B2 adds nothing, which leaves the separator at the end of the text.
    EXPECT_EQ(s.Lookup_Result_Message, QStringLiteral("VALOARE GASITA: B2 : "));

    // A blank typed text with a statement that still finds a row replaces the dependent cells.
    rows->setValue(TDenumire, QStringLiteral("al meu"));
    request(QString(), {{TCod, 0}, {TDenumire, 1}}, false);
    s.Lookup_Sql = QStringLiteral("SELECT Cod, Denumire FROM Art_Sursa WHERE Cod = ?");
    // Must follow request(), which has just bound the blank typed text. With A1 bound instead, the
    // statement finds a row although nothing was typed.
    s.Lookup_Params = {QStringLiteral("A1")};
    ASSERT_TRUE(core::Lookup_Fill_Grid());
    // The flag went in as false and is raised because the typed text is blank. That is why the
    // filled "al meu" gives way to "Surub", where an unchanged code would have kept it.
    EXPECT_TRUE(s.Lookup_Value_Changed);
    EXPECT_EQ(cell(TDenumire), QVariant(QStringLiteral("Surub")));

    // Nine pairs write nothing, yet the row counts as found.
    host.grid->discardRowChanges();
    request(QStringLiteral("A1"), {}, true);
    // Set by hand after an empty request, since the count is what is tested: one more than the
    // eight pairs request() copies.
    s.Lookup_Pair_Count = 9;
    ASSERT_TRUE(core::Lookup_Fill_Grid());
    EXPECT_FALSE(host.grid->rowChanged());
    EXPECT_EQ(s.Lookup_Result_Message, QStringLiteral("VALOARE GASITA: A1 : Surub"));
}

TEST_F(CodeLookup, AMissIsToldAndWritesNothing) {
    auto& s = shared();
    // The blank text is tried as well, because after a successful look-up it raises the changed
    // flag. After a miss it must not.
    for (const QString& typed : {QStringLiteral("ZZ"), QString()}) {
        request(typed, {{TCod, 0}, {TDenumire, 1}}, false);
        EXPECT_FALSE(core::Lookup_Fill_Grid());
        EXPECT_EQ(s.Lookup_Result_Message, QStringLiteral("VALOARE NEGASITA : ") + typed);
        EXPECT_FALSE(s.Lookup_Value_Changed) << "not even for a blank typed text";
        EXPECT_FALSE(host.grid->rowChanged());
    }
    // One box for each miss, recorded in order, so the first belongs to ZZ.
    ASSERT_EQ(dialogs().records().size(), 2);
    const auto& box = dialogs().records().first();
    EXPECT_EQ(box.line(), QStringLiteral("Mesaj | NU GASESC : ZZ"));
    EXPECT_EQ(box.icon, platform::dialogs::Icon::Critical);
    EXPECT_EQ(box.buttons, platform::dialogs::Buttons::Ok);
}

TEST_F(CodeLookup, FailuresRaiseToTheCallerAndEarlierCellsStay) {
    auto& s = shared();
    // The second pair puts a text into a number cell: the first pair's value stays written.
    request(QStringLiteral("A1"), {{TCod, 0}, {TColete, 1}}, true);
    // Field 1 is the name "Surub", which the whole-number Colete cell refuses. Pairs are written
    // in order and nothing is undone, so Cod already holds A1 when the error is raised.
    EXPECT_EQ(errorOf([] { core::Lookup_Fill_Grid(); }), err::FieldValue);
    EXPECT_EQ(cell(TCod), QVariant(QStringLiteral("A1")));
    EXPECT_TRUE(dialogs().records().isEmpty()) << "the caller reports it, not the grid";

    request(QStringLiteral("A1"), {{TCod, 0}, {7, 1}}, true); // no such grid column
    EXPECT_EQ(errorOf([] { core::Lookup_Fill_Grid(); }), err::UnknownField);
    request(QStringLiteral("A1"), {{TCod, 9}}, true); // no such field
    EXPECT_EQ(errorOf([] { core::Lookup_Fill_Grid(); }), err::UnknownField);

    request(QStringLiteral("A1"), {{TCod, 0}}, true);
    s.Lookup_Sql = QStringLiteral("SELECT Cod FROM Art_Sursa WHERE Cod = ?"); // one field only
    // The request names field 0 alone, yet the look-up fails, because the result message needs a
    // second field.
    EXPECT_EQ(errorOf([] { core::Lookup_Fill_Grid(); }), err::UnknownField);
    s.Lookup_Sql = QStringLiteral("SELECT Cod, Nimic FROM Art_Sursa WHERE Cod = ?");
    // Only that an error is raised is checked here, not which one.
    EXPECT_NE(errorOf([] { core::Lookup_Fill_Grid(); }), 0);
    s.Lookup_On_Company_Db = false; // no common connection open
    EXPECT_NE(errorOf([] { core::Lookup_Fill_Grid(); }), 0);
}

TEST_F(CodeLookup, ATypedCodeEndsAsTheDatabaseSpellsIt) {
    // The caller's sequence inside BeforeColUpdate: pair 1 is the typed column itself.
    auto& s = shared();
    // The look-up runs inside the grid's own event, while the edit is still open, so it writes
    // into the row being edited.
    host.grid->events().beforeColUpdate = [&](int col, const QVariant&, bool&) {
        request(host.grid->editorText(), {{TCod, 0}, {TDenumire, 1}}, true);
        // Comparing in upper case lets the typed "a1" find A1. The first pair then brings back the
        // database's spelling.
        s.Lookup_Sql = QStringLiteral("SELECT Cod, Denumire FROM Art_Sursa WHERE UPPER(Cod) = UPPER(?)");
        host.log << QStringLiteral("found %1 in %2").arg(core::Lookup_Fill_Grid()).arg(col);
    };
    host.type(QStringLiteral("a1"));
    host.key(Qt::Key_Return);
    // Two Change lines for the two characters typed. The look-up's line must fall before
    // AfterColUpdate, while the update is still pending.
    EXPECT_EQ(joined(host.log), joined({"BeforeColEdit 0", "Change 0", "Change 0", "found 1 in 0",
                                        "AfterColUpdate 0", "AfterColEdit 0"}));
    EXPECT_FALSE(host.grid->isEditing());
    // The value written by the look-up must survive the end of the edit: the editor's "a1" may not
    // be stored over it.
    EXPECT_EQ(cell(TCod), QVariant(QStringLiteral("A1")));
    EXPECT_EQ(cell(TDenumire), QVariant(QStringLiteral("Surub")));
}

} // namespace
} // namespace qo::test

// The reference lists and the customs tariff of the common database, as its scripts build them.
#include "support/db_fixture.h"
#include "support/error_of.h"

#include "platform/db/catalogue.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"

#include <QDate>

#include <gtest/gtest.h>

#include <vector>

using namespace qo;
using namespace qo::platform::db;

namespace {

class ReferenceListsTest : public qo::test::DbFixture {
protected:
    // The databases have to be created before the connection can open the common one. Each test
    // starts from the rows the scripts ship, so it may delete or add rows freely.
    void SetUp() override {
        DbFixture::SetUp();
        createDatabases();
        common_ = open(QLatin1String(CommonDatabase));
    }

    QVariant scalar(const QString& sql, const QList<QVariant>& params = {}) {
        return common_.scalar(sql, params);
    }

    Connection common_;
};

// One expected column. Name, type and size are compared with what a query returns, the key flag
// with the catalogue.
struct Column {
    const char* name;
    int adoType;
    // The 0 given for dates, integers and long texts is only a filler.
    int size; // checked for text columns only
    bool key;
};

struct Object {
    const char* name;
    // The exact number of shipped rows, so a change to the shipped data has to be made here too.
    int rows;
    std::vector<Column> columns;
};

TEST_F(ReferenceListsTest, ObjectsHaveTheirColumnsAndShippedRows) {
    using namespace ado;
    // In HS_8 the key is HS12_COD together with AN_START, so one code can return in another year,
    // and HS8_COD alone may repeat. The view HS8 is keyed by HS8_COD. Both expect 9769 rows: in
    // the shipped tariff the view neither merges nor drops a row.
    const Object objects[] = {
        {"Tari", 251, {{"Tara_COD", VarChar, 2, true}, {"Tara_DESC", VarChar, 100, false}}},
        {"UE_Tari",
         28,
         {{"COD_TARA", VarChar, 2, true},
          {"Tara_DESC", VarChar, 100, false},
          {"DATA_ADERARII", Date, 0, false}}},
        {"Monezi", 37, {{"Moneda_COD", VarChar, 3, true}, {"Moneda_DESC", VarChar, 100, false}}},
        {"Incoterms", 17, {{"Incoterms_COD", VarChar, 5, true}, {"Incoterms_DESC", VarChar, 200, false}}},
        {"MOD_TRANS", 8, {{"COD_MOD_TRANS", VarChar, 2, true}, {"DESC_MOD_TRANS", VarChar, 100, false}}},
        {"Tranzactii",
         25,
         {{"TR1_COD", VarChar, 2, true}, {"TR2_COD", VarChar, 2, true}, {"TR_DESC", VarChar, 500, false}}},
        {"UM", 27, {{"UM_COD", VarChar, 15, true}, {"UM_DESC", VarChar, 100, false}}},
        {"HS_1",
         21,
         {{"HS1_COD", VarChar, 5, true},
          {"HS1_DESC", VarChar, 1000, false},
          {"HS_1_NOTE", LongVarChar, 0, false}}},
        {"HS_2",
         98,
         {{"HS2_COD", VarChar, 2, true},
          {"HS2_DESC", VarChar, 1000, false},
          {"HS2_NOTE", LongVarChar, 0, false},
          {"HS1_COD", VarChar, 5, false}}},
        {"HS_4",
         1230,
         {{"HS4_COD", VarChar, 4, true}, {"HS4_DESC", VarChar, 1000, false}, {"HS2_COD", VarChar, 2, false}}},
        {"HS_6",
         5618,
         {{"HS6_COD", VarChar, 6, true}, {"HS6_DESC", VarChar, 1000, false}, {"HS4_COD", VarChar, 4, false}}},
        {"HS_8",
         9769,
         {{"HS8_COD", VarChar, 8, false},
          {"HS12_COD", VarChar, 12, true},
          {"DESCRIERE", VarChar, 1000, false},
          {"UM_SUPL", VarChar, 15, false},
          {"AN_START", Integer, 0, true},
          {"AN_END", Integer, 0, false},
          {"HS6_COD", VarChar, 6, false}}},
        {"HS8",
         9769,
         {{"HS8_COD", VarChar, 8, true},
          {"DESCRIERE", VarChar, 1000, false},
          {"UM_SUPL", VarChar, 15, false},
          {"EXISTA_UM", Integer, 0, false}}},
        {"HS_Note_2", 0, {{"HS_Code", VarChar, 2, true}, {"Note_Description", LongVarChar, 0, false}}},
        {"HS_Note_4", 0, {{"HS_Code", VarChar, 4, true}, {"Note_Description", LongVarChar, 0, false}}},
    };
    for (const Object& o : objects) {
        const QString name = QLatin1String(o.name);
        SCOPED_TRACE(o.name);
        // What the program sees reading the object: the engine's columns in the catalogue's spelling.
        auto rs = common_.query(QStringLiteral("SELECT * FROM ") + name);
        // Ends the test on a wrong column count, because the loop below indexes both lists with
        // the same number.
        ASSERT_EQ(rs->fields().size(), qsizetype(o.columns.size()));
        for (size_t i = 0; i < o.columns.size(); ++i) {
            const Column& want = o.columns[i];
            const FieldInfo& got = rs->fields()[qsizetype(i)];
            // Nested in the trace of the object, so a failure names both the table and the column.
            SCOPED_TRACE(want.name);
            EXPECT_EQ(got.name, QLatin1String(want.name));
            EXPECT_EQ(got.adoType, want.adoType);
            // Only VarChar columns are held to a size; LongVarChar is a type of its own and is
            // skipped.
            if (want.adoType == VarChar) {
                EXPECT_EQ(got.definedSize, want.size);
            }
            // The key flag is read from the catalogue entry, looked up by object and column name,
            // which works for the view HS8 as well as for the tables.
            const FieldInfo* listed = common_.catalogue().find(name, QLatin1String(want.name));
            // A missing entry ends the test here, before the pointer is used.
            ASSERT_NE(listed, nullptr);
            EXPECT_EQ(listed->isKey, want.key);
        }
        EXPECT_EQ(rs->recordCount(), o.rows);
    }
}

TEST_F(ReferenceListsTest, ShippedRowsAndCodesIgnoringCase) {
    struct Case {
        const char* sql;
        QList<QVariant> params;
        // The type of this value chooses the comparison below: a date, a whole number or text.
        QVariant expected;
    };
    // Codes are asked for in the wrong letter case both as literals and as bound values, since
    // both ways must ignore case. What comes back keeps the stored spelling: 'KG N' finds "Kg N".
    // Of GR, EL and GB just one may be listed in UE_Tari, and the transaction code 9.9 is joined
    // from its two key columns.
    const Case cases[] = {
        {"SELECT Tara_DESC FROM Tari WHERE Tara_COD = 'ro'", {}, QStringLiteral("Romania")},
        {"SELECT Tara_DESC FROM Tari WHERE Tara_COD = ?",
         {QStringLiteral("xu")},
         QStringLiteral("Regatul Unit fara Irlanda de Nord")},
        {"SELECT Tara_DESC FROM Tari WHERE Tara_COD = 'CI'", {}, QStringLiteral("Coasta de Fildes")},
        {"SELECT DATA_ADERARII FROM UE_Tari WHERE COD_TARA = 'ro'", {}, QDate(2007, 1, 1)},
        {"SELECT COUNT(*) FROM UE_Tari WHERE COD_TARA IN ('GR', 'EL', 'GB')", {}, 1},
        {"SELECT Moneda_DESC FROM Monezi WHERE Moneda_COD = ?",
         {QStringLiteral("eur")},
         QStringLiteral("Euro")},
        {"SELECT Moneda_DESC FROM Monezi WHERE Moneda_COD = 'CHF'", {}, QStringLiteral("Franc elvetian")},
        {"SELECT Incoterms_DESC FROM Incoterms WHERE Incoterms_COD = 'xxx'",
         {},
         QStringLiteral("Alte conditii de livrare")},
        {"SELECT DESC_MOD_TRANS FROM MOD_TRANS WHERE COD_MOD_TRANS = '3'",
         {},
         QStringLiteral("Transport rutier")},
        {"SELECT TR_DESC FROM Tranzactii WHERE TR1_COD || '.' || TR2_COD = ?",
         {QStringLiteral("9.9")},
         QStringLiteral("Alte tranzactii")},
        {"SELECT COUNT(*) FROM Tranzactii WHERE TR1_COD = '1' AND TR2_COD = '1'", {}, 1},
        {"SELECT UM_COD FROM UM WHERE UM_COD = ?", {QStringLiteral("KG N")}, QStringLiteral("Kg N")},
        {"SELECT UM_DESC FROM UM WHERE UM_COD = 'l alc. 100%'",
         {},
         QStringLiteral("Litru de alcool pur (100%)")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        const QVariant got = scalar(QLatin1String(c.sql), c.params);
        // Dates and whole numbers are converted before they are compared, so the result does not
        // depend on which variant type the engine returns for them.
        if (c.expected.typeId() == QMetaType::QDate)
            EXPECT_EQ(got.toDate(), c.expected.toDate());
        else if (c.expected.typeId() == QMetaType::Int)
            EXPECT_EQ(got.toInt(), c.expected.toInt());
        else
            EXPECT_EQ(got.toString(), c.expected.toString());
    }
    // A code differing only in letter case is the same key.
    EXPECT_EQ(qo::test::errorOf([&] {
                  // Romania is already shipped, so 'ro' must collide with its row and be refused
                  // as a duplicate key.
                  common_.execute(
                      QStringLiteral("INSERT INTO Tari (Tara_COD, Tara_DESC) VALUES ('ro', 'Alta')"));
              }),
              err::ConstraintRefused);
}

TEST_F(ReferenceListsTest, CurrentTariffViewGroupsTheCodesOfTheOpenYear) {
    common_.execute(
        QStringLiteral("DELETE FROM HS_8")); // this test's own rows in place of the shipped tariff
    // The year columns are bound like the rest; an AN_END of Null means that the row is still
    // open.
    const QString insert = QStringLiteral("INSERT INTO HS_8 (HS8_COD, HS12_COD, DESCRIERE, UM_SUPL, "
                                          "AN_START, AN_END) VALUES (?, ?, ?, ?, ?, ?)");
    // An invalid variant, which is bound as Null.
    const QVariant none;
    // Six rows that must shrink to two. 01012100 appears twice, but its 2023 row is closed.
    // 22030001 is open under two twelve-digit codes, which become one row. 27160000 has only a
    // closed row, and the last one has an empty HS8_COD, so neither is shown.
    const QList<QList<QVariant>> rows = {
        {QStringLiteral("01012100"), QStringLiteral("010121000000"), QStringLiteral("Reproducatori"),
         QStringLiteral("p/st"), 2024, none},
        {QStringLiteral("01012100"), QStringLiteral("010121000000"), QStringLiteral("Reproducatori vechi"),
         QStringLiteral("p/st"), 2023, 2023},
        {QStringLiteral("22030001"), QStringLiteral("220300010000"), QStringLiteral("Bere"), none, 2024,
         none},
        {QStringLiteral("22030001"), QStringLiteral("220300010010"), QStringLiteral("Bere, altele"),
         QStringLiteral(""), 2024, none},
        {QStringLiteral("27160000"), QStringLiteral("271600000000"), QStringLiteral("Energie electrica"),
         QStringLiteral("1.000 KWh"), 2023, 2023},
        {QStringLiteral(""), QStringLiteral("999999999999"), QStringLiteral("Fara cod"), none, 2024, none},
    };
    for (const QList<QVariant>& r : rows)
        common_.execute(insert, r);

    // Sorted by code, so 01012100 comes first and 22030001 second.
    auto rs = common_.query(QStringLiteral("SELECT * FROM HS8 ORDER BY HS8_COD"));
    ASSERT_EQ(rs->recordCount(), 2);
    rs->moveFirst();
    EXPECT_EQ(rs->value(QStringLiteral("HS8_COD")).toString(), QStringLiteral("01012100"));
    // The text has to come from the open row, not from the "vechi" one closed in 2023.
    EXPECT_EQ(rs->value(QStringLiteral("DESCRIERE")).toString(), QStringLiteral("Reproducatori"));
    EXPECT_EQ(rs->value(QStringLiteral("UM_SUPL")).toString(), QStringLiteral("p/st"));
    // Tells whether the code has a supplementary unit: 1 here, because of "p/st".
    EXPECT_EQ(rs->value(QStringLiteral("EXISTA_UM")).toInt(), 1);
    rs->moveNext();
    EXPECT_EQ(rs->value(QStringLiteral("HS8_COD")).toString(), QStringLiteral("22030001"));
    // One of the merged rows has Null as its unit and the other an empty text; neither counts as a
    // unit, so the flag is 0.
    EXPECT_EQ(rs->value(QStringLiteral("EXISTA_UM")).toInt(), 0);
    // Looking up a single code must give one description as well, although HS_8 holds two rows for
    // it.
    EXPECT_EQ(common_
                  .scalar(QStringLiteral("SELECT DESCRIERE FROM HS8 WHERE HS8_COD = ?"),
                          {QStringLiteral("01012100")})
                  .toString(),
              QStringLiteral("Reproducatori"));
}

} // namespace

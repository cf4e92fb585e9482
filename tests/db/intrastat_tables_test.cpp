// The declaration tables as their scripts build them: the 22 columns of INTRASTAT in the order the
// editor reads them, and the common code lists (counties, localities shipped empty under their
// county, code-list versions by period).
#include "support/db_fixture.h"
#include "support/error_of.h"

#include "platform/db/recordset.h"

#include <gtest/gtest.h>

using namespace qo;
using namespace qo::platform::db;

namespace {

class IntrastatTables : public qo::test::DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        createDatabases();
    }
};

TEST_F(IntrastatTables, DeclarationColumnsStandWhereTheEditorReadsThem) {
    Connection company = open(QLatin1String(Company));
    auto rs = company.query(QStringLiteral("SELECT * FROM INTRASTAT"));
    const QStringList names{"TIP",        "Cod_Fiscal", "Anul",     "Luna",      "Pozitia",     "Cod_NC",
                            "Descriere",  "Tara_Orig",  "Tara_Exp", "Tara_Dest", "Val_Fiscala", "Val_Stat",
                            "Net",        "Cantitate",  "Cod_UMS",  "Val_UMS",   "Nat_Tranz",   "Incoterms",
                            "Mod_Transp", "Probleme",   "VAT_Tara", "VAT_ID"};
    ASSERT_EQ(rs->fieldCount(), names.size());
    for (int i = 0; i < names.size(); ++i)
        EXPECT_EQ(rs->field(i).name, names[i]) << i;
    EXPECT_EQ(rs->field(2).adoType, ado::VarChar); // year and month are text
    EXPECT_EQ(rs->field(3).adoType, ado::VarChar);
    EXPECT_EQ(rs->field(19).adoType, ado::Boolean);

    // A new line gets Probleme 0; the key holds one line per position of a month.
    const QString insert = QStringLiteral(
        "INSERT INTO INTRASTAT (TIP, Cod_Fiscal, Anul, Luna, Pozitia) VALUES ('O', 'RO1', '2024', '3', 1)");
    company.execute(insert);
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT Probleme FROM INTRASTAT")).toInt(), 0);
    EXPECT_EQ(qo::test::errorOf([&] { company.execute(insert); }), qint32(0x80040E2F));
}

TEST_F(IntrastatTables, CountiesShipAndLocalitiesBelongToOne) {
    Connection common = open(QLatin1String(CommonDatabase));
    EXPECT_EQ(common.scalar(QStringLiteral("SELECT COUNT(*) FROM Judete")).toInt(), 42);
    EXPECT_EQ(common.scalar(QStringLiteral("SELECT Jud_NameRo FROM Judete WHERE Jud_Code = '40'")).toString(),
              QStringLiteral("Municipiul Bucuresti"));
    EXPECT_EQ(common.scalar(QStringLiteral("SELECT COUNT(*) FROM Orase")).toInt(), 0);

    common.execute(QStringLiteral("INSERT INTO Orase (City_Code, City_NameRo, City_RefCode) "
                                  "VALUES ('1017', 'Alba Iulia', '1')"));
    EXPECT_EQ(qo::test::errorOf([&] {
                  common.execute(QStringLiteral("INSERT INTO Orase (City_Code, City_NameRo, City_RefCode) "
                                                "VALUES ('9999', 'Nicaieri', '99')"));
              }),
              qint32(0x80040E2F));
}

TEST_F(IntrastatTables, CodeListVersionsCoverEveryMonthFrom2022) {
    Connection common = open(QLatin1String(CommonDatabase));
    // Exactly one row still applies, and no month of the closed rows is covered twice.
    EXPECT_EQ(
        common.scalar(QStringLiteral("SELECT COUNT(*) FROM InsCodeVersions WHERE Anul_End IS NULL")).toInt(),
        1);
    auto rs =
        common.query(QStringLiteral("SELECT Anul, Luna, Anul_End, Luna_End, CnVer, CountyVer, LocalityVer "
                                    "FROM InsCodeVersions ORDER BY Anul, Luna"));
    int nextYear = 2022;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
        EXPECT_EQ(rs->value(0).toInt(), nextYear);
        EXPECT_EQ(rs->value(1).toInt(), 1);
        EXPECT_EQ(rs->value(4).toString(), QString::number(nextYear));
        EXPECT_FALSE(rs->value(5).toString().isEmpty());
        EXPECT_FALSE(rs->value(6).toString().isEmpty());
        if (!rs->value(2).isNull()) {
            EXPECT_EQ(rs->value(2).toInt(), nextYear);
            EXPECT_EQ(rs->value(3).toInt(), 12);
        }
        ++nextYear;
    }
    EXPECT_GT(nextYear, 2024);
}

} // namespace

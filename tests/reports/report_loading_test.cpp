// What the viewer asks of the catalogue and the data procedures: the definition path, the binding of the
// request to a procedure's inputs and the connection a procedure runs on.
#include "platform/core/error.h"
#include "platform/core/paths.h"
#include "report_viewer_support.h"
#include "reports/report_loading.h"
#include "support/error_of.h"
#include "support/scoped_locale.h"

using namespace qo;
using namespace qo::reports;

namespace {

class ReportLoading : public test::ReportCatalogueFixture {};

} // namespace

// Each row gives a flag, a stored path and the path expected back. A zero or false flag yields an
// empty path whatever is stored, while -1, 1 and true let it through. The token counts only as the
// exact leading text, and backslashes become slashes even where no token was replaced.
TEST_F(ReportLoading, DefinitionPathReplacesOnlyALeadingAppPathToken) {
    const QString home = platform::paths::programFolder();
    const struct {
        QVariant flag;
        QVariant path;
        QString expected;
    } cases[] = {
        {1, QStringLiteral("$App.Path$\\System\\ReportDefinition\\QO_Reports.xml"),
         home + QStringLiteral("/System/ReportDefinition/QO_Reports.xml")},
        {-1, QStringLiteral("$App.Path$/x.xml"), home + QStringLiteral("/x.xml")},
        {true, QStringLiteral("$App.Path$/x.xml"), home + QStringLiteral("/x.xml")}, // a yes/no column
        {false, QStringLiteral("$App.Path$/x.xml"), QString()},
        {1, QStringLiteral("$Other$\\QO_Reports.xml"), QStringLiteral("$Other$/QO_Reports.xml")},
        {1, QStringLiteral("$app.path$\\a.xml"), QStringLiteral("$app.path$/a.xml")}, // the token is exact
        {1, QStringLiteral("/srv/rapoarte/QO_Reports.xml"), QStringLiteral("/srv/rapoarte/QO_Reports.xml")},
        {1, QStringLiteral("x$App.Path$y"), QStringLiteral("x$App.Path$y")},
        {1, QStringLiteral("$App.Path"), QStringLiteral("$App.Path")}, // no closing "$"
        {0, QStringLiteral("$App.Path$\\a.xml"), QString()},           // no file named
        {1, QVariant(), QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Definition_Path(c.flag, c.path), c.expected) << c.path.toString().toStdString();
}

// The procedure declares three inputs and the request holds three values, so the count alone
// decides how many are bound. With 2 the third input arrives as null, with 0 all three do, and
// with 3 the request passes unchanged.
TEST_F(ReportLoading, ProcedureBindsAsManyElementsAsItsCountSays) {
    addDataProcedure(QStringLiteral("Rap_Trei"), 3, [] { return rows({QStringLiteral("A")}, {{1}}); });
    const QVariantList request{QStringLiteral("FE-7/A"), QDate(2021, 11, 2), QStringLiteral("x")};

    ASSERT_NE(Run_Report_Procedure(0, QStringLiteral("Rap_Trei"), 2, request), nullptr);
    Run_Report_Procedure(1, QStringLiteral("Rap_Trei"), 0, request);
    // The connection number is given as text here, which must be accepted like the integer.
    Run_Report_Procedure(QStringLiteral("0"), QStringLiteral("Rap_Trei"), 3, request);

    const auto calls = spy().callsOf(QStringLiteral("Rap_Trei"));
    ASSERT_EQ(calls.size(), 3);
    // Inputs as given (index 0 the return value), and the database each ran on.
    EXPECT_EQ(calls.at(0).inputs.mid(1),
              (QVariantList{QStringLiteral("FE-7/A"), QDate(2021, 11, 2), QVariant()}));
    // Output 0 is the return value, which the fixture's procedure body sets to the kind of
    // database it found itself on. Connection 0 must therefore lead to the company database and 1
    // to the common one.
    EXPECT_EQ(calls.at(0).outputs.value(0), QStringLiteral("company"));
    EXPECT_EQ(calls.at(1).inputs.mid(1), (QVariantList{QVariant(), QVariant(), QVariant()}));
    EXPECT_EQ(calls.at(1).outputs.value(0), QStringLiteral("common"));
    EXPECT_EQ(calls.at(2).inputs.mid(1), request);
}

// Five exceeds both the request and the procedure. Two fits the four-element request but not a
// procedure with one input, so it separates the second limit from the first. A null count and a
// count that is no number have errors of their own.
TEST_F(ReportLoading, ACountBeyondTheRequestOrTheProcedureRaisesBeforeItRuns) {
    addDataProcedure(QStringLiteral("Rap_Patru"), 4, [] { return rows({QStringLiteral("A")}, {}); });
    const QVariantList four{1, 2, 3, 4};
    EXPECT_EQ(test::errorOf([&] { Run_Report_Procedure(0, QStringLiteral("Rap_Patru"), 5, four); }), 9);
    addDataProcedure(QStringLiteral("Rap_Unu"), 1, [] { return rows({QStringLiteral("A")}, {}); });
    EXPECT_EQ(test::errorOf([&] { Run_Report_Procedure(0, QStringLiteral("Rap_Unu"), 2, four); }),
              err::UnknownField);
    EXPECT_EQ(test::errorOf([&] { Run_Report_Procedure(0, QStringLiteral("Rap_Patru"), QVariant(), four); }),
              err::InvalidNull);
    EXPECT_EQ(test::errorOf(
                  [&] { Run_Report_Procedure(0, QStringLiteral("Rap_Patru"), QStringLiteral("doi"), four); }),
              err::TypeMismatch);
    // The spy must be empty after all four attempts: the count is checked before the call, so no
    // body ran with half its inputs bound.
    EXPECT_TRUE(spy().calls().isEmpty());
}

TEST_F(ReportLoading, HeaderTextsAndTheRenderingTime) {
    // Must come before the QLocale built further down, because a default-constructed QLocale takes
    // the default locale in force at that moment.
    test::ScopedDefaultLocale ro(QLocale(QLocale::Romanian, QLocale::Romania));
    core::SharedState s;
    s.Company_Name = QStringLiteral("Firma SRL");
    s.Company_Address = QStringLiteral("Str. Lunga 1");
    s.Company_Town = QStringLiteral("Brasov");
    s.Company_Postcode = QStringLiteral("500001");
    s.Company_Fiscal_Code = QStringLiteral("RO123");
    s.Company_Trade_Register_No = QStringLiteral("J08/1/2000");
    s.Company_Phone = QStringLiteral("0268");
    EXPECT_EQ(Company_Block(s),
              QStringLiteral("Firma SRL\r\nAdresa: Str. Lunga 1\r\nBrasov - 500001\r\nCod TVA: "
                             "RO123\r\nNr.Reg.Com: J08/1/2000\r\nTelefon: 0268"));

    const QLocale locale;
    // At most two decimals are kept and the digits around the separator are optional: 0.254 gives
    // ",25" without a leading zero, and 2.0 gives "2," with the separator still there.
    EXPECT_EQ(Elapsed_Text(QStringLiteral("Raport generat in: "), 0.254, locale),
              QStringLiteral("Raport generat in: ,25 secunde"));
    EXPECT_EQ(Elapsed_Text(QStringLiteral("PDF - Raport generat in: "), 2.0, locale),
              QStringLiteral("PDF - Raport generat in: 2, secunde"));

    // Two rows, so that the expected caption shows the first one is used. The two cases after it,
    // a missing date column and a recordset without rows, must raise instead of giving a partial
    // caption.
    const auto invoice =
        rows({QStringLiteral("Document_Numar"), QStringLiteral("Document_Data")},
             {{QStringLiteral("FE-7/A"), QDate(2021, 11, 2)}, {QStringLiteral("FE-8"), QDate(2021, 11, 3)}});
    EXPECT_EQ(Document_Caption_Part(*invoice, locale), QStringLiteral(" : FE-7/A / 02.11.2021"));
    const auto withoutDate = rows({QStringLiteral("Document_Numar")}, {{QStringLiteral("FE-7/A")}});
    EXPECT_THROW(Document_Caption_Part(*withoutDate, locale), Error);
    const auto empty = rows({QStringLiteral("Document_Numar"), QStringLiteral("Document_Data")}, {});
    EXPECT_THROW(Document_Caption_Part(*empty, locale), Error);
}

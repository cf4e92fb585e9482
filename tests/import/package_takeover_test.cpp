// The take-over of a whole package: headers and lines from two row sets, completed from fixed values,
// the defaults group and the articles, in one transaction with a savepoint per statement.
#include "support/db_fixture.h"

#include "import/packages/package_takeover.h"
#include "platform/db/command.h"
#include "platform/db/procedures.h"
#include "platform/db/recordset.h"
#include "server/export_procedures.h"
#include "server/package_procedures.h"
#include "server/purchase_procedures.h"

using namespace qo;
using namespace qo::import::packages;
using platform::db::Connection;
using platform::db::Recordset;

namespace {

// Two known articles in a company, and a separate in-memory database that plays the package. Tests
// build the header and line sets with rows, run PackageTakeOver on them and read the result
// through company_. Because the package lives on another connection, a rollback in the company
// leaves its rows untouched and the same sets can be rewound and taken over again.
class PackageTakeOverTest : public test::DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        createDatabases();
        company_ = open(QLatin1String(Company));
        procedures_ = std::make_shared<platform::db::ProcedureRegistry>();
        // One registry holds the purchase, export and package procedures, since the tests take
        // over to both destinations through the same fixture.
        server::registerPurchaseProcedures(*procedures_);
        server::registerExportProcedures(*procedures_);
        server::registerPackageProcedures(*procedures_);
        company_.setProcedures(procedures_);
        // The weight of 2 is what the net masses are computed from: a line of 10 pieces of A1
        // weighs 20.
        company_.execute(
            QStringLiteral("INSERT INTO MA (Cod_MA_PF, Denumire_RO, UM, Cod_Vamal, Greutate_Neta) "
                           "VALUES ('A1', 'Articol unu', 'KG', '84713000', 2)"));
        // A2 has neither customs code nor weight, for the case where the known article cannot
        // supply them.
        company_.execute(
            QStringLiteral("INSERT INTO MA (Cod_MA_PF, Denumire_RO, UM) VALUES ('A2', 'Fara cod', 'L')"));
        source_.openInMemory();
    }

    // Rows of the package as a reader gives them: every value as the file's text, Null for an empty field.
    std::shared_ptr<Recordset> rows(const QString& name, const QStringList& columns,
                                    const QList<QVariantList>& data) {
        // Table and column names are joined into the statement, so they must be plain identifiers.
        // A name can be used once per test, because source_ keeps its tables until the test ends.
        source_.execute(QStringLiteral("CREATE TABLE ") + name + QStringLiteral(" (") +
                        columns.join(QStringLiteral(", ")) + QStringLiteral(")"));
        // One mark per column, so each data row must give as many values as there are columns,
        // with a null QVariant for an empty field. An empty data list still makes a set that has
        // its columns but no rows.
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i)
            marks << QStringLiteral("?");
        for (const QVariantList& row : data)
            source_.execute(QStringLiteral("INSERT INTO ") + name + QStringLiteral(" VALUES (") +
                                marks.join(QStringLiteral(", ")) + QStringLiteral(")"),
                            row);
        return source_.query(QStringLiteral("SELECT * FROM ") + name);
    }

    // Returns the first value of the result as it is, so callers can test it for Null before
    // converting it.
    QVariant value(const QString& sql, const QVariantList& params = {}) {
        return company_.scalar(sql, params);
    }
    int count(const QString& table) { return value(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt(); }

    Connection company_;
    Connection source_;
    // Kept by the fixture so that a test can give the same procedures to a second session or watch
    // the calls made through them.
    std::shared_ptr<platform::db::ProcedureRegistry> procedures_;
};

// The tail of an error entry in the log. Counting it counts the entries, whatever their number and
// text.
const QString Entry = QStringLiteral(" >>>>>>>>>>>> EROARE <<<<<<<<<<<<");

TEST(PackageProgress, RoundsHalfToEvenAndNamesThePhase) {
    // With 8 rows the odd steps fall on halves: 12.5 gives 12, 37.5 gives 38, 62.5 gives 62 and
    // 87.5 gives 88. With 3 rows the shares 33.3 and 66.7 round to the nearest.
    const QList<QPair<int, QList<int>>> cases = {{3, {33, 67, 100}}, {8, {12, 25, 38, 50, 62, 75, 88, 100}}};
    for (const auto& [total, expected] : cases)
        for (int done = 1; done <= total; ++done)
            EXPECT_EQ(progressText(QStringLiteral("ANTET . . . . . "), done, total),
                      QStringLiteral("ANTET . . . . . %1 % ").arg(expected[done - 1]))
                << total << " rows, row " << done;
    // An entry is the number, two spaces, the text and the tail, which brings its own leading
    // space.
    EXPECT_EQ(errorEntry(11, QStringLiteral("Division by zero")),
              QStringLiteral("11  Division by zero") + Entry);
}

TEST_F(PackageTakeOverTest, PurchaseHeadersAndLinesAreCompleted) {
    // F1 names a country but no VAT number, F2 a VAT number but no country, so the checks below
    // can tell which of the two decides the country.
    auto headers =
        rows(QStringLiteral("h"),
             {QStringLiteral("Document_Numar"), QStringLiteral("Document_Data"),
              QStringLiteral("VAT_No_Vanzator"), QStringLiteral("Tara_Furnizor")},
             {{QStringLiteral("F1"), QStringLiteral("2026-03-02"), QVariant(), QStringLiteral("IT")},
              {QStringLiteral("F2"), QStringLiteral("2026-03-03"), QStringLiteral("ATU123"), QVariant()}});
    const QStringList lineColumns = {QStringLiteral("Document_Numar"),
                                     QStringLiteral("Document_Data"),
                                     QStringLiteral("Document_Pozitia"),
                                     QStringLiteral("Cod_MA_PF"),
                                     QStringLiteral("Denumire"),
                                     QStringLiteral("Cod_Vamal"),
                                     QStringLiteral("UM"),
                                     QStringLiteral("Cantitate"),
                                     QStringLiteral("Valoare_Valuta")};
    // The four rows each take another path: a known article with a customs code that starts with
    // four zeros, a new article, the same article in small letters with a blank name and quantity
    // 0, and a known article whose own customs code is empty.
    auto lines = rows(QStringLiteral("l"), lineColumns,
                      {{"F1", "2026-03-02", "1", "A1", QVariant(), "00001234", QVariant(), "10", "30"},
                       {"F1", "2026-03-02", "2", "NOU", "Piesa noua", QVariant(), "M", "3", QVariant()},
                       {"F2", "2026-03-03", "1", "nou", " ", "39269097", QVariant(), "0", "5"},
                       {"F2", "2026-03-03", "2", "A2", "Alt nume", "0000", QVariant(), "4", "8"}});
    QStringList progress;
    PackageTakeOver takeOver(company_, Destination::Purchase, PackageDefaults{});
    // Set before run, since the texts are reported while the rows are being taken.
    takeOver.setProgress([&](const QString& text) { progress << text; });
    const TakeOverResult result = takeOver.run(*headers, *lines);

    EXPECT_TRUE(result.stored);
    // Headers and lines are counted apart: two headers advance by 50, four lines by 25.
    EXPECT_EQ(progress,
              QStringList(
                  {QStringLiteral("ANTET . . . . . 50 % "), QStringLiteral("ANTET . . . . . 100 % "),
                   QStringLiteral("CONTINUT . . . . . 25 % "), QStringLiteral("CONTINUT . . . . . 50 % "),
                   QStringLiteral("CONTINUT . . . . . 75 % "), QStringLiteral("CONTINUT . . . . . 100 % ")}));

    // Header with only its key: every default, the countries from the VAT prefix (DE without one).
    auto h = company_.query(
        QStringLiteral("SELECT Document_Intern_Data, Cod_Furnizor, Proprietate, Tara_Furnizor, "
                       "Tara_Expeditie, Val_1, Val_2, Val_3, Factura_TVA, Proc_TVA, Moneda, "
                       "Curs_Schimb, Mod_Transport, Incoterms_COD, Tip_Operatiune, "
                       "Tip_Tranzactie, Op_Triunghiulara, Tip_Document FROM Intrari_Antet "
                       "ORDER BY Document_Numar"));
    ASSERT_EQ(h->recordCount(), 2);
    // The file gives no internal date, so it takes the document's date.
    EXPECT_EQ(h->value(0).toDate(), QDate(2026, 3, 2));
    EXPECT_EQ(h->value(1).toString(), QStringLiteral("FURNIZOR"));
    EXPECT_EQ(h->value(2).toInt(), 1);
    EXPECT_EQ(h->value(3).toString(), QStringLiteral("DE")); // the file's IT is overwritten
    EXPECT_EQ(h->value(4).toString(), QStringLiteral("DE"));
    // The three Val_ amounts, Factura_TVA and Op_Triunghiulara default to 0. The index is printed
    // on failure because the loop hides which column was wrong.
    for (int c : {5, 6, 7, 8, 16})
        EXPECT_EQ(h->value(c).toDouble(), 0.0) << c;
    EXPECT_EQ(h->value(9).toDouble(), 19.0);
    EXPECT_EQ(h->value(10).toString(), QStringLiteral("RON"));
    EXPECT_EQ(h->value(11).toDouble(), 1.0);
    EXPECT_EQ(h->value(12).toString(), QStringLiteral("3"));
    EXPECT_EQ(h->value(13).toString(), QStringLiteral("CIP"));
    EXPECT_EQ(h->value(14).toString(), QStringLiteral("UE"));
    EXPECT_EQ(h->value(15).toString(), QStringLiteral("1.1"));
    EXPECT_EQ(h->value(17).toString(), QStringLiteral("FACT"));
    h->moveNext();
    // AT is the prefix of ATU123.
    EXPECT_EQ(h->value(3).toString(), QStringLiteral("AT"));

    // Sorted by document and position, which is also the order of the rows in the package, so each
    // moveNext goes to the next input row.
    auto l =
        company_.query(QStringLiteral("SELECT Cod_MA_PF, Denumire, Cod_Vamal, UM, Net, PretUnitar_Valuta, "
                                      "Net_Unitar, Tara_Origine, Preluat, Cod_Furnizor FROM Intrari_Continut "
                                      "ORDER BY Document_Numar, Document_Pozitia"));
    ASSERT_EQ(l->recordCount(), 4);
    // Known article: name, customs code over the placeholder, unit, net mass from its weight.
    EXPECT_EQ(l->value(1).toString(), QStringLiteral("Articol unu"));
    EXPECT_EQ(l->value(2).toString(), QStringLiteral("84713000"));
    EXPECT_EQ(l->value(3).toString(), QStringLiteral("KG"));
    // Weight 2 times quantity 10.
    EXPECT_EQ(l->value(4).toDouble(), 20.0);
    // Value 30 over quantity 10; the unit mass below is the net 20 over the same 10.
    EXPECT_EQ(l->value(5).toDouble(), 3.0);
    EXPECT_EQ(l->value(6).toDouble(), 2.0);
    EXPECT_EQ(l->value(7).toString(), QStringLiteral("DE"));
    EXPECT_EQ(l->value(8).toString(), QStringLiteral("PRELUAT"));
    // The line carries the supplier code that its header got by default, as the package names
    // none.
    EXPECT_EQ(l->value(9).toString(), QStringLiteral("FURNIZOR"));
    l->moveNext();
    // New article: created from the line, the line keeps its own values, customs code from the defaults.
    EXPECT_EQ(l->value(2).toString(), QStringLiteral("00000000"));
    // The new article has no weight, so the net mass is 0, and without a value there is no unit
    // price to compute.
    EXPECT_EQ(l->value(4).toDouble(), 0.0);
    EXPECT_TRUE(l->isNull(5));
    l->moveNext();
    // The same code in other letters finds the new article; quantity 0 stores the line with entries.
    EXPECT_EQ(l->value(1).toString(), QStringLiteral("Piesa noua"));
    EXPECT_EQ(l->value(3).toString(), QStringLiteral("M"));
    EXPECT_EQ(l->value(2).toString(), QStringLiteral("39269097"));
    l->moveNext();
    // Known article without a customs code: the placeholder becomes XXXXXXXX.
    EXPECT_EQ(l->value(2).toString(), QStringLiteral("XXXXXXXX"));
    // A name in the file wins over the article's own, which is Fara cod.
    EXPECT_EQ(l->value(1).toString(), QStringLiteral("Alt nume"));

    // The line's name fills both language columns. Joining with || gives Null as soon as one part
    // is Null, so the comparison also proves that all four are filled.
    EXPECT_EQ(
        value(QStringLiteral("SELECT Denumire_RO || '|' || Denumire_EN || '|' || UM || '|' || Cod_Vamal "
                             "FROM MA_PF WHERE Cod_MA_PF = 'NOU'"))
            .toString(),
        QStringLiteral("Piesa noua|Piesa noua|M|00000000"));
    // The two articles of the fixture and NOU; the row with nou added no second one.
    EXPECT_EQ(count(QStringLiteral("MA")), 3);

    // Quantity 0: the three quotients fail (Net is 0 after its default), each with its entry.
    EXPECT_EQ(result.log.count(QStringLiteral("11  Division by zero") + Entry), 3)
        << result.log.toStdString();
    EXPECT_TRUE(
        result.log.startsWith(QStringLiteral(" **************** PRELUARE ANTET ********************")));
    EXPECT_TRUE(result.log.contains(QStringLiteral("\r\n * * * * * ANTET - INREGISTRARI PRELUATE: 2\r\n")));
    EXPECT_TRUE(result.log.contains(QStringLiteral("\r\n * * * * * CONTINUT - INREGISTRARI PRELUATE: 4")));
}

TEST_F(PackageTakeOverTest, ExistingDocumentIsRefusedAloneAndCounted) {
    // The stored F2 has the supplier FURNIZOR, the code a header without supplier gets by default,
    // so the package's F2 collides with it once it is completed.
    company_.execute(
        QStringLiteral("INSERT INTO Intrari_Antet (Document_Numar, Document_Data, Document_Intern_Data, "
                       "Cod_Furnizor) VALUES ('F2', ?, ?, 'FURNIZOR')"),
        {QDate(2026, 3, 3), QDate(2026, 3, 3)});
    auto headers =
        rows(QStringLiteral("h"), {QStringLiteral("Document_Numar"), QStringLiteral("Document_Data")},
             {{"F1", "2026-03-02"}, {"F2", "2026-03-03"}, {"F3", "2026-03-04"}});
    // Nu_Exista stands for a file column that the lines table does not have.
    auto lines =
        rows(QStringLiteral("l"),
             {QStringLiteral("Document_Numar"), QStringLiteral("Document_Data"),
              QStringLiteral("Document_Pozitia"), QStringLiteral("Cod_MA_PF"), QStringLiteral("Nu_Exista")},
             {{"F1", "2026-03-02", "1", "A1", "x"}, {"F3", "2026-03-04", "1", "A1", "y"}});
    const TakeOverResult result =
        PackageTakeOver(company_, Destination::Purchase, PackageDefaults{}).run(*headers, *lines);
    // A refused row does not fail the package: the other rows are committed and the run still
    // counts as stored.
    EXPECT_TRUE(result.stored);
    // Counts the headers read, so the refused F2 is included.
    EXPECT_EQ(result.headerRows, 3);
    // The F2 from before and the new F1 and F3.
    EXPECT_EQ(count(QStringLiteral("Intrari_Antet")), 3);
    EXPECT_EQ(count(QStringLiteral("Intrari_Continut")), 2); // a column the table lacks only logs
    // Logged once for each of the two lines.
    EXPECT_EQ(result.log.count(QStringLiteral("3265  ")), 2);
    EXPECT_TRUE(result.log.contains(QStringLiteral("\r\n * * * * * ANTET - INREGISTRARI PRELUATE: 3")));
    // The refusal is glued to the banner: no line break before the first entry.
    EXPECT_TRUE(
        result.log.startsWith(QStringLiteral(" **************** PRELUARE ANTET ********************") +
                              QString::number(err::ConstraintRefused)));

    // Taken over again: every row refused, nothing changed.
    headers->moveFirst();
    lines->moveFirst();
    const TakeOverResult again =
        PackageTakeOver(company_, Destination::Purchase, PackageDefaults{}).run(*headers, *lines);
    EXPECT_TRUE(again.stored);
    // Three headers and two lines, each refused by its existing key.
    EXPECT_EQ(again.log.count(QString::number(err::ConstraintRefused)), 5);
    EXPECT_EQ(count(QStringLiteral("Intrari_Antet")), 3);
}

TEST_F(PackageTakeOverTest, ForeignCurrencyWithoutRateKeepsNullRateAndNamesTheDocument) {
    // F1 has a foreign currency and no rate; F2 has no currency and falls back to the default one.
    auto headers =
        rows(QStringLiteral("h"),
             {QStringLiteral("Document_Numar"), QStringLiteral("Document_Data"), QStringLiteral("Moneda")},
             {{"F1", "2026-03-02", "EUR"}, {"F2", "2026-03-02", QVariant()}});
    // No lines at all, so the log can only speak of headers, and the single entry counted below
    // belongs to F1.
    auto lines = rows(QStringLiteral("l"), {QStringLiteral("Document_Numar")}, {});
    const TakeOverResult result =
        PackageTakeOver(company_, Destination::Purchase, PackageDefaults{}).run(*headers, *lines);
    // The rate stays Null instead of the 1 that the default currency gets, so a missing rate
    // cannot pass for a real one.
    EXPECT_TRUE(
        value(QStringLiteral("SELECT Curs_Schimb FROM Intrari_Antet WHERE Document_Numar = 'F1'")).isNull());
    EXPECT_EQ(
        value(QStringLiteral("SELECT Curs_Schimb FROM Intrari_Antet WHERE Document_Numar = 'F2'")).toDouble(),
        1.0);
    EXPECT_EQ(result.log.count(Entry), 1);
    EXPECT_TRUE(result.log.contains(QStringLiteral("F1"))) << result.log.toStdString();
}

TEST_F(PackageTakeOverTest, RefusedValuesAreEntriesAndTheRowKeepsTheDefault) {
    auto headers =
        rows(QStringLiteral("h"), {QStringLiteral("Document_Numar"), QStringLiteral("Document_Data")},
             {{"F1", "2026-03-02"}});
    // The quantity is no number and the customs code has twelve characters; the refusal of one
    // value must not cost the line its other values.
    auto lines =
        rows(QStringLiteral("l"),
             {QStringLiteral("Document_Numar"), QStringLiteral("Document_Data"),
              QStringLiteral("Document_Pozitia"), QStringLiteral("Cod_MA_PF"), QStringLiteral("Cantitate"),
              QStringLiteral("Cod_Vamal"), QStringLiteral("DV_Data_Nu")},
             {{"F1", "2026-03-02", "1", "A1", "abc", "123456789012", "x"}});
    const TakeOverResult result =
        PackageTakeOver(company_, Destination::Purchase, PackageDefaults{}).run(*headers, *lines);
    EXPECT_TRUE(result.stored);
    EXPECT_EQ(count(QStringLiteral("Intrari_Continut")), 1);
    // The article has no quantity to offer, so the refused one stays Null, unlike the customs code
    // below.
    EXPECT_TRUE(value(QStringLiteral("SELECT Cantitate FROM Intrari_Continut")).isNull());
    // The refused customs code is replaced from the known article.
    EXPECT_EQ(value(QStringLiteral("SELECT Cod_Vamal FROM Intrari_Continut")).toString(),
              QStringLiteral("84713000"));
    // The two spaces belong to the form of an entry, so the same digits elsewhere in the log are
    // not counted.
    EXPECT_GE(result.log.count(QString::number(err::FieldValue) + QStringLiteral("  ")), 2)
        << result.log.toStdString();
}

TEST_F(PackageTakeOverTest, ExportHeaderTakesSellerAndDefaultsAndLinesTheirNetMass) {
    // The file names another seller in all four seller columns, so the checks below can show that
    // each of them is replaced.
    auto headers =
        rows(QStringLiteral("h"),
             {QStringLiteral("Document_Numar"), QStringLiteral("Document_Data"), QStringLiteral("Vanzator"),
              QStringLiteral("Cod_Vanzator"), QStringLiteral("VAT_No_Vanzator"),
              QStringLiteral("Cod_Tara_Vanzator"), QStringLiteral("VAT_No_Destinatar")},
             {{"E1", "2026-03-02", "Altul", "X", "Y", "IT", "ATU99"}});
    // Both lines bring a net mass of 0, which counts as missing: A1 can replace it from its
    // weight, the new article cannot.
    auto lines = rows(
        QStringLiteral("l"),
        {QStringLiteral("Document_Numar"), QStringLiteral("Document_Data"), QStringLiteral("Pozitia"),
         QStringLiteral("Cod_MA_PF"), QStringLiteral("Net"), QStringLiteral("Cantitate"),
         QStringLiteral("Valoare")},
        {{"E1", "2026-03-02", "1", "A1", "0", "10", "25"}, {"E1", "2026-03-02", "2", "NOU", "0", "10", "5"}});
    PackageDefaults defaults;
    // Only this default is changed, so 2.1 in the header shows that the given group is used, while
    // EXW and mode 1 come from the fields left alone.
    defaults.tipTranzactie = QStringLiteral("2.1");
    const TakeOverResult result =
        PackageTakeOver(company_, Destination::Export, defaults,
                        {QStringLiteral("Firma\r\nStrada"), QStringLiteral("RO123")})
            .run(*headers, *lines);
    EXPECT_TRUE(result.stored) << result.log.toStdString();
    auto h = company_.query(
        QStringLiteral("SELECT Vanzator, Cod_Vanzator, VAT_No_Vanzator, Cod_Tara_Vanzator, "
                       "Tip_Tranzactie, Cond_Livrare, Mod_Calcul, Cod_Tara_Destinatar, "
                       "Cod_Tara_Cumparator, Scutit_TVA_3, SeIncaseaza, Cumparator, Curs_Schimb "
                       "FROM Factura_Export_Antet"));
    ASSERT_EQ(h->recordCount(), 1);
    // The line break inside the seller text is stored unchanged.
    EXPECT_EQ(h->value(0).toString(), QStringLiteral("Firma\r\nStrada"));
    EXPECT_EQ(h->value(1).toString(), QStringLiteral("RO123"));
    EXPECT_EQ(h->value(2).toString(), QStringLiteral("RO123"));
    EXPECT_EQ(h->value(3).toString(), QStringLiteral("RO"));
    EXPECT_EQ(h->value(4).toString(), QStringLiteral("2.1"));
    EXPECT_EQ(h->value(5).toString(), QStringLiteral("EXW"));
    EXPECT_EQ(h->value(6).toString(), QStringLiteral("1"));
    // The recipient's country is the prefix of ATU99. The buyer has no VAT number and gets DE.
    EXPECT_EQ(h->value(7).toString(), QStringLiteral("AT"));
    EXPECT_EQ(h->value(8).toString(), QStringLiteral("DE"));
    EXPECT_EQ(h->value(9).toInt(), 1);
    EXPECT_EQ(h->value(10).toInt(), 1);
    EXPECT_EQ(h->value(11).toString(), QStringLiteral("CUMPARATOR"));
    EXPECT_EQ(h->value(12).toDouble(), 1.0);
    auto l = company_.query(QStringLiteral("SELECT Net, Pret_Unitar, Preluat, Tara_Origine, Cod_Vamal FROM "
                                           "Factura_Export_Continut ORDER BY Pozitia"));
    ASSERT_EQ(l->recordCount(), 2);
    // 2 times 10 replaces the 0 of the file.
    EXPECT_EQ(l->value(0).toDouble(), 20.0);
    // Value 25 over quantity 10.
    EXPECT_EQ(l->value(1).toDouble(), 2.5);
    EXPECT_EQ(l->value(2).toString(), QStringLiteral("PRELUAT"));
    EXPECT_EQ(l->value(3).toString(), QStringLiteral("RO"));
    // The package has no customs code column here, so the known article supplies it and the new
    // one below gets the default.
    EXPECT_EQ(l->value(4).toString(), QStringLiteral("84713000"));
    l->moveNext();
    EXPECT_EQ(l->value(0).toDouble(), 0.0);
    EXPECT_EQ(l->value(4).toString(), QStringLiteral("00000000"));
    // Without a name in the package the two language columns get different fixed texts, where the
    // purchase test had the line's name in both.
    EXPECT_EQ(
        value(QStringLiteral("SELECT Denumire_RO || '|' || Denumire_EN FROM MA_PF WHERE Cod_MA_PF = 'NOU'"))
            .toString(),
        QStringLiteral("PRELUAT|PRELUAT_1"));
}

TEST_F(PackageTakeOverTest, ALostConnectionHalfwayLeavesNothingOfThePackage) {
    auto headers =
        rows(QStringLiteral("h"), {QStringLiteral("Document_Numar"), QStringLiteral("Document_Data")},
             {{"F1", "2026-03-02"}, {"F2", "2026-03-03"}});
    auto lines = rows(QStringLiteral("l"),
                      {QStringLiteral("Document_Numar"), QStringLiteral("Document_Data"),
                       QStringLiteral("Document_Pozitia"), QStringLiteral("Cod_MA_PF")},
                      {{"F1", "2026-03-02", "1", "NOU1"},
                       {"F1", "2026-03-02", "2", "NOU2"},
                       {"F2", "2026-03-03", "1", "A1"}});
    // A session of its own, so that closing it leaves company_ open to look at what was stored.
    Connection session = open(QLatin1String(Company));
    session.setProcedures(procedures_);
    PackageTakeOver takeOver(session, Destination::Purchase, PackageDefaults{});
    takeOver.setProgress([&](const QString& text) {
        // With three lines, 67 is reported for the second one (66.7 rounded), so the connection
        // goes when headers, one new article or more and some lines are already written.
        if (text.startsWith(QStringLiteral("CONTINUT . . . . . 67")))
            session.close();
    });
    // The loss is returned as a result with stored false and a note in the log; it does not reach
    // the caller as an exception.
    const TakeOverResult result = takeOver.run(*headers, *lines);
    EXPECT_FALSE(result.stored);
    EXPECT_TRUE(result.log.contains(QStringLiteral("NU A FOST SALVAT"))) << result.log.toStdString();
    EXPECT_EQ(count(QStringLiteral("Intrari_Antet")), 0);
    EXPECT_EQ(count(QStringLiteral("Intrari_Continut")), 0);
    // The new articles belong to the same transaction as the documents, so only A1 and A2 are
    // left.
    EXPECT_EQ(count(QStringLiteral("MA")), 2);

    // Taken over again on a new session: the package is stored whole.
    headers->moveFirst();
    lines->moveFirst();
    const TakeOverResult again =
        PackageTakeOver(company_, Destination::Purchase, PackageDefaults{}).run(*headers, *lines);
    EXPECT_TRUE(again.stored);
    EXPECT_EQ(count(QStringLiteral("Intrari_Antet")), 2);
    EXPECT_EQ(count(QStringLiteral("Intrari_Continut")), 3);
}

TEST_F(PackageTakeOverTest, AKilledTakeOverRollsTheWholePackageBack) {
    auto headers =
        rows(QStringLiteral("h"), {QStringLiteral("Document_Numar"), QStringLiteral("Document_Data")},
             {{"F1", "2026-03-02"}});
    auto lines = rows(QStringLiteral("l"),
                      {QStringLiteral("Document_Numar"), QStringLiteral("Document_Data"),
                       QStringLiteral("Document_Pozitia"), QStringLiteral("Cod_MA_PF")},
                      {{"F1", "2026-03-02", "1", "A1"}, {"F1", "2026-03-02", "2", "NOU"}});
    PackageTakeOver takeOver(company_, Destination::Purchase, PackageDefaults{});
    takeOver.setProgress([&](const QString& text) {
        // With two lines, 50 is reported for the first one, so the header and the first line are
        // in work and the second is still to come.
        if (text.startsWith(QStringLiteral("CONTINUT . . . . . 50")))
            throw std::runtime_error("killed");
    });
    // An exception from the progress callback passes through run to the caller, unlike the lost
    // connection, which ends in a result.
    EXPECT_THROW(takeOver.run(*headers, *lines), std::runtime_error);
    // No transaction may be left open on the connection, or later writes would join the abandoned
    // one.
    EXPECT_EQ(company_.transactionDepth(), 0);
    EXPECT_EQ(count(QStringLiteral("Intrari_Antet")), 0);
    EXPECT_EQ(count(QStringLiteral("Intrari_Continut")), 0);
}

// The closing procedure computes the values of the package's documents, once: a second run changes nothing.
TEST_F(PackageTakeOverTest, TheClosingProcedureCompletesThePackageOnce) {
    // Validat is set, and the line added below is marked PRELUAT like those of a package, so the
    // flag on the header is what keeps this document out of the calculation.
    company_.execute(
        QStringLiteral("INSERT INTO Intrari_Antet (Document_Numar, Document_Data, Document_Intern_Data, "
                       "Cod_Furnizor, Validat) VALUES ('V1', ?, ?, 'FURNIZOR', 1)"),
        {QDate(2026, 3, 1), QDate(2026, 3, 1)});
    company_.execute(
        QStringLiteral("INSERT INTO Intrari_Continut (Document_Numar, Document_Data, Document_Intern_Data, "
                       "Cod_Furnizor, Document_Pozitia, Cantitate, Valoare_Valuta, Preluat) "
                       "VALUES ('V1', ?, ?, 'FURNIZOR', 1, 1, 10, 'PRELUAT')"),
        {QDate(2026, 3, 1), QDate(2026, 3, 1)});
    auto headers =
        rows(QStringLiteral("h"), {QStringLiteral("Document_Numar"), QStringLiteral("Document_Data")},
             {{"F1", "2026-03-02"}});
    auto lines = rows(QStringLiteral("l"),
                      {QStringLiteral("Document_Numar"), QStringLiteral("Document_Data"),
                       QStringLiteral("Document_Pozitia"), QStringLiteral("Cod_MA_PF"),
                       QStringLiteral("Cantitate"), QStringLiteral("Valoare_Valuta")},
                      {{"F1", "2026-03-02", "1", "A1", "2", "50"}});
    const TakeOverResult result =
        PackageTakeOver(company_, Destination::Purchase, PackageDefaults{}).run(*headers, *lines);
    // Every quotient can be formed for this line, so the log must hold no entry at all.
    EXPECT_FALSE(result.log.contains(Entry)) << result.log.toStdString();
    // The package does not bring Valoare_Stat, so a value here can only have been computed during
    // the take-over.
    EXPECT_FALSE(
        value(QStringLiteral("SELECT Valoare_Stat FROM Intrari_Continut WHERE Document_Numar = 'F1'"))
            .isNull());
    // A validated document is never recalculated.
    EXPECT_TRUE(value(QStringLiteral("SELECT Valoare_Stat FROM Intrari_Continut WHERE Document_Numar = 'V1'"))
                    .isNull());

    // The package's lines carry their supplementary unit: a code of the tariff with a unit in its year.
    auto unit =
        company_.query(QStringLiteral("SELECT HS8_COD, UM_SUPL, AN_START FROM HS_8 WHERE UM_SUPL <> '' "
                                      "ORDER BY AN_START DESC, HS8_COD"));
    // An assert and not an expect, because the code, unit and year are read from the first row
    // right after it.
    ASSERT_GT(unit->recordCount(), 0);
    // The document is dated in the start year of the chosen code, so the code is looked up in a
    // year that has it.
    const QString date = QStringLiteral("%1-03-02").arg(unit->value(2).toInt());
    {
        // Named h2 and l2 because h and l already exist in source_ from the first package of this
        // test.
        auto coded =
            rows(QStringLiteral("h2"), {QStringLiteral("Document_Numar"), QStringLiteral("Document_Data")},
                 {{QStringLiteral("F5"), date}});
        auto codedLines = rows(QStringLiteral("l2"),
                               {QStringLiteral("Document_Numar"), QStringLiteral("Document_Data"),
                                QStringLiteral("Document_Pozitia"), QStringLiteral("Cod_MA_PF"),
                                QStringLiteral("Cod_Vamal"), QStringLiteral("Cantitate")},
                               {{QStringLiteral("F5"), date, 1, QStringLiteral("A1"), unit->value(0), 7}});
        PackageTakeOver(company_, Destination::Purchase, PackageDefaults{}).run(*coded, *codedLines);
        auto l = company_.query(QStringLiteral(
            "SELECT UM_Supl, Cantitate_Supl FROM Intrari_Continut WHERE Document_Numar = 'F5'"));
        // Trimmed on both sides so that padding in either table does not decide the comparison.
        EXPECT_EQ(l->value(0).toString().trimmed(), unit->value(1).toString().trimmed());
        // The supplementary quantity equals the line's quantity of 7.
        EXPECT_EQ(l->value(1).toDouble(), 7.0);
    }

    QStringList calls;
    // Set only now, so the calls made by the two take-overs above are not in the list.
    procedures_->setObserver([&](const platform::db::ProcedureCall& call) { calls << call.name; });
    platform::db::Command again(company_, QStringLiteral("HS_Supl_Preluare_Pachet_IN"),
                                platform::db::CommandKind::StoredProcedure);
    again.execute();
    // The list must hold the explicit call and nothing else: with no document left to complete, no
    // further procedure is called.
    EXPECT_EQ(calls, QStringList{QStringLiteral("HS_Supl_Preluare_Pachet_IN")});
}

} // namespace

// The declaration month's server procedures: the existence check and the two take-overs, which group
// the month's declared document lines into declaration lines and replace the month's earlier lines in
// one transaction.
#include "company_fixture.h"
#include "support/error_of.h"

#include "platform/core/values.h"
#include "platform/db/command.h"
#include "platform/db/procedures.h"
#include "platform/db/recordset.h"
#include "platform/db/transaction.h"
#include "platform/numbers/decimal.h"
#include "server/export_procedures.h"
#include "server/intrastat_procedures.h"

#include <QDate>
#include <QElapsedTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace qo;
using namespace qo::platform::db;

namespace {

constexpr const char* FiscalCode = "RO123";

// One export invoice's header columns the take-over reads.
struct Invoice {
    const char* number;
    QDate delivered;
    const char* country = "DE";
    const char* vat = "DE111";
    const char* operation = "UE";
    int cancelled = 0;
    const char* terms = "DAP";
};

// One document line: code, origin, quantity, value in lei (with no unit cost, as an imported line),
// net mass, supplementary unit and quantity, statistical value (nullptr: none).
struct DocLine {
    const char* code;
    const char* lei;
    const char* net = "10";
    const char* origin = "RO";
    const char* unit = nullptr;
    const char* supplementary = nullptr;
    const char* statistical = nullptr;
    const char* name = "Marfa";
};

class IntrastatTakeOver : public qo::test::CompanyFixture {
protected:
    void SetUp() override {
        CompanyFixture::SetUp();
        // The lines are written as given, as by an import with the line trigger silenced.
        company.setFlag(QLatin1String(server::SuppressLineTriggerFlag), true);
    }
    void registerProcedures(ProcedureRegistry& procedures) override {
        server::registerIntrastatProcedures(procedures);
    }

    // A number, or Null for none.
    static QVariant dec(const char* text) {
        if (!text)
            return platform::values::null();
        return QVariant::fromValue(*Decimal::fromString(QString::fromLatin1(text)));
    }

    void addInvoice(const Invoice& inv, const std::vector<DocLine>& lines) {
        company.execute(
            QStringLiteral("INSERT INTO Factura_Export_Antet (Document_Numar, Document_Data, Data_Livrarii, "
                           "Tip_Operatiune, Tip_Tranzactie, Moneda, Curs_Schimb, Cod_Tara_Destinatar, "
                           "VAT_No_Destinatar, Cond_Livrare, Mod_Transport, Anulata) "
                           "VALUES (?, ?, ?, ?, '1.1', 'RON', 1, ?, ?, ?, '3', ?)"),
            {inv.number, inv.delivered.addDays(-1), inv.delivered, inv.operation, inv.country, inv.vat,
             inv.terms, inv.cancelled});
        int position = 0;
        for (const DocLine& l : lines)
            company.execute(
                QStringLiteral("INSERT INTO Factura_Export_Continut (Document_Numar, Document_Data, Pozitia, "
                               "Denumire, Cantitate, Valoare, Cod_Vamal, Tara_Origine, Net, UM_Supl, "
                               "Cantitate_Supl, Valoare_Lei, Valoare_Stat) "
                               "VALUES (?, ?, ?, ?, 2, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {inv.number, inv.delivered.addDays(-1), ++position, l.name, dec(l.lei), l.code, l.origin,
                 dec(l.net), l.unit ? QVariant(l.unit) : platform::values::null(), dec(l.supplementary),
                 dec(l.lei), dec(l.statistical)});
    }

    // A purchase document from a German supplier in euro at 5 lei, its lines valued by unit cost.
    void addPurchase(const char* number, QDate dated, QDate received, const char* vat) {
        company.execute(
            QStringLiteral("INSERT INTO Intrari_Antet (Document_Numar, Document_Data, Document_Intern_Data, "
                           "Cod_Furnizor, Tip_Operatiune, Tip_Tranzactie, Incoterms_COD, Mod_Transport, "
                           "VAT_No_Vanzator, Tara_Furnizor, Tara_Expeditie, Moneda, Curs_Schimb) "
                           "VALUES (?, ?, ?, 'S1', 'UE', '1.1', 'EXW', '3', ?, 'DE', 'DE', 'EUR', 5)"),
            {number, dated, received, vat});
        company.execute(QStringLiteral("INSERT INTO Intrari_Continut (Document_Numar, Document_Data, "
                                       "Document_Intern_Data, Cod_Furnizor, Document_Pozitia, Denumire, "
                                       "Cantitate, PretUnitar_Valuta_Cost, Valoare_Lei, Tara_Origine, Net, "
                                       "Cod_Vamal) VALUES (?, ?, ?, 'S1', 1, 'Cutii', 3, 10.1, 1, 'DE', 2.4, "
                                       "'48191000')"),
                        {number, dated, received});
    }

    void takeOver(const char* flow, const char* year, const char* month) {
        call(QStringLiteral("Intrastat_") + QLatin1String(flow), {flow, FiscalCode, year, month});
    }

    QVariant exists(const char* flow, const QVariant& year, const QVariant& month) {
        return call(QStringLiteral("Intrastat_Verifica_Existenta"),
                    {flow, FiscalCode, year, month, platform::values::null()})
            .value(4);
    }

    // A value as plain number text, texts as they stand ("Null" for Null).
    static QString text(const QVariant& v) {
        if (platform::values::isEmptyOrNull(v))
            return QStringLiteral("Null");
        const auto d = Decimal::fromVariant(v);
        return d && v.typeId() != QMetaType::QString ? d->normalized().toString() : v.toString();
    }

    // The month's lines in position order, the named columns of each joined by "|".
    QStringList lines(const char* flow, const char* columns, const char* month = "3") {
        auto rs =
            company.query(QStringLiteral("SELECT %1 FROM INTRASTAT WHERE TIP = ? AND Cod_Fiscal = ? AND "
                                         "Anul = '2024' AND Luna = ? ORDER BY Pozitia")
                              .arg(QLatin1String(columns)),
                          {flow, FiscalCode, month});
        QStringList out;
        for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
            QStringList row;
            for (int i = 0; i < rs->fieldCount(); ++i)
                row << text(rs->value(i));
            out << row.join(u'|');
        }
        return out;
    }
};

TEST_F(IntrastatTakeOver, DispatchLinesOfOneKindBecomeOneDeclarationLine) {
    addInvoice({"E1", {2024, 3, 5}, "GR", " EL094259216 "},
               {{"48191000", "499.50", "0.1"}, {"48191000", "500.00", "0.2"}});
    addInvoice({"E2", {2024, 3, 6}, "GR", "EL094259216", "RO"}, {{"48191000", "700"}});
    addInvoice({"E3", {2024, 3, 7}, "GR", "EL094259216", "UE", 1}, {{"48191000", "800"}});
    addInvoice({"E4", {2024, 4, 1}, "GR", "EL094259216"}, {{"48191000", "900"}});
    addInvoice({"E5", {2024, 3, 8}, "RO", "RO1"}, {{"48191000", "950"}});
    addInvoice({"E6", {2024, 3, 9}, "US", "US1"}, {{"48191000", "960"}});

    takeOver("O", "2024", "3");

    EXPECT_EQ(lines("O", "TIP, Anul, Luna, Pozitia, Cod_NC, Tara_Orig, Tara_Exp, Tara_Dest, Val_Fiscala, "
                         "Val_Stat, Net, Cantitate, Cod_UMS, Val_UMS, Nat_Tranz, Incoterms, Mod_Transp, "
                         "Probleme, VAT_Tara, VAT_ID"),
              QStringList{"O|2024|3|1|48191000|RO|RO|GR|1000|1000|1|4|Null|Null|1.1|DAP|3|0|EL|094259216"});
    // The description is the tariff's for the code and year.
    EXPECT_NE(lines("O", "Descriere").value(0), QStringLiteral("Marfa"));
    EXPECT_FALSE(lines("O", "Descriere").value(0).isEmpty());
    EXPECT_EQ(text(exists("O", "2024", "3")), QStringLiteral("1"));
}

TEST_F(IntrastatTakeOver, GroupsAreNumberedByCodeOriginAndPartner) {
    // Net masses: 0 stays 0, under 1 kg counts as 1, otherwise rounded; a value of 0 (no rate) stays 0
    // for the verification; the statistical value falls back on the invoiced value.
    addInvoice({"E1", {2024, 3, 1}, "FR", ""},
               {{"94013100", "10.5", "0", "DE", "p/st", "2.5", "20.4"},
                {"48191000", "0", "1.5", "RO", nullptr, "7"},
                {"99999999", "3", "0.999", "RO", nullptr, nullptr, nullptr, "Nume propriu"}});
    // "U12345" to an Austrian partner and "ATU12345" name one partner: one line.
    addInvoice({"E2", {2024, 3, 2}, "AT", "U12345"}, {{"48191000", "1.49", "2.5"}});
    addInvoice({"E3", {2024, 3, 3}, "AT", "ATU12345"}, {{"48191000", "1.5", "-0.4"}});
    addInvoice({"E4", {2024, 3, 4}, "AT", "ATU12345", "UE", 0, "FCA"}, {{"48191000", "4", "4"}});

    takeOver("O", "2024", "3");

    EXPECT_EQ(lines("O", "Pozitia, Cod_NC, Tara_Orig, Tara_Dest, Incoterms, Val_Fiscala, Val_Stat, Net, "
                         "Cod_UMS, Val_UMS, VAT_Tara, VAT_ID"),
              (QStringList{"1|48191000|RO|AT|DAP|3|3|2|Null|Null|AT|U12345",
                           "2|48191000|RO|AT|FCA|4|4|4|Null|Null|AT|U12345",
                           "3|48191000|RO|FR|DAP|0|0|2|Null|Null|QV|999999999999",
                           "4|94013100|DE|FR|DAP|11|20|0|p/st|3|QV|999999999999",
                           "5|99999999|RO|FR|DAP|3|3|1|Null|Null|QV|999999999999"}));
    // A code the tariff does not know keeps the document line's name.
    EXPECT_EQ(lines("O", "Descriere").value(4), QStringLiteral("Nume propriu"));
}

TEST_F(IntrastatTakeOver, SumsRoundFromTheirDecimalForm) {
    // 619.15 + 735.76 + 491.59 is 1846.5 exactly but 1846.4999999999998 in binary floating point; half
    // away from zero, not to even.
    addInvoice({"E1", {2024, 3, 1}}, {{"48191000", "619.15", "619.15"},
                                      {"48191000", "735.76", "735.76"},
                                      {"48191000", "491.59", "491.59"}});
    takeOver("O", "2024", "3");
    EXPECT_EQ(lines("O", "Val_Fiscala, Val_Stat, Net"), QStringList{"1847|1847|1847"});
}

TEST_F(IntrastatTakeOver, ArrivalsFollowTheReceptionDate) {
    // Dated in January, received in February: a February arrival.
    addPurchase("F1", {2024, 1, 30}, {2024, 2, 3}, "DE999");
    addPurchase("F2", {2024, 3, 30}, {2024, 3, 31}, "DE999");

    takeOver("I", "2024", "2");

    // 3 x 10.1 EUR x 5 lei = 151.5 lei: the unit cost counts, not the stored value in lei.
    EXPECT_EQ(lines("I",
                    "Pozitia, Cod_NC, Tara_Orig, Tara_Exp, Tara_Dest, Val_Fiscala, Val_Stat, Net, Incoterms, "
                    "VAT_Tara, VAT_ID",
                    "2"),
              QStringList{"1|48191000|DE|DE|RO|152|152|2|EXW|DE|999"});
    EXPECT_TRUE(lines("O", "Pozitia", "2").isEmpty());
}

TEST_F(IntrastatTakeOver, ATakeOverReplacesOnlyItsOwnMonth) {
    const QString insert =
        QStringLiteral("INSERT INTO INTRASTAT (TIP, Cod_Fiscal, Anul, Luna, Pozitia, Cod_NC) "
                       "VALUES (?, ?, ?, ?, ?, 'VECHI')");
    company.execute(insert, {"O", FiscalCode, "2024", "3", 1});
    company.execute(insert, {"O", FiscalCode, "2024", "3", 7});
    company.execute(insert, {"I", FiscalCode, "2024", "3", 1});
    company.execute(insert, {"O", "RO999", "2024", "3", 1});
    company.execute(insert, {"O", FiscalCode, "2024", "4", 1});
    addInvoice({"E1", {2024, 3, 1}}, {{"48191000", "10"}});

    takeOver("O", "2024", "3");

    EXPECT_EQ(lines("O", "Pozitia, Cod_NC"), QStringList{"1|48191000"});
    EXPECT_EQ(company.scalar(QStringLiteral("SELECT COUNT(*) FROM INTRASTAT WHERE Cod_NC = 'VECHI'")).toInt(),
              3);

    // A month without documents is emptied.
    company.execute(QStringLiteral("DELETE FROM Factura_Export_Antet"));
    takeOver("O", "2024", "3");
    EXPECT_TRUE(lines("O", "Pozitia").isEmpty());
    EXPECT_EQ(text(exists("O", "2024", "3")), QStringLiteral("0"));
}

TEST_F(IntrastatTakeOver, ExistenceIsAlwaysAnswered) {
    company.execute(QStringLiteral("INSERT INTO INTRASTAT (TIP, Cod_Fiscal, Anul, Luna, Pozitia) "
                                   "VALUES ('I', ?, '2024', '5', 1)"),
                    {FiscalCode});
    const struct {
        const char* flow;
        QVariant year, month;
        const char* expected;
    } cases[] = {
        {"I", "2024", "5", "1"}, {"I", "2024", "05", "1"}, {"O", "2024", "5", "0"},
        {"I", "2024", "6", "0"}, {"I", "", "", "0"},       {"I", platform::values::null(), "5", "0"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text(exists(c.flow, c.year, c.month)), QLatin1String(c.expected))
            << c.flow << " " << c.year.toString().toStdString() << " " << c.month.toString().toStdString();
}

TEST_F(IntrastatTakeOver, AFailureAfterTheDeleteLeavesTheMonthAsItWas) {
    company.execute(QStringLiteral("INSERT INTO INTRASTAT (TIP, Cod_Fiscal, Anul, Luna, Pozitia, Cod_NC) "
                                   "VALUES ('O', ?, '2024', '3', 1, 'VECHI')"),
                    {FiscalCode});
    addInvoice({"E1", {2024, 3, 1}}, {{"48191000", "10"}});
    if (onPostgres()) {
        company.execute(QStringLiteral("CREATE FUNCTION intrastat_refuza() RETURNS trigger AS $$ BEGIN "
                                       "RAISE EXCEPTION 'refuzat'; END; $$ LANGUAGE plpgsql"));
        company.execute(
            QStringLiteral("CREATE TRIGGER intrastat_refuza BEFORE INSERT ON INTRASTAT FOR EACH ROW "
                           "EXECUTE FUNCTION intrastat_refuza()"));
    } else {
        company.execute(QStringLiteral("CREATE TRIGGER intrastat_refuza BEFORE INSERT ON INTRASTAT "
                                       "BEGIN SELECT RAISE(ABORT, 'refuzat'); END"));
    }

    EXPECT_NE(qo::test::errorOf([&] { takeOver("O", "2024", "3"); }), 0);
    EXPECT_EQ(lines("O", "Pozitia, Cod_NC"), QStringList{"1|VECHI"});
}

TEST_F(IntrastatTakeOver, AMonthThatIsNoNumberIsRefused) {
    for (const char* month : {"", "13", "martie"})
        EXPECT_NE(qo::test::errorOf([&] { takeOver("O", "2024", month); }), 0) << month;
}

// Another workstation's take-over on a connection of its own, with the command's time-out.
QString takeOverOn(Connection& on, const char* flow, const char* year, const char* month, int timeout = 30) {
    try {
        Command cmd(on, QStringLiteral("Intrastat_") + QLatin1String(flow), CommandKind::StoredProcedure);
        cmd.setTimeout(timeout);
        cmd.refreshParameters();
        const QVariantList inputs{flow, FiscalCode, year, month};
        for (int i = 0; i < inputs.size(); ++i)
            cmd.setValue(i + 1, inputs[i]);
        cmd.execute();
    } catch (const Error& e) {
        return e.description().isEmpty() ? QStringLiteral("error %1").arg(e.number()) : e.description();
    }
    return {};
}

// While one workstation's take-over of a month is still in its transaction, another month or the other
// flow of that month is taken over at once elsewhere; the same month and flow waits (here until the
// statement's time-out).
TEST_F(IntrastatTakeOver, OnlyTheSameMonthAndFlowWaits) {
    if (!onPostgres())
        GTEST_SKIP() << "the embedded engine lets one writer in at a time";
    addInvoice({"E1", {2024, 3, 5}}, {{"48191000", "100"}});
    addInvoice({"E2", {2024, 4, 5}}, {{"48191000", "200"}});
    addPurchase("F1", {2024, 3, 1}, {2024, 3, 2}, "DE999");
    Connection other = open(QLatin1String(Company));
    other.setProcedures(registry);
    other.setFlag(QLatin1String(server::SuppressLineTriggerFlag), true);

    Transaction held(company);
    takeOver("O", "2024", "3");
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(takeOverOn(other, "O", "2024", "4", 3).toStdString(), "");
    EXPECT_EQ(takeOverOn(other, "I", "2024", "3", 3).toStdString(), "");
    EXPECT_EQ(takeOverOn(other, "O", "2023", "3", 3).toStdString(), "");
    EXPECT_LT(clock.elapsed(), 2500) << "a take-over of another month waited";
    const QString same = takeOverOn(other, "O", "2024", "3", 2);
    EXPECT_TRUE(same.contains(QStringLiteral("timeout")))
        << "the same month did not wait: " << same.toStdString();
    held.commit();
    EXPECT_EQ(lines("O", "Val_Fiscala", "3"), QStringList{"100"});
    EXPECT_EQ(lines("O", "Val_Fiscala", "4"), QStringList{"200"});
}

// Two workstations taking over one month at once, again and again: the month holds its lines once.
TEST_F(IntrastatTakeOver, OneMonthTakenOverTwiceAtOnceStaysOneMonth) {
    addInvoice({"E1", {2024, 3, 5}, "DE", "DE1"}, {{"48191000", "100"}});
    addInvoice({"E2", {2024, 3, 6}, "FR", "FR1"}, {{"94013100", "200"}});
    constexpr int Rounds = 5;
    std::atomic<int> ready{0};
    QString failures[2];
    auto run = [&](int i) {
        Connection own = open(QLatin1String(Company));
        own.setProcedures(registry);
        own.setFlag(QLatin1String(server::SuppressLineTriggerFlag), true);
        ++ready;
        while (ready.load() < 2) {
        }
        for (int n = 0; n < Rounds && failures[i].isEmpty(); ++n)
            failures[i] = takeOverOn(own, "O", "2024", "3");
    };
    std::thread a(run, 0), b(run, 1);
    a.join();
    b.join();
    ASSERT_TRUE(failures[0].isEmpty() && failures[1].isEmpty())
        << failures[0].toStdString() << " / " << failures[1].toStdString();
    EXPECT_EQ(lines("O", "Pozitia, Cod_NC, Val_Fiscala"), (QStringList{"1|48191000|100", "2|94013100|200"}));
}

} // namespace

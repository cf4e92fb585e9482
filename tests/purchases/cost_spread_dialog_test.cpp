/*
 * Drives the dialog that spreads an added cost over a document, from the register that opens it to
 * the stored procedure and back. The dialog takes document, date and terms from the register's
 * current row, shows the amount, currency and rate stored for it, and on a click sends the boxes'
 * values to the procedure for purchases or for exports. FakeRegister supplies the row and lets a
 * test change it while the dialog is open. ProcedureSpy records the calls, dialogs() the messages,
 * and the company database shows what was stored.
 */
#include "documents/frm_calculeazavaluta.h"
#include "platform/db/recordset.h"
#include "platform/grid/multi_column_combo.h"
#include "platform/numbers/decimal.h"
#include "redistribution_support.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace qo;
using documents::Frm_CalculeazaValuta;
using platform::db::ProcedureSpy;
using platform::forms::registry;
using test::FakeRegister;

namespace {

class CostSpreadDialog : public test::RedistributionTest {
protected:
    void SetUp() override {
        RedistributionTest::SetUp();
        // Set after the base setup, and expected again as the last value of the procedure calls.
        core::shared().Decimals_Currency = 3;
    }

    FakeRegister* openRegister(const char* name, std::optional<documents::RegisterRow> row) {
        auto* r = registry().load<FakeRegister>(QLatin1String(name));
        // The row is in place before the form is shown, so the register never appears without its
        // document.
        r->row = std::move(row);
        registry().show(r);
        return r;
    }
    // "Calcul CIF" / "Calcul FOB" once the register has passed its checks.
    Frm_CalculeazaValuta* open(FakeRegister* r) {
        documents::openCostSpreadDialog(*r);
        // Looked up by name, so the result is null if the dialog did not open.
        return dialog();
    }
    // Null once the dialog is closed; the tests use this to tell a closed dialog from one that
    // stayed open.
    static Frm_CalculeazaValuta* dialog() {
        return registry().find<Frm_CalculeazaValuta>(QLatin1String(Frm_CalculeazaValuta::Name));
    }
    // The user comes back to the dialog from its register.
    static void reactivate(FakeRegister* r) {
        // The register has to become active first. Activating a dialog that is active already
        // would be no change, and it would have no reason to read the row again.
        registry().activate(r);
        registry().activate(dialog());
    }
    // Takes amount, rate, currency, while boxes returns amount, currency, rate. Numbers are typed
    // with a decimal comma.
    static void type(Frm_CalculeazaValuta* d, const QString& amount, const QString& rate,
                     const QString& currency) {
        d->control<QLineEdit>(QStringLiteral("TxtValoareAdaugat"))->setText(amount);
        d->control<QLineEdit>(QStringLiteral("TxtCursAdaugat"))->setText(rate);
        d->control<platform::grid::MultiColumnCombo>(QStringLiteral("TxtMonedaAdaugat"))->setText(currency);
    }
    static QStringList boxes(Frm_CalculeazaValuta* d) {
        return {d->controlValue(QStringLiteral("TxtValoareAdaugat")).toString(),
                d->controlValue(QStringLiteral("TxtMonedaAdaugat")).toString(),
                d->controlValue(QStringLiteral("TxtCursAdaugat")).toString()};
    }
    // In order: the document number, the document date and the warning about the sign.
    static QStringList labels(Frm_CalculeazaValuta* d) {
        return {d->controlValue(QStringLiteral("Label2")).toString(),
                d->controlValue(QStringLiteral("Label3")).toString(),
                d->controlValue(QStringLiteral("Lbl_Atentionare")).toString()};
    }
    static void click(Frm_CalculeazaValuta* d) {
        for (const char* name : {"CmdCalculeazaIMP", "CmdCalculeazaEXP"}) {
            auto* b = d->control<QPushButton>(QLatin1String(name));
            // isHidden tells whether the button itself was hidden, whatever the state of its
            // parent window. One of the two buttons is shown, depending on the register, and the
            // first one found is pressed.
            if (!b->isHidden()) {
                b->click();
                return;
            }
        }
        FAIL() << "no button shown";
    }
    // Takes a decimal point, not the comma of the boxes. The result is dereferenced unchecked, so
    // the text must be a valid number.
    static Decimal dec(const char* text) { return *Decimal::fromString(QString::fromLatin1(text)); }
};

TEST_F(CostSpreadDialog, CaptionsNameTheDocumentAndTheSignItsTermsWant) {
    struct Case {
        const char* terms;
        const char* warning;
    };
    // FCA and FOB ask for positive sums, DAP for negative ones. The terms are compared with their
    // case: "fca" is not recognised as FCA and gets the warning for negative sums.
    for (const Case& c : {Case{"FCA", "FCA\r\nSumele trebuie sa fie pozitive"},
                          Case{"FOB", "FOB\r\nSumele trebuie sa fie pozitive"},
                          Case{"DAP", "DAP\r\nSumele trebuie sa fie NEGATIVE"},
                          Case{"fca", "fca\r\nSumele trebuie sa fie NEGATIVE"}}) {
        SCOPED_TRACE(c.terms);
        auto* d =
            open(openRegister(PurchaseRegister, purchaseRow(QStringLiteral("A-1"), QLatin1String(c.terms))));
        EXPECT_EQ(labels(d),
                  (QStringList{QStringLiteral("Numar Document : A-1"),
                               QStringLiteral("Data Document : 05.02.2024"), QLatin1String(c.warning)}));
        EXPECT_FALSE(d->control<QPushButton>(QStringLiteral("CmdCalculeazaIMP"))->isHidden());
        EXPECT_TRUE(d->control<QPushButton>(QStringLiteral("CmdCalculeazaEXP"))->isHidden());
        EXPECT_EQ(boxes(d), (QStringList{QString(), QString(), QString()}));
        // The next case needs a new register and a new dialog under the same names.
        registry().discardAll();
    }
}

TEST_F(CostSpreadDialog, BlankBoxesStopAtTheFirstWithItsMessage) {
    struct Case {
        const char *amount, *rate, *currency, *message;
    };
    // With nothing filled in, the message is about the rate, so the rate is checked before the
    // amount. One blank in the amount counts as empty; two blanks do not, as
    // AmountOfTwoBlanksFailsTheCallAndKeepsTheValues shows.
    for (const Case& c : {Case{"", "4,6", "USD", "Valoare  -  Obligatoriu de completat !"},
                          Case{" ", "4,6", "USD", "Valoare  -  Obligatoriu de completat !"},
                          Case{"", "", "", "Curs de schimb  -  Obligatoriu de completat !"},
                          Case{"10", "4,6", "", "Moneda  -  Obligatoriu de completat !"}}) {
        SCOPED_TRACE(c.message);
        auto* d = open(openRegister(PurchaseRegister, purchaseRow(QStringLiteral("A-1"))));
        ProcedureSpy spy(*procedures);
        // Drops what was recorded up to here, so that the lines compared below come from the click
        // alone.
        dialogs().clear();
        type(d, QLatin1String(c.amount), QLatin1String(c.rate), QLatin1String(c.currency));
        click(d);
        EXPECT_EQ(dialogs().lines(), QStringList{QStringLiteral("EROARE | ") + QLatin1String(c.message)});
        EXPECT_EQ(dialogs().records().value(0).icon, platform::dialogs::Icon::Critical);
        // The check stops before the procedure, and the dialog stays open for the missing value.
        EXPECT_TRUE(spy.calls().isEmpty());
        EXPECT_NE(dialog(), nullptr);
        registry().discardAll();
    }
}

TEST_F(CostSpreadDialog, PurchaseCallSendsEightValuesAndReopeningShowsThem) {
    // The document has to be in the database, because the procedure really runs and changes its
    // lines; the spy only listens.
    addDocument(QStringLiteral("A-1"), "DAP");
    auto* r = openRegister(PurchaseRegister, purchaseRow(QStringLiteral("A-1"), QStringLiteral("DAP")));
    auto* d = open(r);
    // Created after the dialog has opened, so the calls it holds are those of the click.
    ProcedureSpy spy(*procedures);
    type(d, QStringLiteral("-250"), QStringLiteral("4,6"), QStringLiteral("USD"));
    click(d);

    ASSERT_EQ(spy.calls().size(), 1);
    const auto& call = spy.calls().first();
    EXPECT_EQ(call.name, QStringLiteral("Intrari_Redistribuie_Transport"));
    // Position 0 comes before the eight values. Positions 1 to 4 identify the document, then
    // follow the amount, the currency, the rate and the number of decimals from SetUp.
    ASSERT_EQ(call.inputs.size(), 9);
    EXPECT_EQ(call.inputs.mid(1, 4),
              (QVariantList{QStringLiteral("A-1"), DocDate, ReceptionDate, QStringLiteral("S1")}));
    // Compared as decimals, so a different scale or variant type makes no difference.
    EXPECT_EQ(Decimal::fromVariant(call.inputs[5]), dec("-250"));
    EXPECT_EQ(call.inputs[6], QStringLiteral("USD"));
    EXPECT_EQ(Decimal::fromVariant(call.inputs[7]), dec("4.6"));
    EXPECT_EQ(call.inputs[8].toInt(), 3);
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(u'\n').toStdString();
    // Success is silent: no message, the dialog closes and the wait cursor is taken back.
    EXPECT_EQ(dialog(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The server added -250 x 4.6 lei to the line's statistical value.
    EXPECT_EQ(Decimal::fromVariant(
                  company().scalar(QStringLiteral("SELECT Valoare_Adaos_Lei FROM Intrari_Continut"))),
              dec("-1150"));

    // A closed form may wait for its deferred deletion until the event loop runs. Sending those
    // events now clears the old dialog before a new one is opened.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    d = open(r);
    // The values come from the database this time, shown with a decimal comma.
    EXPECT_EQ(boxes(d), (QStringList{QStringLiteral("-250"), QStringLiteral("USD"), QStringLiteral("4,6")}));
}

TEST_F(CostSpreadDialog, ExportRegisterReadsItsStoredAmountAndSendsSixValues) {
    // The number contains an apostrophe, doubled in these SQL literals. The dialog has to find and
    // send it as "E'7", which fails if the number is put into a statement unescaped.
    company().execute(
        QStringLiteral("INSERT INTO Factura_Export_Antet (Document_Numar, Document_Data, Moneda, "
                       "Curs_Schimb) VALUES ('E''7', ?, 'EUR', 4.9)"),
        {DocDate});
    company().execute(
        QStringLiteral("INSERT INTO Iesiri_Redistribuie_Total VALUES ('E''7', ?, 12.5, 'EUR', 4.9)"),
        {DocDate});
    auto* d = open(
        openRegister(ExportRegister,
                     documents::RegisterRow{{QStringLiteral("E'7"), DocDate}, false, QStringLiteral("EXW")}));
    EXPECT_TRUE(d->control<QPushButton>(QStringLiteral("CmdCalculeazaIMP"))->isHidden());
    EXPECT_FALSE(d->control<QPushButton>(QStringLiteral("CmdCalculeazaEXP"))->isHidden());
    EXPECT_EQ(labels(d), (QStringList{QStringLiteral("Numar Document : E'7"),
                                      QStringLiteral("Data Document : 05.02.2024"),
                                      QStringLiteral("EXW\r\nSumele trebuie sa fie pozitive")}));
    EXPECT_EQ(boxes(d), (QStringList{QStringLiteral("12,5"), QStringLiteral("EUR"), QStringLiteral("4,9")}));

    ProcedureSpy spy(*procedures);
    // Nothing was typed, so the stored values shown in the boxes are what gets sent.
    click(d);
    ASSERT_EQ(spy.calls().size(), 1);
    const auto& call = spy.calls().first();
    EXPECT_EQ(call.name, QStringLiteral("Iesiri_Redistribuie_Transport"));
    // Position 0 and six values: number, date, amount, currency, rate and decimals.
    ASSERT_EQ(call.inputs.size(), 7);
    EXPECT_EQ(call.inputs.mid(1, 2), (QVariantList{QStringLiteral("E'7"), DocDate}));
    EXPECT_EQ(Decimal::fromVariant(call.inputs[3]), dec("12.5"));
    EXPECT_EQ(call.inputs[4], QStringLiteral("EUR"));
    EXPECT_EQ(Decimal::fromVariant(call.inputs[5]), dec("4.9"));
    EXPECT_EQ(call.inputs[6].toInt(), 3);
}

TEST_F(CostSpreadDialog, FollowsTheRegistersCurrentRowAtActivationAndAtTheClick) {
    addDocument(QStringLiteral("A-1"), "FCA");
    addDocument(QStringLiteral("B-2"), "DAP");
    // Gives B-2 a stored total of 30 EUR at rate 5, while A-1 has none, so the boxes show which
    // document was read.
    company().execute(
        QStringLiteral("INSERT INTO Intrari_Redistribuire_Total VALUES ('B-2', ?, ?, 'S1', 30, 'EUR', 5)"),
        {DocDate, ReceptionDate});
    auto* r = openRegister(PurchaseRegister, purchaseRow(QStringLiteral("A-1")));
    auto* d = open(r);
    EXPECT_EQ(boxes(d), (QStringList{QString(), QString(), QString()}));
    // Coming back on the same row: still nothing stored, nothing shown.
    reactivate(r);
    EXPECT_EQ(boxes(d), (QStringList{QString(), QString(), QString()}));

    // Changing the row does not reach the open dialog by itself; the activation in the next line
    // makes it read again.
    r->row = purchaseRow(QStringLiteral("B-2"), QStringLiteral("DAP"));
    reactivate(r);
    EXPECT_EQ(labels(d), (QStringList{QStringLiteral("Numar Document : B-2"),
                                      QStringLiteral("Data Document : 05.02.2024"),
                                      QStringLiteral("DAP\r\nSumele trebuie sa fie NEGATIVE")}));
    EXPECT_EQ(boxes(d), (QStringList{QStringLiteral("30"), QStringLiteral("EUR"), QStringLiteral("5")}));

    ProcedureSpy spy(*procedures);
    type(d, QStringLiteral("-40"), QStringLiteral("5"), QStringLiteral("EUR"));
    click(d);
    ASSERT_EQ(spy.calls().size(), 1);
    // The dialog was opened on A-1, but the call goes to the row that is current now. The counts
    // below confirm that A-1 got nothing.
    EXPECT_EQ(spy.calls().first().inputs.value(1), QStringLiteral("B-2"));
    EXPECT_EQ(company()
                  .scalar(QStringLiteral(
                      "SELECT COUNT(*) FROM Intrari_Redistribuire_Total WHERE Document_Numar = 'A-1'"))
                  .toInt(),
              0);
    // The new amount replaces the stored 30 and is not added to it, which would give -10.
    EXPECT_EQ(Decimal::fromVariant(company().scalar(QStringLiteral(
                  "SELECT Valoare_Transport FROM Intrari_Redistribuire_Total WHERE Document_Numar = 'B-2'"))),
              dec("-40"));
}

TEST_F(CostSpreadDialog, ValidatedCurrentRowGetsTheRegistersRefusalAndNothingRuns) {
    addDocument(QStringLiteral("A-1"));
    auto* r = openRegister(PurchaseRegister, purchaseRow(QStringLiteral("A-1")));
    auto* d = open(r);
    type(d, QStringLiteral("10"), QStringLiteral("5"), QStringLiteral("EUR"));
    // Validated from the register while the dialog was open.
    r->row = purchaseRow(QStringLiteral("A-1"), QStringLiteral("FCA"), true);
    ProcedureSpy spy(*procedures);
    click(d);
    // The boxes are filled in, so it is the validated state that keeps the procedure from running.
    EXPECT_TRUE(spy.calls().isEmpty());
    ASSERT_EQ(dialogs().records().size(), 1);
    const auto& message = dialogs().records().first();
    EXPECT_EQ(
        message.line(),
        QStringLiteral("MESAJ | Acest document : A-1 / 05.02.2024\r\nEste VALIDAT, nu se poate modifica"));
    EXPECT_EQ(message.icon, platform::dialogs::Icon::Exclamation);
    // The dialog stays open after the refusal.
    EXPECT_NE(dialog(), nullptr);
}

TEST_F(CostSpreadDialog, RegisterClosedOrWithoutDocumentAppliesNothing) {
    addDocument(QStringLiteral("A-1"));
    company().execute(
        QStringLiteral("INSERT INTO Intrari_Redistribuire_Total VALUES ('A-1', ?, ?, 'S1', 30, 'EUR', 5)"),
        {DocDate, ReceptionDate});
    auto* r = openRegister(PurchaseRegister, purchaseRow(QStringLiteral("A-1")));
    auto* d = open(r);
    EXPECT_EQ(boxes(d), (QStringList{QStringLiteral("30"), QStringLiteral("EUR"), QStringLiteral("5")}));
    ProcedureSpy spy(*procedures);

    // No current row: the click does nothing.
    r->row.reset();
    click(d);
    EXPECT_TRUE(spy.calls().isEmpty());

    // The register closed: the dialog names nothing, shows no amount and applies nothing.
    // The user goes back to the register and closes it; the dialog comes up again.
    r->row = purchaseRow(QStringLiteral("A-1"));
    registry().activate(r);
    // The register has to be active when it is unloaded, so that activation passes to the dialog
    // and makes it read its now missing register.
    registry().unload(r);
    ASSERT_EQ(registry().activeForm(), dialog());
    EXPECT_EQ(labels(d), (QStringList{QString(), QString(), QString()}));
    EXPECT_EQ(boxes(d), (QStringList{QString(), QString(), QString()}));
    // Fills the emptied boxes, so that a blank value cannot be the reason why nothing runs.
    type(d, QStringLiteral("10"), QStringLiteral("5"), QStringLiteral("EUR"));
    click(d);
    EXPECT_TRUE(spy.calls().isEmpty());
    // Without its register the dialog does nothing and says nothing; it also stays open.
    EXPECT_TRUE(dialogs().records().isEmpty());
    EXPECT_NE(dialog(), nullptr);
}

TEST_F(CostSpreadDialog, AmountOfTwoBlanksFailsTheCallAndKeepsTheValues) {
    addDocument(QStringLiteral("A-1"));
    auto* d = open(openRegister(PurchaseRegister, purchaseRow(QStringLiteral("A-1"))));
    // Two blanks pass the check for an empty amount, unlike one, so the value gets as far as the
    // call, which then fails.
    type(d, QStringLiteral("  "), QStringLiteral("4,6"), QStringLiteral("USD"));
    click(d);
    ASSERT_EQ(dialogs().records().size(), 1);
    const auto& message = dialogs().records().first();
    EXPECT_TRUE(message.text.startsWith(QStringLiteral("Eroare : -2147217887\r\n")))
        << message.text.toStdString();
    // The error number is followed by a description, so the text has to be longer than its first
    // line.
    EXPECT_GT(message.text.size(), QStringLiteral("Eroare : -2147217887\r\n").size());
    EXPECT_EQ(message.icon, platform::dialogs::Icon::Critical);
    // The wait cursor must be taken back after a failure too, or it would stay over the open
    // dialog.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    ASSERT_NE(dialog(), nullptr);
    // The boxes keep exactly what was typed, both blanks included, so the user can correct it.
    EXPECT_EQ(boxes(d), (QStringList{QStringLiteral("  "), QStringLiteral("USD"), QStringLiteral("4,6")}));
    EXPECT_EQ(company().scalar(QStringLiteral("SELECT COUNT(*) FROM Intrari_Redistribuire_Total")).toInt(),
              0);
}

TEST_F(CostSpreadDialog, CurrencyListComesFromTheCommonDatabase) {
    auto* d = open(openRegister(PurchaseRegister, purchaseRow(QStringLiteral("A-1"))));
    auto* combo = d->control<platform::grid::MultiColumnCombo>(QStringLiteral("TxtMonedaAdaugat"));
    // Stops here without a list, since the next line reads through the pointer.
    ASSERT_NE(combo->list(), nullptr);
    EXPECT_GT(combo->list()->recordCount(), 10);
    // Typing in small letters still finds the row, and column 0 returns the code as it is stored.
    combo->setText(QStringLiteral("usd"));
    EXPECT_EQ(combo->column(0).toString(), QStringLiteral("USD"));
}

} // namespace

/*
 * Drives the net-mass dialog through its own controls and checks what reaches the stored
 * procedure, the lines table and the recorded messages. The fixture loads an opener with fixed key
 * texts, then the dialog, and hands it the opener with the flag that picks the purchase or the
 * export half. A spy created before the click records the call but lets it run, so its effect can
 * be read back with SQL. Whether the form is still in the registry tells a finished run from a
 * stopped one. The last group passes texts straight to the parser, without a form.
 */
#include "documents/frm_redistribuire.h"
#include "documents/redistribution.h"
#include "platform/numbers/decimal.h"
#include "redistribution_support.h"
#include "support/fixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using namespace qo;
using documents::Frm_Redistribuire;
using platform::db::ProcedureSpy;
using platform::forms::registry;

namespace {

class NetMassDialog : public test::RedistributionTest {
protected:
    // The dates are plain texts, and the tests expect them in the call exactly as written here. A
    // test that needs another key changes the field before it calls dialogFor.
    test::FakeEditor* editor(const char* name = PurchaseEditor) {
        auto* e = registry().load<test::FakeEditor>(QLatin1String(name));
        e->number = QStringLiteral("A-1");
        e->date = QStringLiteral("05.02.2024");
        e->reception = QStringLiteral("07.02.2024");
        e->partner = QStringLiteral("S1");
        return e;
    }
    // The dialog loaded for the editor, as the opening function prepares it, without its modal loop.
    Frm_Redistribuire* dialogFor(test::FakeEditor* opener, bool purchase) {
        auto* d = registry().load<Frm_Redistribuire>(QLatin1String(Frm_Redistribuire::Name));
        d->setOpener(opener, purchase);
        return d;
    }
    // Option2 is touched only for byValue, so passing false also tests the choice the dialog opens
    // with. The click comes last because the handler reads the typed total.
    static void run(Frm_Redistribuire* d, const QString& total, bool byValue, const char* button) {
        d->control<QLineEdit>(QStringLiteral("TXT_Greutate"))->setText(total);
        if (byValue)
            d->control<QRadioButton>(QStringLiteral("Option2"))->setChecked(true);
        d->control<QPushButton>(QLatin1String(button))->click();
    }
    static bool loaded() { return registry().find(QLatin1String(Frm_Redistribuire::Name)) != nullptr; }
};

TEST_F(NetMassDialog, PurchaseHalfSendsTheKeyTextsTheFlagAndTheTotalThenCloses) {
    addDocument(QStringLiteral("A-1"));
    auto* d = dialogFor(editor(), true);
    EXPECT_TRUE(d->control<QRadioButton>(QStringLiteral("Option1"))->isChecked());
    EXPECT_FALSE(d->control<QPushButton>(QStringLiteral("CMD_Redistribuie_IN"))->isHidden());
    EXPECT_TRUE(d->control<QPushButton>(QStringLiteral("CMD_Redistribuie_OUT"))->isHidden());
    ProcedureSpy spy(*procedures);

    run(d, QStringLiteral("12,5"), true, "CMD_Redistribuie_IN");

    ASSERT_EQ(spy.calls().size(), 1);
    const auto& call = spy.calls().first();
    EXPECT_EQ(call.name, QStringLiteral("Intrari_Redistribuie_Net"));
    // The closing 0 is the flag for Option2; the export test, which leaves Option1 checked, gets 1
    // in the same role.
    const QVariantList expected{QStringLiteral("A-1"), QStringLiteral("05.02.2024"),
                                QStringLiteral("07.02.2024"), QStringLiteral("S1"), 0};
    // The comparison skips the first input and takes the next five, which leaves the total at
    // index 6.
    EXPECT_EQ(call.inputs.mid(1, 5), expected);
    EXPECT_EQ(Decimal::fromVariant(call.inputs.value(6)), Decimal::fromString(QStringLiteral("12.5")));
    // The server spread it: the one line carries the whole mass.
    EXPECT_EQ(Decimal::fromVariant(company().scalar(QStringLiteral("SELECT Net FROM Intrari_Continut"))),
              Decimal::fromString(QStringLiteral("12.5")));
    EXPECT_FALSE(loaded());
    EXPECT_TRUE(dialogs().records().isEmpty());
}

TEST_F(NetMassDialog, ExportHalfSendsFourValuesByQuantityUnlessTold) {
    company().execute(
        QStringLiteral("INSERT INTO Factura_Export_Antet (Document_Numar, Document_Data) VALUES ('A-1', ?)"),
        {DocDate});
    // The line starts with a Net of 5, so the zero read at the end can only come from the
    // procedure.
    company().execute(
        QStringLiteral("INSERT INTO Factura_Export_Continut (Document_Numar, Document_Data, Pozitia, "
                       "Cantitate, Net) VALUES ('A-1', ?, 1, 2, 5)"),
        {DocDate});
    auto* d = dialogFor(editor(ExportEditor), false);
    EXPECT_TRUE(d->control<QPushButton>(QStringLiteral("CMD_Redistribuie_IN"))->isHidden());
    ProcedureSpy spy(*procedures);

    // Zero is a total like others and is sent, whereas a blank box stops the run.
    run(d, QStringLiteral("0"), false, "CMD_Redistribuie_OUT");

    ASSERT_EQ(spy.calls().size(), 1);
    const auto& call = spy.calls().first();
    EXPECT_EQ(call.name, QStringLiteral("Iesiri_Redistribuie_Net"));
    // After the skipped first input come number, date, flag and total. The reception date and the
    // partner stay out, although the opener has both.
    ASSERT_EQ(call.inputs.size(), 5);
    EXPECT_EQ(call.inputs.mid(1, 3), (QVariantList{QStringLiteral("A-1"), QStringLiteral("05.02.2024"), 1}));
    EXPECT_EQ(Decimal::fromVariant(call.inputs.value(4)), Decimal());
    // The server spread it: the one line of the invoice carries no mass now.
    EXPECT_EQ(
        Decimal::fromVariant(company().scalar(QStringLiteral("SELECT Net FROM Factura_Export_Continut"))),
        Decimal());
    EXPECT_FALSE(loaded());
}

TEST_F(NetMassDialog, BlankOrNonNumericTotalAndBlankKeyStopSilently) {
    struct Case {
        const char* total;
        const char* partner;
    };
    // The first four cases spoil the total and keep a good supplier, the last two do the reverse,
    // so one cause explains a given refusal.
    for (const Case& c : {Case{"", "S1"}, Case{" ", "S1"}, Case{"abc", "S1"}, Case{"1.2.3", "S1"},
                          Case{"12,5", ""}, Case{"12,5", " "}}) {
        SCOPED_TRACE(std::string(c.total) + " / supplier '" + c.partner + "'");
        auto* e = editor();
        e->partner = QLatin1String(c.partner);
        auto* d = dialogFor(e, true);
        ProcedureSpy spy(*procedures);
        run(d, QLatin1String(c.total), false, "CMD_Redistribuie_IN");
        EXPECT_TRUE(spy.calls().isEmpty());
        EXPECT_TRUE(dialogs().records().isEmpty());
        ASSERT_TRUE(loaded());
        // The text must come back untouched, down to the single space of the second case.
        EXPECT_EQ(d->control<QLineEdit>(QStringLiteral("TXT_Greutate"))->text(), QLatin1String(c.total));
        // A stopped dialog stays loaded, so it is removed here to give the next case one of its
        // own.
        registry().unload(d);
    }
}

TEST_F(NetMassDialog, RefusedCallIsReportedAndTheDialogStays) {
    addDocument(QStringLiteral("A-1"));
    auto* d = dialogFor(editor(), true);
    // Minus three parses as a number, so the dialog does make the call, and the refusal comes back
    // as an error to show.
    run(d, QStringLiteral("-3"), false, "CMD_Redistribuie_IN");
    ASSERT_EQ(dialogs().records().size(), 1);
    const auto& message = dialogs().records().first();
    EXPECT_TRUE(message.text.startsWith(QStringLiteral("Eroare : -2147217900\r\n")))
        << message.text.toStdString();
    EXPECT_TRUE(message.text.contains(QStringLiteral("Greutatea totala nu poate fi negativa")));
    EXPECT_TRUE(loaded());
    EXPECT_EQ(company().scalar(QStringLiteral("SELECT Net FROM Intrari_Continut")).toInt(), 0);
}

TEST_F(NetMassDialog, OpeningFunctionRunsModalAndClosingWithoutAClickRunsNothing) {
    auto* e = editor();
    ProcedureSpy spy(*procedures);
    bool sawModal = false;
    // The opening function blocks in its modal loop, so the timer has to be queued first. It fires
    // inside that loop, and unloading the dialog is what lets the call return.
    QTimer::singleShot(0, [&] {
        auto* d = registry().find(QLatin1String(Frm_Redistribuire::Name));
        sawModal = d && d->isVisible() && d->isModal();
        if (d) {
            // Seven is a usable total, so the absence of a call can only be due to the missing
            // click.
            d->findChild<QLineEdit*>(QStringLiteral("TXT_Greutate"))->setText(QStringLiteral("7"));
            registry().unload(d);
        }
    });
    documents::openNetMassDialog(*e, true);
    EXPECT_TRUE(sawModal);
    EXPECT_FALSE(loaded());
    EXPECT_TRUE(spy.calls().isEmpty());
    // A new opening starts afresh.
    QTimer::singleShot(0, [&] {
        auto* d = registry().find(QLatin1String(Frm_Redistribuire::Name));
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->findChild<QLineEdit*>(QStringLiteral("TXT_Greutate"))->text().isEmpty());
        EXPECT_TRUE(d->findChild<QRadioButton*>(QStringLiteral("Option1"))->isChecked());
        registry().unload(d);
    });
    documents::openNetMassDialog(*e, true);
}

} // namespace

namespace {

class NetMassText : public test::Fixture {};

TEST_F(NetMassText, TypedTotalReadsByTheWorkstationsConventions) {
    struct Case {
        const char* text;
        const char* number; // nullptr: not a total
    };
    // Comma is the decimal sign and the dot groups thousands: " 1.234,5 " gives 1234.5, while
    // "12.5" is refused because one digit after a dot is no group. Zero and -3 pass, as the sign
    // is not judged here.
    for (const Case& c : {Case{"12,5", "12.5"}, Case{" 1.234,5 ", "1234.5"}, Case{"-3", "-3"}, Case{"0", "0"},
                          Case{"", nullptr}, Case{" ", nullptr}, Case{"abc", nullptr}, Case{"1.2.3", nullptr},
                          Case{"12.5", nullptr}, Case{"12,5kg", nullptr}}) {
        SCOPED_TRACE(c.text);
        const auto total = documents::Net_Mass_Of(QLatin1String(c.text));
        if (c.number)
            EXPECT_EQ(total, Decimal::fromString(QString::fromLatin1(c.number)));
        else
            EXPECT_FALSE(total.has_value());
    }
}

} // namespace

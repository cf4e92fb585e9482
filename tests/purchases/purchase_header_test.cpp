// The purchase editor's header over one stored document: its look-up lists, the checks run when a
// field is left (supplier, exchange rate, operation kind, sums), its keys and its look.
#include "core/shared_state.h"
#include "platform/binding/binder.h"
#include "platform/db/connection.h"
#include "platform/db/procedures.h"
#include "platform/db/recordset.h"
#include "platform/dialogs/dialog_recorder.h"
#include "platform/forms/control_values.h"
#include "platform/forms/form.h"
#include "platform/forms/form_registry.h"
#include "platform/grid/multi_column_combo.h"
#include "platform/grid/recordset_model.h"
#include "platform/numbers/decimal.h"
#include "platform/ui/colors.h"
#include "purchases/purchase_header.h"
#include "server/purchase_procedures.h"
#include "support/session_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace qo;
using platform::forms::Form;
using platform::forms::registry;
using platform::grid::MultiColumnCombo;

namespace {

// A window holding the header above a stand-in for the lines grid, with one button in the header's
// button area; it records what the header asks of it.
class HeaderWindow : public Form {
public:
    // The two recorders have default initialisers, which run before this body, so the callbacks
    // handed to the header have something to write to as soon as it exists. The area's height is
    // read only after the header has been built into it.
    HeaderWindow() {
        auto* area = new QWidget(this);
        header = new purchases::PurchaseHeader(
            *this, area, {[this](bool domestic) { domesticCalls << domestic; }, [this] { ++sumsCalls; }});
        // A line edit is enough here: the declared order needs a focusable control under this name
        // between the header's two groups of controls.
        auto* grid = new QLineEdit(this);
        grid->setObjectName(QStringLiteral("GridContinut"));
        grid->move(0, area->height());
        auto* save = new QPushButton(QStringLiteral("Retine Modificari"), header->buttonArea());
        save->setObjectName(QStringLiteral("CmdUpdate"));
        // The order is built from objectName(), so the grid and the button must have their names
        // by now. The button sits inside the header's button area, yet comes after the grid in
        // this order, and the header's remaining controls follow it.
        QStringList order;
        for (QWidget* w : header->controlsBeforeGrid())
            order << w->objectName();
        order << QStringLiteral("GridContinut") << QStringLiteral("CmdUpdate");
        for (QWidget* w : header->controlsAfterButtons())
            order << w->objectName();
        declareControls(order);
    }

    purchases::PurchaseHeader* header;
    // One entry for each call, oldest first, so a test can check how often the header reported as
    // well as what it said.
    QList<bool> domesticCalls;
    int sumsCalls = 0;
};

// Tests work the header through its window: type() sends keys, leave() runs the check for leaving
// a control, and the outcome is read on two sides, text() for what is shown and rowValue() for
// what the bound row holds.
class PurchaseHeaderTest : public test::SessionFixture {
protected:
    // The steps build on each other: the session provides the connections, the data must be there
    // before the row is queried, and the header is bound last, to a row that already exists.
    void SetUp() override {
        SessionFixture::SetUp();
        // ADD_FAILURE does not stop the test, so a failure reported through this hook is noted and
        // the remaining checks still run.
        dialogs().setFailureHook([](const QString& f) { ADD_FAILURE() << f.toStdString(); });
        openSession();
        auto& s = core::shared();
        auto procedures = std::make_shared<platform::db::ProcedureRegistry>();
        server::registerPurchaseProcedures(*procedures);
        s.Common_Connection->setProcedures(procedures);

        // S1 is complete, S2 has two different countries and a NULL VAT number, and S3 has one
        // NULL and one empty country, so both kinds of missing country are covered.
        company().execute(QStringLiteral(
            "INSERT INTO Furnizori (Cod_Partener, Nume_Partener, Cod_Tara_Partener, Cod_Tara_Expeditie, "
            "VAT_No) "
            "VALUES ('S1', 'Furnizor Unu', 'DE', 'DE', 'DE111'), ('S2', 'Furnizor Doi', 'IT', 'AT', NULL), "
            "('S3', 'Furnizor Trei', NULL, '', 'X3')"));
        // FR and FR9 differ on purpose from S1's own DE and DE111: a test can then tell whether a
        // value is the document's or was copied from the supplier. No exchange rate is given, so
        // that field starts as NULL.
        company().execute(
            QStringLiteral(
                "INSERT INTO Intrari_Antet (Document_Numar, Document_Data, Document_Intern_Data, "
                "Cod_Furnizor, Tip_Operatiune, Tara_Furnizor, Tara_Expeditie, VAT_No_Vanzator, Moneda) "
                "VALUES ('F1', ?, ?, 'S1', 'UE', 'FR', 'FR', 'FR9', 'GBP')"),
            {QDate(2024, 3, 5), QDate(2024, 3, 10)});
        // The document's reception date, 10 March, lies between these two dates, and the 20 March
        // typed later lies after both, so the two dates lead to different rates.
        common().execute(QStringLiteral("INSERT INTO Rate_Schimb (Moneda, Data_Curs, Curs_Schimb) VALUES "
                                        "('GBP', ?, 5.7), ('GBP', ?, 5.8)"),
                         {QDate(2024, 3, 1), QDate(2024, 3, 15)});
        // This code begins like "RO" when case is ignored, which would expose a comparison by
        // prefix.
        common().execute(
            QStringLiteral("INSERT INTO Tip_Operatiune (Cod_OP, Descriere_OP) VALUES ('ro-x', 'Test')"));

        registry().registerForm<HeaderWindow>(QStringLiteral("Frm_Antet_Test"));
        window = registry().load<HeaderWindow>(QStringLiteral("Frm_Antet_Test"));
        // A fatal failure in SetUp keeps the test body from running, so no test uses a null
        // window.
        ASSERT_NE(window, nullptr);
        // The fixture keeps the same recordset that the header is bound to, which lets tests see
        // typed values in the row before any update().
        headerRow =
            company().query(QStringLiteral("SELECT * FROM Intrari_Antet WHERE Document_Numar = 'F1'"));
        window->header->Bind_Header_Fields(headerRow);
    }

    // Needed only where real keyboard focus matters; the other tests call leave() on a window that
    // was not shown. ASSERT_TRUE ends just this function, not the test that called it.
    void showWindow() {
        registry().show(window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }
    QWidget* control(const char* name) const { return window->findControl(QLatin1String(name)); }
    MultiColumnCombo* combo(const char* name) const {
        return window->control<MultiColumnCombo>(QLatin1String(name));
    }
    // A null value also comes back as an empty string here; use rowValue() where NULL and empty
    // must be told apart.
    QString text(const char* name) const { return window->controlValue(QLatin1String(name)).toString(); }
    // Reads the row in memory, not the database, so it includes edits that have not been saved.
    QVariant rowValue(const char* field) const {
        return headerRow->value(headerRow->fieldIndex(QLatin1String(field)));
    }

    // The user types into a box or a combo, replacing its text.
    void type(const char* name, const QString& typed) {
        // For a combo the keys must go to the line edit inside it, for a plain box to the box
        // itself; editorOf() covers both, and the cast confirms that there is something to type
        // into.
        QWidget* w = control(name);
        auto* edit = qobject_cast<QLineEdit*>(platform::forms::editorOf(w));
        ASSERT_NE(edit, nullptr) << name;
        edit->selectAll();
        // keyClicks with an empty string sends no key at all and the old text would stay, so the
        // selected text is deleted instead.
        if (typed.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            QTest::keyClicks(edit, typed);
    }
    // The focus leaves the control: true when it may.
    bool leave(const char* name) { return window->validate(control(name)); }

    // Reading also clears the recorder, so each check sees only what was said since the previous
    // call. A test that skips this call carries its messages over into the next check.
    QStringList messages() const {
        QStringList out = dialogs().lines();
        dialogs().clear();
        return out;
    }

    HeaderWindow* window = nullptr;
    std::shared_ptr<platform::db::Recordset> headerRow;
};

// When a combo has the focus, Qt reports its inner editor, which is not a declared control; the
// step up to the parent gives the name the tests expect.
QString focusName() {
    QWidget* f = QApplication::focusWidget();
    if (f && qobject_cast<MultiColumnCombo*>(f->parentWidget()))
        f = f->parentWidget();
    return f ? f->objectName() : QStringLiteral("<none>");
}

} // namespace

TEST_F(PurchaseHeaderTest, ChosenSupplierOverwritesCountriesAndVatNumber) {
    // The VAT number appears twice because a NULL in the row shows as an empty box, and the two
    // sides are checked separately.
    struct Case {
        const char* supplier;
        const char* country;
        const char* dispatch;
        const char* vatShown;
        QVariant vatStored;
    };
    // The order matters. The document starts with S1, and a supplier left unchanged copies
    // nothing, so S1 can only be tested after another one was chosen. Its lower case also checks
    // that the code is matched without regard to case and rewritten as S1.
    const Case cases[] = {
        {"S2", "IT", "AT", "", QVariant()},             // no VAT number empties the field
        {"S3", "RO", "RO", "X3", QStringLiteral("X3")}, // empty countries read as domestic
        {"s1", "DE", "DE", "DE111", QStringLiteral("DE111")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.supplier);
        // Values that belong to none of the suppliers go in first, so anything the choice fails to
        // overwrite shows up. The dispatch country needs no such step, as it changes with each
        // case: FR, AT, RO, DE.
        type("Combo_TaraFurnizor", QStringLiteral("BE"));
        type("TXT_VAT_ID", QStringLiteral("typed"));
        type("Combo_Furnizor", QLatin1String(c.supplier));
        EXPECT_TRUE(leave("Combo_Furnizor"));
        EXPECT_EQ(text("Combo_Furnizor"), QString::fromLatin1(c.supplier).toUpper());
        EXPECT_EQ(text("Combo_TaraFurnizor"), QLatin1String(c.country));
        EXPECT_EQ(text("Combo_TaraExp"), QLatin1String(c.dispatch));
        EXPECT_EQ(text("TXT_VAT_ID"), QLatin1String(c.vatShown));
        EXPECT_EQ(rowValue("Tara_Furnizor").toString(), QLatin1String(c.country));
        EXPECT_EQ(rowValue("Tara_Expeditie").toString(), QLatin1String(c.dispatch));
        // toString() gives the same empty text for NULL and for an empty string, so the null state
        // needs a check of its own.
        EXPECT_EQ(rowValue("VAT_No_Vanzator").isNull(), c.vatStored.isNull());
        EXPECT_EQ(rowValue("VAT_No_Vanzator").toString(), c.vatStored.toString());
    }
    EXPECT_EQ(messages(), QStringList());
}

TEST_F(PurchaseHeaderTest, SupplierLeftUnchangedKeepsWhatWasTyped) {
    type("Combo_TaraFurnizor", QStringLiteral("BE"));
    type("TXT_VAT_ID", QStringLiteral("BE77"));
    // A look-up here would bring DE, DE and DE111 from S1 and wipe out the corrections made by
    // hand for this document.
    EXPECT_TRUE(leave("Combo_Furnizor"));
    EXPECT_EQ(text("Combo_TaraFurnizor"), QStringLiteral("BE"));
    EXPECT_EQ(text("Combo_TaraExp"), QStringLiteral("FR"));
    EXPECT_EQ(text("TXT_VAT_ID"), QStringLiteral("BE77"));
}

TEST_F(PurchaseHeaderTest, ReceptionDateAnnouncesTheRateAndCurrencyWritesItSilently) {
    // GBP 5.7 from 01.03.2024 and 5.8 from 15.03.2024; the document's rate box is empty.
    EXPECT_EQ(text("TXT_ReceptieData"), QStringLiteral("10.03.2024"));
    EXPECT_EQ(text("TXT_Curs"), QString());
    // The date was not retyped: unlike the supplier, leaving the box is enough to start the
    // look-up. For 10 March the latest rate not after that day is the one of 1 March, 5.7.
    EXPECT_TRUE(leave("TXT_ReceptieData"));
    EXPECT_EQ(messages(), QStringList{"Quorendo | Se va actualiza cursul de schimb"});
    EXPECT_EQ(text("TXT_Curs"), QStringLiteral("5,7"));
    // The box shows a decimal comma while the row holds a number, so the stored side is compared
    // as Decimal, free of formatting and of binary rounding.
    EXPECT_EQ(Decimal::fromVariant(rowValue("Curs_Schimb")), Decimal::fromString(u"5.7"));

    // A rate in the box stays, whatever is left.
    type("TXT_ReceptieData", QStringLiteral("20.03.2024"));
    // A fresh look-up for 20 March would give 5.8; the box still showing 5,7 proves that a filled
    // box is not replaced.
    EXPECT_TRUE(leave("TXT_ReceptieData"));
    EXPECT_TRUE(leave("Combo_Moneda"));
    EXPECT_EQ(text("TXT_Curs"), QStringLiteral("5,7"));
    EXPECT_EQ(messages(), QStringList());

    // Emptying the box opens the way for a look-up again, and the currency takes the date as it
    // now stands, 20 March, though the currency itself has not changed.
    type("TXT_Curs", QString());
    EXPECT_TRUE(leave("Combo_Moneda"));
    EXPECT_EQ(text("TXT_Curs"), QStringLiteral("5,8"));
    EXPECT_EQ(messages(), QStringList());
}

// Under the Romanian conventions "4.975" could be 4975 or 4,975: the rate box refuses it rather than
// store a rate a thousand times too large; the decimal comma and grouped thousands still read.
TEST_F(PurchaseHeaderTest, AnAmbiguousRateIsRefused) {
    type("TXT_Curs", QStringLiteral("4.975"));
    // Typing reaches the row at once, without leaving the box, so a wrong reading as 4975 would
    // already be visible here.
    EXPECT_NE(Decimal::fromVariant(rowValue("Curs_Schimb")), Decimal(4975));
    try {
        // The refusal surfaces on saving: update() must throw, and the line after it is reached
        // only if the row was accepted.
        headerRow->update();
        ADD_FAILURE() << "the rate 4.975 was stored as " << rowValue("Curs_Schimb").toString().toStdString();
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), err::FieldValue);
    }
    // No cancelUpdate() is needed after the refusal; typing a readable rate replaces the rejected
    // one.
    type("TXT_Curs", QStringLiteral("4,975"));
    EXPECT_EQ(Decimal::fromVariant(rowValue("Curs_Schimb")), Decimal::fromString(u"4.975"));
    // Here the point groups thousands and the comma starts the decimals, so the text reads as
    // 1234.5.
    type("TXT_Curs", QStringLiteral("1.234,5"));
    EXPECT_EQ(Decimal::fromVariant(rowValue("Curs_Schimb")), Decimal::fromString(u"1234.5"));
}

TEST_F(PurchaseHeaderTest, NoRateLeavesTheBoxEmptyAndSaysSo) {
    const QString none = QStringLiteral("Quorendo | Nu exista curs de schimb pentru USD la data 10.03.2024");
    type("Combo_Moneda", QStringLiteral("USD"));
    EXPECT_TRUE(leave("Combo_Moneda"));
    EXPECT_EQ(messages(), QStringList{none});
    EXPECT_EQ(text("TXT_Curs"), QString());
    // A missing rate stays NULL in the row and does not turn into a zero.
    EXPECT_TRUE(rowValue("Curs_Schimb").isNull());
    // The currency does not repeat itself for the same date; the reception date tells it each time.
    EXPECT_TRUE(leave("Combo_Moneda"));
    EXPECT_EQ(messages(), QStringList());
    EXPECT_TRUE(leave("TXT_ReceptieData"));
    EXPECT_TRUE(leave("TXT_ReceptieData"));
    // The outer parentheses are required: the preprocessor does not treat braces as grouping, so
    // the comma between the two items would split the macro's arguments.
    EXPECT_EQ(messages(), (QStringList{none, none}));
    // A date that reads as none is no rate either.
    type("TXT_ReceptieData", QStringLiteral("31.02.x"));
    // GBP does have rates, so the message that follows can only be due to the date. It quotes the
    // date as it was typed, since there is no parsed date to format.
    type("Combo_Moneda", QStringLiteral("GBP"));
    EXPECT_TRUE(leave("Combo_Moneda"));
    EXPECT_EQ(messages(),
              QStringList{QStringLiteral("Quorendo | Nu exista curs de schimb pentru GBP la data 31.02.x")});
    EXPECT_EQ(text("TXT_Curs"), QString());
    // Nothing to look up without a date or a currency.
    type("TXT_ReceptieData", QString());
    // The currency is still GBP, so the empty date alone is what keeps the look-up from running
    // and from complaining.
    EXPECT_TRUE(leave("TXT_ReceptieData"));
    EXPECT_EQ(messages(), QStringList());
}

TEST_F(PurchaseHeaderTest, OperationKindTellsTheWindowWhetherItIsDomestic) {
    EXPECT_TRUE(leave("Combo_TipOperatiune")); // unchanged: nothing
    EXPECT_TRUE(window->domesticCalls.isEmpty());
    // Each code differs from the one before, starting from the document's UE, because a kind left
    // unchanged is not reported. Four changes therefore give four calls.
    for (const char* typed : {"RO", "ro-x", "UE", "ro"}) {
        type("Combo_TipOperatiune", QLatin1String(typed));
        EXPECT_TRUE(leave("Combo_TipOperatiune")) << typed;
    }
    // "ro" is the list's "RO"; "ro-x" is a code of its own, and not domestic.
    EXPECT_EQ(window->domesticCalls, (QList<bool>{true, false, false, true}));
    EXPECT_EQ(text("Combo_TipOperatiune"), QStringLiteral("RO"));
}

TEST_F(PurchaseHeaderTest, SumsAskForTheValueTotalEachTimeTheyAreLeft) {
    // Nothing is typed: unlike the operation kind, a sum asks for the total even when its value is
    // the same, so two visits to one box count twice.
    EXPECT_TRUE(leave("TXT_Suma_1"));
    EXPECT_TRUE(leave("TXT_Suma_1"));
    EXPECT_TRUE(leave("TXT_Suma_3"));
    EXPECT_EQ(window->sumsCalls, 3);
}

TEST_F(PurchaseHeaderTest, TypedCodeNotInTheListKeepsTheFocusButOneSetByCodeStays) {
    type("Combo_TaraExp", QStringLiteral("ZZ"));
    EXPECT_FALSE(leave("Combo_TaraExp"));
    type("Combo_TaraExp", QStringLiteral("at"));
    // "at" is found in the list despite its case, and the box then takes the list's spelling.
    EXPECT_TRUE(leave("Combo_TaraExp"));
    EXPECT_EQ(text("Combo_TaraExp"), QStringLiteral("AT"));

    // A stored code that the list no longer has is shown and may be left.
    // (What was typed is dropped first: reading again would store it.)
    headerRow->cancelUpdate();
    // This goes past the controls, straight to the database, so the requery() below is what brings
    // the new codes into the bound row and the combos.
    company().execute(QStringLiteral("UPDATE Intrari_Antet SET Tara_Expeditie = 'QQ', Tip_Document = 'OLD'"));
    headerRow->requery();
    EXPECT_EQ(text("Combo_TaraExp"), QStringLiteral("QQ"));
    EXPECT_EQ(text("Combo_TipDocument"), QStringLiteral("OLD"));
    // QQ is no more in the list than ZZ was; it may be left because nobody typed it. Otherwise an
    // old document would trap the user in the field.
    EXPECT_TRUE(leave("Combo_TaraExp"));
    EXPECT_TRUE(leave("Combo_TipDocument"));
}

TEST_F(PurchaseHeaderTest, EnterMovesOnExceptInTheRemarks) {
    showWindow();
    // Showing the window puts the focus on the first declared control.
    EXPECT_EQ(focusName(), QStringLiteral("TXT_DocumentNumar"));
    struct Case {
        const char* from;
        const char* to;
    };
    // The pairs follow the order given to declareControls(). The last one shows that Enter on the
    // final control wraps round to the first.
    const Case cases[] = {
        {"TXT_Suma_3", "TXT_Observatii"},
        {"TXT_VAT_ID", "Combo_TaraFurnizor"},
        {"Combo_TipDocument", "Combo_TipOperatiune"},
        {"Combo_OP_Conta", "TXT_DescSuma_1"},
        {"TXT_ProcTVA", "TXT_DocumentNumar"},
    };
    for (const Case& c : cases) {
        control(c.from)->setFocus(Qt::OtherFocusReason);
        // The key goes to whichever widget really has the focus, which for a combo is its inner
        // editor and not the control named in the case.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_EQ(focusName(), QLatin1String(c.to)) << c.from;
    }
    // Only the first case leaves a sum, so the count of one shows that moving on with Enter runs
    // the same check as leave().
    EXPECT_EQ(window->sumsCalls, 1);

    auto* remarks = window->control<QPlainTextEdit>(QStringLiteral("TXT_Observatii"));
    remarks->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(remarks, QStringLiteral("a"));
    QTest::keyClick(remarks, Qt::Key_Return);
    QTest::keyClicks(remarks, QStringLiteral("b"));
    EXPECT_EQ(focusName(), QStringLiteral("TXT_Observatii"));
    // The form reports the line break as CR LF, although QPlainTextEdit itself gives a bare line
    // feed in its plain text.
    EXPECT_EQ(text("TXT_Observatii"), QStringLiteral("a\r\nb"));
    // Since Enter stays in the remarks, Tab is the key that leads out of them.
    QTest::keyClick(remarks, Qt::Key_Tab);
    EXPECT_EQ(focusName(), QStringLiteral("Check_Proprietate"));
}

TEST_F(PurchaseHeaderTest, TextBoxesSelectTheirWholeTextOnFocus) {
    showWindow();
    for (const char* name : {"TXT_DocumentData", "TXT_Suma_2", "TXT_ProcTVA"}) {
        auto* box = window->control<QLineEdit>(QLatin1String(name));
        box->setText(QStringLiteral("12,5"));
        // Qt selects a line edit's text by itself when the focus comes by Tab but not by mouse, so
        // this reason tests the selection the header has to provide.
        box->setFocus(Qt::MouseFocusReason);
        // Lets a selection that was queued behind the focus event take place before it is checked.
        QCoreApplication::processEvents();
        EXPECT_EQ(box->selectedText(), QStringLiteral("12,5")) << name;
    }
}

TEST_F(PurchaseHeaderTest, ListsComeFromTheirQueriesAndAreReadAfreshOnEachBinding) {
    auto codes = [this](const char* name) {
        QStringList out;
        // A combo without a list yields no codes, as the loop condition tests the list before
        // asking for its count.
        const auto& list = combo(name)->list();
        for (qsizetype i = 0; list && i < list->recordCount(); ++i)
            out << list->rowAt(i).value(0).toString();
        return out;
    };
    EXPECT_EQ(codes("Combo_Furnizor"), (QStringList{"S1", "S2", "S3"}));
    EXPECT_TRUE(codes("Combo_TipTranzactie").contains(QStringLiteral("1.1")));
    EXPECT_EQ(combo("Combo_TipTranzactie")->list()->field(0).name, QStringLiteral("COD_Tranz"));
    // This compares the handles and not the contents: both country combos must share one
    // recordset.
    EXPECT_EQ(combo("Combo_TaraFurnizor")->list(), combo("Combo_TaraExp")->list());
    for (const char* name : {"Combo_TipDocument", "Combo_ModTransport", "Combo_Moneda", "Combo_CondLivrare",
                             "Combo_OP_Conta", "Combo_TipOperatiune"}) {
        // ASSERT and not EXPECT, because the next line goes through the list and a missing one
        // must stop the test.
        ASSERT_TRUE(combo(name)->list()) << name;
        EXPECT_FALSE(combo(name)->list()->isUpdatable()) << name;
        EXPECT_EQ(combo(name)->boundColumn(), 0) << name;
    }
    // The supplier's countries and VAT number are read but not shown; the operation kinds' flags show as
    // check boxes.
    const auto& suppliers = combo("Combo_Furnizor")->listModel()->columns();
    ASSERT_EQ(suppliers.size(), 5);
    EXPECT_EQ(suppliers[1].caption, QStringLiteral("Denumire"));
    for (int c = 2; c < 5; ++c)
        EXPECT_FALSE(suppliers[c].visible) << c;
    const auto& kinds = combo("Combo_TipOperatiune")->listModel()->columns();
    ASSERT_EQ(kinds.size(), 5);
    // Columns 0 and 1 are plain text; 2, 3 and 4 are the check boxes.
    for (int c = 0; c < 5; ++c)
        EXPECT_EQ(kinds[c].checkBox, c >= 2) << c;
    EXPECT_EQ(kinds[4].caption, QStringLiteral("NON Transfer"));

    // A supplier added meanwhile shows after the next binding, which leaves nothing marked as changed.
    company().execute(QStringLiteral(
        "INSERT INTO Furnizori (Cod_Partener, Nume_Partener) VALUES ('S4', 'Furnizor Patru')"));
    window->header->Bind_Header_Fields(headerRow);
    EXPECT_EQ(codes("Combo_Furnizor"), (QStringList{"S1", "S2", "S3", "S4"}));
    EXPECT_EQ(text("Combo_Furnizor"), QStringLiteral("S1"));
    EXPECT_FALSE(window->header->binder().changedSinceShown(combo("Combo_Furnizor")));
    EXPECT_EQ(headerRow->editMode(), platform::db::EditMode::None);
    // S1's own country is DE. Had the rebinding counted as a change of supplier, leaving the combo
    // would have replaced the document's FR.
    EXPECT_TRUE(leave("Combo_Furnizor"));
    EXPECT_EQ(text("Combo_TaraFurnizor"), QStringLiteral("FR"));
}

TEST_F(PurchaseHeaderTest, BindingGoesAsFarAsItCanAndReportsTheFirstFailure) {
    // The handle is kept so that the shared state can be restored at the end. Within this test the
    // local name hides the fixture's common().
    auto common = core::shared().Common_Connection;
    core::shared().Common_Connection.reset();
    company().execute(QStringLiteral("UPDATE Intrari_Antet SET Observatii = 'dupa'"));
    // The company connection still works, so the row can be read; binding fails only on what needs
    // the common connection.
    headerRow = company().query(QStringLiteral("SELECT * FROM Intrari_Antet"));
    EXPECT_THROW(window->header->Bind_Header_Fields(headerRow), Error);
    EXPECT_EQ(text("TXT_DocumentNumar"), QStringLiteral("F1"));
    // The new remark, absent from the row bound in SetUp, proves that this row's fields were bound
    // in spite of the exception.
    EXPECT_EQ(text("TXT_Observatii"), QStringLiteral("dupa"));
    // The checks above are EXPECTs, which carry on after a failure, so a failed one does not
    // prevent this restore.
    core::shared().Common_Connection = common;
}

TEST_F(PurchaseHeaderTest, LooksAsDesigned) {
    auto back = [this](const char* name) {
        QWidget* w = control(name);
        // The colour is taken from the role the widget itself uses for its background, so boxes
        // need not share one palette role.
        return platform::ui::qcolorToOle(w->palette().color(w->backgroundRole()));
    };
    for (const char* name : {"TXT_DocumentNumar", "TXT_DocumentData", "TXT_ReceptieData"})
        EXPECT_EQ(back(name), 0xFFFF80u) << name;
    EXPECT_EQ(back("TXT_Curs"), 0xFFFFFFu);
    auto* vatFlag = window->control<QCheckBox>(QStringLiteral("Check_TVA_Furnizor"));
    EXPECT_EQ(vatFlag->text(), QStringLiteral("TVA facturat de furnizor"));
    EXPECT_EQ(platform::ui::qcolorToOle(vatFlag->palette().color(QPalette::WindowText)), 0x0000FFu);
    EXPECT_EQ(control("Combo_TaraExp")->toolTip(),
              QStringLiteral("Cod tara de unde sunt expediate marfurile"));

    QStringList captions;
    QLabel* sumsHeading = nullptr;
    QLabel* percent = nullptr;
    for (QLabel* l : window->findChildren<QLabel*>()) {
        // findChildren searches the whole tree, so labels that belong to other widgets are left
        // out by their name.
        if (!l->objectName().startsWith(QLatin1String("Lbl_")))
            continue;
        captions << l->text();
        EXPECT_EQ(l->font().family(), QStringLiteral("Arial")) << l->text().toStdString();
        EXPECT_TRUE(l->font().bold()) << l->text().toStdString();
        if (l->text() == QLatin1String("SUMA"))
            sumsHeading = l;
        if (l->text() == QLatin1String("%"))
            percent = l;
    }
    for (const char* caption : {"Document Numar", "Cond Livr.", "VAT ID Furnizor", "D.V. Numar / Data",
                                "Sume adtionale facturate de furnizor", "Op Contabila"})
        EXPECT_TRUE(captions.contains(QLatin1String(caption))) << caption;
    // Both pointers are used below; a caption that was not found must end the test here.
    ASSERT_TRUE(sumsHeading && percent);
    EXPECT_EQ(platform::ui::qcolorToOle(sumsHeading->palette().color(QPalette::Window)), 0xC0FFC0u);
    EXPECT_TRUE(sumsHeading->alignment() & Qt::AlignHCenter);
    // QRect::right() is the last column inside the box, so the gap is four free pixels: a box at
    // 100 with a width of 40 has right() 139, and the label starts at 144.
    EXPECT_EQ(percent->geometry().left(), control("TXT_ProcTVA")->geometry().right() + 5);

    // No two header controls overlap, and the buttons' area lies below the right column's controls.
    const QList<QWidget*> all = window->header->controlsBeforeGrid() + window->header->controlsAfterButtons();
    // Starting j after i compares each pair once and no control with itself. geometry() is
    // relative to the parent, so the comparison relies on the controls having the same one.
    for (int i = 0; i < all.size(); ++i)
        for (int j = i + 1; j < all.size(); ++j)
            EXPECT_FALSE(all[i]->geometry().intersects(all[j]->geometry()))
                << all[i]->objectName().toStdString() << " " << all[j]->objectName().toStdString();
    const QRect buttons = window->header->buttonArea()->geometry();
    // bottom() is still inside the check box, so a strictly greater top means that the two share
    // no row of pixels.
    EXPECT_GT(buttons.top(), control("Check_TVA_Furnizor")->geometry().bottom());
    EXPECT_GE(buttons.height(), 2 * 25);
}

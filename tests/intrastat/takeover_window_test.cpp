// The take-over window: its lists, the mark of a month taken over already, OK with its question, the
// take-over and the opening of the declaration editor, as the user works it.
#include "month_windows_support.h"

#include "intrastat/frm_intrastat.h"
#include "intrastat/frm_intrastat_preluare.h"
#include "login/main_window.h"
#include "login/menu_dispatch.h"
#include "login/menu_targets.h"
#include "platform/core/services.h"
#include "platform/db/recordset.h"
#include "platform/system/clock.h"
#include "server/export_procedures.h"
#include "server/intrastat_procedures.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

using namespace qo;
using intrastat::Frm_Intrastat_Preluare;
using platform::dialogs::Answer;
using platform::forms::registry;

namespace {

class TakeOverWindow : public test::MonthWindowsTest {
protected:
    void SetUp() override {
        MonthWindowsTest::SetUp();
        auto* clock = dynamic_cast<platform::system::FixedClock*>(platform::services().clock.get());
        ASSERT_NE(clock, nullptr);
        clock->set(QDateTime(QDate(2024, 5, 20), QTime(9, 0)));
    }

    Frm_Intrastat_Preluare* openWindow() {
        auto* window = registry().load<Frm_Intrastat_Preluare>(QLatin1String(Frm_Intrastat_Preluare::Name));
        if (window) {
            registry().show(window);
            QApplication::setActiveWindow(window);
        }
        return window;
    }
    template <class T> static T* part(Frm_Intrastat_Preluare* w, const char* name) {
        return w->control<T>(QLatin1String(name));
    }
    static QStringList items(const QComboBox* list) {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->itemText(i);
        return out;
    }
    // The user chooses the flow, tabs on (the periods fill), then chooses a period.
    static void choose(Frm_Intrastat_Preluare* w, int flow, const QString& period) {
        auto* tip = part<QComboBox>(w, "Combo_Tip");
        tip->setFocus();
        tip->setCurrentIndex(flow);
        QTest::keyClick(tip, Qt::Key_Tab);
        auto* anul = part<QComboBox>(w, "Combo_Anul");
        EXPECT_EQ(QApplication::focusWidget(), anul);
        anul->setCurrentIndex(anul->findText(period));
    }
    // A press on OK: leaving the control that has the focus runs its check first.
    static void pressOk(Frm_Intrastat_Preluare* w) {
        QTest::mouseClick(part<QPushButton>(w, "Cmd_Preluare"), Qt::LeftButton);
        QApplication::processEvents();
    }
    static bool markShown(Frm_Intrastat_Preluare* w) {
        return !part<QCheckBox>(w, "Exista_Intrastat")->isHidden();
    }
    static inline const QString Question =
        QStringLiteral("Quorendo | Exista deja Intrastat pentru selectia curenta\r\nContinuati prin "
                       "STERGEREA datelor Existente ? ");
};

TEST_F(TakeOverWindow, LoadsWithTheTwoFlowsAndNothingChosen) {
    Frm_Intrastat_Preluare* w = openWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Intrastat preluare date"));
    auto* tip = part<QComboBox>(w, "Combo_Tip");
    EXPECT_EQ(items(tip), (QStringList{"I - Pentru achizitii (INTRARI)", "O - Pentru livrari (IESIRI)"}));
    EXPECT_EQ(tip->currentIndex(), -1);
    EXPECT_EQ(part<QComboBox>(w, "Combo_Anul")->count(), 0);
    EXPECT_FALSE(markShown(w));
    EXPECT_EQ(part<QCheckBox>(w, "Exista_Intrastat")->text(), QStringLiteral("EXISTA DEJA PRELUATE DATELE"));
    EXPECT_EQ(part<QPushButton>(w, "Cmd_Preluare")->text(), QStringLiteral("OK - Preluare Date"));
    // OK with nothing chosen does nothing and says nothing.
    pressOk(w);
    EXPECT_TRUE(spy_->calls().isEmpty());
    EXPECT_TRUE(dialogs().records().isEmpty());
    EXPECT_EQ(loaded(intrastat::DeclarationEditorName), nullptr);
}

// No purchase documents and the clock in May 2024: the one period is 2024 - 5; OK takes it over and
// opens the editor as its contract says: the filter before the editor loads, its boxes written and this
// window gone before it shows.
TEST_F(TakeOverWindow, OkTakesTheMonthOverAndOpensTheEditorOnIt) {
    Frm_Intrastat_Preluare* w = openWindow();
    ASSERT_NE(w, nullptr);
    choose(w, 0, QStringLiteral("2024 - 5"));
    EXPECT_EQ(items(part<QComboBox>(w, "Combo_Anul")), QStringList{"2024 - 5"});
    pressOk(w);
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(callsOf("Intrastat_Verifica_Existenta"), QStringList{"I|RO123|2024|5"});
    EXPECT_EQ(callsOf("Intrastat_I"), QStringList{"I|RO123|2024|5"});
    EXPECT_TRUE(callsOf("Intrastat_O").isEmpty());
    EXPECT_EQ(test::MonthEditorStandIn::filterAtLoad,
              QStringLiteral(" WHERE [TIP]='I' AND [Cod_Fiscal]='RO123' AND [Anul]='2024' AND [Luna]='5'"));
    EXPECT_EQ(test::MonthEditorStandIn::boxesAtShow, (QStringList{"I", "RO123", "2024", "5"}));
    EXPECT_EQ(test::MonthEditorStandIn::loadedAtShow, QStringList{"Frm_INTRASTAT"});
    EXPECT_EQ(loaded(Frm_Intrastat_Preluare::Name), nullptr);
}

// A month that holds lines: OK pressed while the period list has the focus first shows the mark, then
// asks. No opens the month as it stands; Yes takes it over first; a mark cleared by hand takes it over
// without asking.
TEST_F(TakeOverWindow, AMonthTakenOverIsReplacedOnlyAfterTheQuestionOrWithTheMarkCleared) {
    existing_ = {QStringLiteral("O|2024|5")};
    const struct {
        const char* name;
        std::optional<Answer> answer; // none: the mark cleared by hand, no question
        bool takenOver;
    } cases[] = {{"no", Answer::No, false}, {"yes", Answer::Yes, true}, {"cleared", std::nullopt, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs().clear();
        Frm_Intrastat_Preluare* w = openWindow();
        ASSERT_NE(w, nullptr);
        choose(w, 1, QStringLiteral("2024 - 5"));
        EXPECT_FALSE(markShown(w)) << "the period list still has the focus";
        auto* mark = part<QCheckBox>(w, "Exista_Intrastat");
        if (c.answer) {
            dialogs().rule(QStringLiteral("Exista deja"), *c.answer);
            pressOk(w);
            EXPECT_TRUE(markShown(w) && mark->isChecked());
            EXPECT_EQ(dialogs().lines(), QStringList{Question});
        } else {
            QTest::keyClick(part<QComboBox>(w, "Combo_Anul"), Qt::Key_Tab); // the check: the mark shows
            ASSERT_TRUE(markShown(w));
            EXPECT_TRUE(mark->isChecked());
            QTest::mouseClick(mark, Qt::LeftButton);
            EXPECT_FALSE(mark->isChecked());
            pressOk(w);
            EXPECT_TRUE(dialogs().records().isEmpty());
        }
        EXPECT_EQ(callsOf("Intrastat_O").size(), c.takenOver ? 1 : 0);
        EXPECT_EQ(test::MonthEditorStandIn::boxesAtShow, (QStringList{"O", "RO123", "2024", "5"}));
        test::discardWindows();
        spy_.reset();
        spy_ = std::make_unique<platform::db::ProcedureSpy>(*procedures_);
    }
}

// Another flow forgets the period, the year and month and the mark: OK then does nothing until a period
// of the new flow is chosen, whose own check decides the question.
TEST_F(TakeOverWindow, AnotherFlowForgetsThePeriodAndTheMark) {
    existing_ = {QStringLiteral("I|2024|5")};
    Frm_Intrastat_Preluare* w = openWindow();
    ASSERT_NE(w, nullptr);
    choose(w, 0, QStringLiteral("2024 - 5"));
    QTest::keyClick(part<QComboBox>(w, "Combo_Anul"), Qt::Key_Tab);
    ASSERT_TRUE(markShown(w));
    EXPECT_EQ(w->controlValue(QStringLiteral("TXT_Anul")).toString(), QStringLiteral("2024"));

    auto* tip = part<QComboBox>(w, "Combo_Tip");
    tip->setFocus();
    tip->setCurrentIndex(1);
    EXPECT_FALSE(markShown(w));
    EXPECT_FALSE(part<QCheckBox>(w, "Exista_Intrastat")->isChecked());
    EXPECT_EQ(part<QComboBox>(w, "Combo_Anul")->count(), 0);
    EXPECT_EQ(w->controlValue(QStringLiteral("TXT_Anul")).toString(), QString());
    EXPECT_EQ(w->controlValue(QStringLiteral("TXT_Luna")).toString(), QString());
    pressOk(w);
    EXPECT_TRUE(callsOf("Intrastat_O").isEmpty() && callsOf("Intrastat_I").isEmpty());
    EXPECT_EQ(loaded(intrastat::DeclarationEditorName), nullptr);

    // The dispatches of May hold nothing: taken over without a question.
    choose(w, 1, QStringLiteral("2024 - 5"));
    pressOk(w);
    EXPECT_TRUE(dialogs().records().isEmpty());
    EXPECT_EQ(callsOf("Intrastat_O"), QStringList{"O|RO123|2024|5"});
}

// A failed take-over is reported and stops there: no editor, the window stays.
TEST_F(TakeOverWindow, AFailedTakeOverIsReportedAndOpensNoEditor) {
    takeOverFailure_ = QStringLiteral("Insert refuzat");
    Frm_Intrastat_Preluare* w = openWindow();
    ASSERT_NE(w, nullptr);
    choose(w, 0, QStringLiteral("2024 - 5"));
    pressOk(w);
    EXPECT_EQ(dialogs().lines(),
              QStringList{QStringLiteral("EROARE | Eroare : -2147217900\r\nInsert refuzat")});
    EXPECT_EQ(loaded(intrastat::DeclarationEditorName), nullptr);
    EXPECT_EQ(loaded(Frm_Intrastat_Preluare::Name), w);
}

// The menu's "Preluare Date" opens this window, not a stand-in.
TEST_F(TakeOverWindow, TheMenuOpensTheRealWindow) {
    login::registerMainWindowForms();
    intrastat::registerIntrastatForms();
    registry().load(QLatin1String(login::Frm_Meniu_Principal::Name));
    login::MenuDispatcher::run(QStringLiteral("Intrastat_Preluare"));
    auto* w = registry().find<Frm_Intrastat_Preluare>(QLatin1String(Frm_Intrastat_Preluare::Name));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(login::stubbedMenuTargets().contains(QLatin1String(Frm_Intrastat_Preluare::Name)));
}

// The same window on the server's procedures: a month of dispatches that holds a line, then a take-over
// that fails after its delete (a trigger refusing inserts) and leaves that line, then one that succeeds.
class TakeOverOnServer : public TakeOverWindow {
protected:
    void SetUp() override {
        TakeOverWindow::SetUp();
        server::registerIntrastatProcedures(*procedures_);
        company().setFlag(QLatin1String(server::SuppressLineTriggerFlag), true);
        company().execute(
            QStringLiteral("INSERT INTO INTRASTAT (TIP, Cod_Fiscal, Anul, Luna, Pozitia, Cod_NC) "
                           "VALUES ('O', 'RO123', '2024', '3', 1, 'VECHI')"));
        const QDate dated(2024, 2, 28), delivered(2024, 3, 1);
        company().execute(
            QStringLiteral("INSERT INTO Factura_Export_Antet (Document_Numar, Document_Data, Data_Livrarii, "
                           "Tip_Operatiune, Tip_Tranzactie, Moneda, Curs_Schimb, Cod_Tara_Destinatar, "
                           "VAT_No_Destinatar, Cond_Livrare, Mod_Transport, Anulata) "
                           "VALUES ('E1', ?, ?, 'UE', '1.1', 'RON', 1, 'DE', 'DE111', 'DAP', '3', 0)"),
            {dated, delivered});
        company().execute(
            QStringLiteral("INSERT INTO Factura_Export_Continut (Document_Numar, Document_Data, Pozitia, "
                           "Denumire, Cantitate, Valoare, Cod_Vamal, Tara_Origine, Net, Valoare_Lei) "
                           "VALUES ('E1', ?, 1, 'Cutii', 2, 10, '48191000', 'RO', 10, 10)"),
            {dated});
    }
    void refuseInserts(bool on) {
        if (!on) {
            company().execute(QStringLiteral("DROP TRIGGER intrastat_refuza") +
                              (onPostgres() ? QStringLiteral(" ON INTRASTAT") : QString()));
        } else if (onPostgres()) {
            company().execute(QStringLiteral("CREATE FUNCTION intrastat_refuza() RETURNS trigger AS $$ BEGIN "
                                             "RAISE EXCEPTION 'refuzat'; END; $$ LANGUAGE plpgsql"));
            company().execute(QStringLiteral("CREATE TRIGGER intrastat_refuza BEFORE INSERT ON INTRASTAT FOR "
                                             "EACH ROW EXECUTE FUNCTION intrastat_refuza()"));
        } else {
            company().execute(QStringLiteral("CREATE TRIGGER intrastat_refuza BEFORE INSERT ON INTRASTAT "
                                             "BEGIN SELECT RAISE(ABORT, 'refuzat'); END"));
        }
    }
    QStringList codes() const {
        const auto rows = company().query(QStringLiteral("SELECT Cod_NC FROM INTRASTAT WHERE TIP = 'O' AND "
                                                         "Anul = '2024' AND Luna = '3' ORDER BY Pozitia"));
        QStringList out;
        for (; !rows->eof(); rows->moveNext())
            out << rows->value(0).toString();
        return out;
    }
};

TEST_F(TakeOverOnServer, AFailedReplacementLeavesTheMonthAndASuccessfulOneRebuildsIt) {
    refuseInserts(true);
    dialogs().rule(QStringLiteral("Exista deja"), Answer::Yes);
    Frm_Intrastat_Preluare* w = openWindow();
    ASSERT_NE(w, nullptr);
    choose(w, 1, QStringLiteral("2024 - 3"));
    pressOk(w);
    ASSERT_EQ(dialogs().texts().size(), 2) << dialogs().lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(dialogs().texts().at(0).startsWith(QStringLiteral("Exista deja Intrastat")));
    EXPECT_TRUE(dialogs().lines().at(1).startsWith(QStringLiteral("EROARE | Eroare : ")));
    EXPECT_TRUE(dialogs().texts().at(1).contains(QStringLiteral("refuzat")));
    EXPECT_EQ(codes(), QStringList{"VECHI"});
    EXPECT_EQ(loaded(intrastat::DeclarationEditorName), nullptr);

    refuseInserts(false);
    dialogs().clear();
    dialogs().rule(QStringLiteral("Exista deja"), Answer::Yes);
    pressOk(w);
    EXPECT_EQ(dialogs().texts().size(), 1);
    EXPECT_EQ(codes(), QStringList{"48191000"});
    EXPECT_EQ(test::MonthEditorStandIn::boxesAtShow, (QStringList{"O", "RO123", "2024", "3"}));
}

// The real editor, opened by the take-over, shows the month just rebuilt.
TEST_F(TakeOverOnServer, TheEditorOpensOnTheLinesJustTakenOver) {
    core::shared().Common_Connection =
        std::make_shared<platform::db::Connection>(open(QLatin1String(platform::db::CommonDatabase)));
    intrastat::registerDeclarationEditor();
    dialogs().rule(QStringLiteral("Exista deja"), Answer::Yes);
    Frm_Intrastat_Preluare* w = openWindow();
    ASSERT_NE(w, nullptr);
    choose(w, 1, QStringLiteral("2024 - 3"));
    pressOk(w);
    auto* editor = registry().find<intrastat::Frm_INTRASTAT>(QLatin1String(intrastat::Frm_INTRASTAT::Name));
    ASSERT_NE(editor, nullptr) << dialogs().lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(editor->isVisible());
    const intrastat::DeclarationMonth month = editor->month();
    EXPECT_EQ(QStringList({month.tip, month.codFiscal, month.anul, month.luna}),
              (QStringList{"O", "RO123", "2024", "3"}));
    ASSERT_NE(editor->linesRecordset(), nullptr);
    EXPECT_EQ(editor->linesRecordset()->recordCount(), 1);
}

} // namespace

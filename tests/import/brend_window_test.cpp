// The take-over window from the customs-management program: the server box and the delivery source on
// activation, the login checks before the company list, the company choice, the take-over's checks,
// its sequence of procedures by mode, its end, its errors and the guard against a second start.
#include "import_window_support.h"

#include "core/registry_operations.h"
#include "core/settings_catalog.h"
#include "import/brend_takeover.h"
#include "import/frm_preluare_in_brend.h"
#include "login/menu_dispatch.h"
#include "platform/db/recordset.h"
#include "platform/forms/run_guard.h"
#include "platform/grid/grid_column.h"
#include "platform/grid/multi_column_combo.h"
#include "server/export_procedures.h"
#include "server/import_procedures.h"
#include "server/purchase_procedures.h"
#include "support/foreign_database.h"

#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>

#include <gtest/gtest.h>

namespace qo::test {
namespace {

using import::Frm_Preluare_IN_Brend;
using platform::db::ProcedureContext;
using platform::db::ProcedureParameter;
using platform::db::ProcedureSignature;
using platform::db::ProcedureSpy;
using platform::forms::registry;
using platform::grid::MultiColumnCombo;
namespace catalog = core::settings_catalog;
namespace brend = import::brend;

// The prefix test ignores case and keeps the code's own spelling: Ro987 and ro1 come back
// untouched, while 12345678 gains the two letters. An empty code is no exception and becomes RO
// alone, so a result of RO means that no code was given.
TEST(BrendTakeOverRules, TheFiscalCodeShowsWithRoInFront) {
    const struct {
        const char* code;
        const char* shown;
    } cases[] = {{"12345678", "RO12345678"}, {"Ro987", "Ro987"}, {"ro1", "ro1"}, {"RO5", "RO5"}, {"", "RO"}};
    for (const auto& c : cases)
        EXPECT_EQ(brend::shownFiscalCode(QLatin1String(c.code)), QLatin1String(c.shown)) << c.code;
}

// Steps are numbered from 0. The first two take the same seven values whatever the source, the
// third takes only the period, and the fourth adds the fiscal code for export invoices. Since
// values are matched by position, reordering the fields of a step would send them to the wrong
// parameters.
TEST(BrendTakeOverRules, EachStepTakesItsParametersByPosition) {
    const brend::Request r{"srv", "Firma", "src", "Brend_A", "01.03.2024", "31.03.2024", "RO111"};
    // The seventh value stays empty although the request carries RO111; the fiscal code reaches a
    // procedure only through the fourth step.
    const QStringList full = {"srv", "Firma", "src", "Brend_A", "01.03.2024", "31.03.2024", ""};
    for (const auto source :
         {brend::Source::Purchases, brend::Source::Deliveries, brend::Source::ExportInvoices}) {
        EXPECT_EQ(brend::stepValues(source, 0, r), full);
        EXPECT_EQ(brend::stepValues(source, 1, r), full);
        EXPECT_EQ(brend::stepValues(source, 2, r), QStringList({"01.03.2024", "31.03.2024"}));
    }
    EXPECT_EQ(brend::stepValues(brend::Source::Purchases, 3, r), QStringList({"01.03.2024", "31.03.2024"}));
    EXPECT_EQ(brend::stepValues(brend::Source::ExportInvoices, 3, r),
              QStringList({"01.03.2024", "31.03.2024", "RO111"}));
}

// Runs the window against procedures that do nothing, so a test sees which ones were called, in
// what order and with which values, without needing source data. A test that needs a step to fail
// or to act replaces that one through the spy.
class BrendWindow : public ImportWindows {
protected:
    void SetUp() override {
        ImportWindows::SetUp();
        auto& s = core::shared();
        // The server and company database set here are the first two values that the take-over
        // passes on; the mode test compares them with the recorded call.
        s.Server_Name = serverName();
        s.Company_Database_Name = QLatin1String(Company);
        s.Company_Fiscal_Code = QStringLiteral("RO424242");
        // Stand-ins of the ten procedures with their declared parameters; each records its call.
        for (const auto& step :
             {brend::sequence(brend::Source::Purchases), brend::sequence(brend::Source::Deliveries),
              brend::sequence(brend::Source::ExportInvoices)})
            for (int i = 0; i < step.size(); ++i) {
                // The counts follow the value lists of stepValues: seven for steps 0 and 1, three
                // for HS_Supl_Preluate_OUT, which also receives the fiscal code, and two for the
                // others, which get just the period. A change to those lists has to be made here
                // too.
                const int count = i < 2 ? 7 : (step[i] == QLatin1String("HS_Supl_Preluate_OUT") ? 3 : 2);
                ProcedureSignature signature;
                // Parameter names run from @p1 and carry no meaning, because the window passes its
                // values by position.
                for (int p = 1; p <= count; ++p)
                    signature.parameters.append(ProcedureParameter{QStringLiteral("@p%1").arg(p)});
                signature.writes = true;
                // The empty body counts as success, so a sequence runs through to its end unless a
                // test stubs a step. A name found in more than one sequence is simply registered
                // again.
                procedures_->registerProcedure(step[i], signature, [](ProcedureContext&) {});
            }
    }

    // Opens the window through its menu item, so the mode is set the way the program sets it.
    // Pending events are handled before the lookup, and the result is null if no window of that
    // name is registered. With the window already open, the same object comes back in the new
    // mode.
    Frm_Preluare_IN_Brend* open(const char* item) {
        login::MenuDispatcher::run(QLatin1String(item));
        QApplication::processEvents();
        return qobject_cast<Frm_Preluare_IN_Brend*>(
            registry().find(QLatin1String(Frm_Preluare_IN_Brend::Name)));
    }
    static QLineEdit* box(Frm_Preluare_IN_Brend* f, const char* name) {
        return f->control<QLineEdit>(QLatin1String(name));
    }
    // Creates the key before writing the value. A test that never calls this therefore runs
    // without the key, which is a case of its own for the server box.
    static void setting(const QVariant& value) {
        core::Registry_Create_Key(catalog::CustomsProgramServerName.keyPath(),
                                  core::Registry_Root(QStringLiteral("HKEY_LOCAL_MACHINE")));
        core::writeSetting(catalog::CustomsProgramServerName, value);
    }
    // A company chosen from a list of the program's shape, as the choice leaves the boxes.
    void choose(Frm_Preluare_IN_Brend* f, const QString& code = QStringLiteral("12345678"),
                const QString& database = QStringLiteral("Brend_A")) {
        // The list is put straight into the combo box, so the user, server and password checks
        // made when the combo gets the focus are not involved.
        auto* combo = f->control<MultiColumnCombo>(QStringLiteral("Cmb_Firma"));
        // The list has one row with the name, the fiscal code and the database. The last two are
        // bound as parameters, so a database name containing a quote reaches the window unchanged
        // instead of breaking this query.
        combo->setList(company().query(
            QStringLiteral("SELECT 'Brend Alfa' AS Nume_firma, ? AS Cod_Fiscal, ? AS DataBaseName"),
            {code, database}));
        // The text must equal the name in the row above, since the validation looks the company up
        // by it and leaves the boxes alone when nothing matches.
        combo->setText(QStringLiteral("Brend Alfa"));
        f->Cmb_Firma_Validate();
    }
    // Writes the dates as plain text without checking them. A day that does not exist, such as
    // 31.02.2024, stays in the box and is passed on to the procedures.
    void period(Frm_Preluare_IN_Brend* f, const QString& start, const QString& end) {
        box(f, "TXT_PerioadaInceput")->setText(start);
        box(f, "TXT_PerioadaSfarsit")->setText(end);
    }
    static QStringList names(const ProcedureSpy& spy) {
        QStringList out;
        for (const auto& call : spy.calls())
            out << call.name;
        return out;
    }
};

TEST_F(BrendWindow, TheServerBoxComesFromTheSettingAndLivrariIsSelectedOnActivation) {
    const struct {
        const char* what;
        QVariant value;
        const char* shown;
    } cases[] = {{"no key", QVariant(), "(local)"},
                 {"empty", QString(), "(local)"},
                 {"host", QStringLiteral("pg1.local:5433"), "pg1.local:5433"}};
    // The order of the cases matters: the one without a key has to come first, because a setting
    // written by a later case stays in place for the rest of the test.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // An invalid QVariant means that nothing is written, while one holding an empty QString is
        // valid and stores an empty value. That keeps the missing key and the empty setting apart,
        // though both end in (local).
        if (c.value.isValid())
            setting(c.value);
        auto* f = open("PRL_OUT_Brend");
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(box(f, "TXT_ServerName")->text(), QLatin1String(c.shown));
        EXPECT_TRUE(f->control<QRadioButton>(QStringLiteral("Liv"))->isChecked());
        // Discards the window so that the next case opens a new one and reads the setting again.
        discardWindows();
    }
    // Typed values are reset when the window becomes active again; the user box keeps its "sa" and the
    // password box starts empty, its characters masked.
    auto* f = open("PRL_OUT_Brend");
    EXPECT_EQ(box(f, "TXT_UserName")->text(), QStringLiteral("sa"));
    EXPECT_EQ(box(f, "TXT_Password")->text(), QString());
    EXPECT_EQ(box(f, "TXT_Password")->echoMode(), QLineEdit::Password);
    box(f, "TXT_ServerName")->setText(QStringLiteral("altul"));
    f->control<QRadioButton>(QStringLiteral("Fact"))->setChecked(true);
    // Activation overwrites what was typed: the server box returns to the stored setting, still
    // the host of the last case, and the delivery source replaces the invoices. Values meant to
    // survive must be entered after the window is active.
    f->onActivate();
    EXPECT_EQ(box(f, "TXT_ServerName")->text(), QStringLiteral("pg1.local:5433"));
    EXPECT_TRUE(f->control<QRadioButton>(QStringLiteral("Liv"))->isChecked());
    EXPECT_FALSE(f->control<QRadioButton>(QStringLiteral("Fact"))->isChecked());
}

TEST_F(BrendWindow, TheMenuChoosesTheModeOfTheOpenWindow) {
    auto* f = open("PRL_OUT_Brend");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Preluare date externe - Exporturi"));
    // isHidden tells whether the control itself was hidden, whatever the state of its parents, so
    // the check does not depend on the window being drawn on a screen.
    EXPECT_FALSE(f->findControl(QStringLiteral("Frame1"))->isHidden());
    EXPECT_FALSE(f->findControl(QStringLiteral("CmdPreluare_OUT"))->isHidden());
    EXPECT_TRUE(f->findControl(QStringLiteral("CmdPreluare_IN"))->isHidden());
    box(f, "TXT_PerioadaInceput")->setText(QStringLiteral("01.03.2024"));
    // The second menu item returns the same window with the title and buttons switched. The start
    // date typed just before is still there afterwards, so changing the mode does not empty the
    // period.
    EXPECT_EQ(open("PRL_IN_Brend"), f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Preluare date externe - Importuri"));
    EXPECT_TRUE(f->findControl(QStringLiteral("Frame1"))->isHidden());
    EXPECT_TRUE(f->findControl(QStringLiteral("CmdPreluare_OUT"))->isHidden());
    EXPECT_FALSE(f->findControl(QStringLiteral("CmdPreluare_IN"))->isHidden());
    EXPECT_EQ(box(f, "TXT_PerioadaInceput")->text(), QStringLiteral("01.03.2024"));
}

TEST_F(BrendWindow, TheListNeedsUserServerAndPasswordAndSendsTheFocusToTheUser) {
    auto* f = open("PRL_IN_Brend");
    auto* combo = f->findControl(QStringLiteral("Cmb_Firma"));
    // User and server are already filled on opening, so only the password is reported. The focus
    // then goes to the user box, even though that is not the blank one.
    f->raiseGotFocus(combo);
    EXPECT_EQ(dialogs().lines(), QStringList({"EROARE | Parola  -  Obligatoriu de completat !"}));
    EXPECT_EQ(QApplication::focusWidget(), box(f, "TXT_UserName"));
    dialogs().clear();
    box(f, "TXT_UserName")->clear();
    // A single space counts as blank, the same as an empty box.
    box(f, "TXT_ServerName")->setText(QStringLiteral(" "));
    f->raiseGotFocus(combo);
    // The checks do not stop at the first blank box; each one adds its message, in the order user,
    // server, password. No list is created while a message was shown.
    EXPECT_EQ(dialogs().texts(), QStringList({"User Name  -  Obligatoriu de completat !",
                                              "Server Name  -  Obligatoriu de completat !",
                                              "Parola  -  Obligatoriu de completat !"}));
    EXPECT_EQ(f->companyList(), nullptr);
}

TEST_F(BrendWindow, TheChoiceFillsTheLockedBoxesAndAnUnknownTextChangesNeither) {
    auto* f = open("PRL_IN_Brend");
    choose(f);
    EXPECT_EQ(box(f, "TxtDBName")->text(), QStringLiteral("Brend_A"));
    EXPECT_EQ(box(f, "TxtCF")->text(), QStringLiteral("RO12345678"));
    EXPECT_TRUE(box(f, "TxtDBName")->isReadOnly());
    EXPECT_TRUE(box(f, "TxtCF")->isReadOnly());
    auto* combo = f->control<MultiColumnCombo>(QStringLiteral("Cmb_Firma"));
    combo->setText(QStringLiteral("nicio firma"));
    // Goes through the window's validation instead of calling the handler directly. Text that
    // matches no row is accepted with true, and the database found by the earlier choice stays in
    // its box.
    EXPECT_TRUE(f->validate(combo));
    EXPECT_EQ(box(f, "TxtDBName")->text(), QStringLiteral("Brend_A"));
    choose(f, QStringLiteral("Ro987"));
    EXPECT_EQ(box(f, "TxtCF")->text(), QStringLiteral("Ro987"));
}

TEST_F(BrendWindow, AllFourBoxesBlankGiveFourMessagesAndCallNothing) {
    auto* f = open("PRL_IN_Brend");
    box(f, "TXT_ServerName")->clear();
    // The database box is blank as well, because no company was chosen, so together with the
    // server and the two dates all four checks fail.
    period(f, QString(), QStringLiteral(" "));
    ProcedureSpy spy(*procedures_);
    f->CmdPreluare_IN_Click();
    // Here too every blank box is reported, with the end of the period before its start. The user
    // and the password are not among the checks of the take-over itself.
    EXPECT_EQ(dialogs().texts(), QStringList({"Perioada sfarsit  -  Obligatoriu de completat !",
                                              "Perioada de inceput  -  Obligatoriu de completat !",
                                              "Server Name  -  Obligatoriu de completat !",
                                              "DataBase Name  -  Obligatoriu de completat !"}));
    EXPECT_TRUE(spy.calls().isEmpty());
    EXPECT_EQ(registry().find(QLatin1String(Frm_Preluare_IN_Brend::Name)), f);
}

// Purchases and export invoices close the window after the final message, while deliveries leave
// it open. The menu item sets the direction, and within the exports the radio button decides
// between deliveries and invoices.
TEST_F(BrendWindow, EachModeRunsItsFourProceduresAndClosesOrStays) {
    const struct {
        const char* item;
        bool invoices;
        brend::Source source;
        bool staysOpen;
    } cases[] = {{"PRL_IN_Brend", false, brend::Source::Purchases, false},
                 {"PRL_OUT_Brend", false, brend::Source::Deliveries, true},
                 {"PRL_OUT_Brend", true, brend::Source::ExportInvoices, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(brend::sequence(c.source).first().toStdString());
        auto* f = open(c.item);
        choose(f);
        period(f, QStringLiteral("01.03.2024"), QStringLiteral("31.03.2024"));
        f->control<QRadioButton>(QLatin1String(c.invoices ? "Fact" : "Liv"))->setChecked(true);
        ProcedureSpy spy(*procedures_);
        QPointer<Frm_Preluare_IN_Brend> alive(f);
        // Clicks the real button, so the connection between the button and its handler is tested
        // along with the sequence.
        f->control<QPushButton>(
             QLatin1String(c.source == brend::Source::Purchases ? "CmdPreluare_IN" : "CmdPreluare_OUT"))
            ->click();
        // Handles the events left behind by the click before the registry is asked whether the
        // window is still there.
        QApplication::processEvents();
        EXPECT_EQ(names(spy), brend::sequence(c.source));
        ASSERT_EQ(spy.calls().size(), 4);
        // mid(1) drops the entry at index 0, so what remains lines up with @p1 to @p7: own server,
        // own database, source server, source database, start, end and the empty seventh value.
        EXPECT_EQ(spy.calls()[0].inputs.mid(1),
                  QVariantList({serverName(), QLatin1String(Company), box(f, "TXT_ServerName")->text(),
                                QStringLiteral("Brend_A"), QStringLiteral("01.03.2024"),
                                QStringLiteral("31.03.2024"), QString()}));
        EXPECT_EQ(dialogs().texts(), QStringList({"Preluare terminata"}));
        EXPECT_EQ(registry().find(QLatin1String(Frm_Preluare_IN_Brend::Name)) != nullptr, c.staysOpen);
        // Messages and window are cleared for the next case, which expects a single message and a
        // newly opened window.
        dialogs().clear();
        discardWindows();
    }
}

TEST_F(BrendWindow, AFailingStepStopsTheSequenceAndKeepsTheWindowWithItsValues) {
    auto* f = open("PRL_IN_Brend");
    choose(f);
    // The window checks the dates only for being blank, so the impossible 31.02.2024 gets past it
    // and the first step is called; the error comes from the second.
    period(f, QStringLiteral("31.02.2024"), QStringLiteral("31.03.2024"));
    ProcedureSpy spy(*procedures_);
    // Only the second step fails. The recorded names therefore end with it, and the third and
    // fourth steps must not appear.
    spy.stub(QStringLiteral("Intrari_Preluare_In_Brend_Continut"),
             [](ProcedureContext& c) { c.fail(QStringLiteral("Data incorecta")); });
    f->CmdPreluare_IN_Click();
    EXPECT_EQ(names(spy), QStringList({"Intrari_Preluare_In_Brend", "Intrari_Preluare_In_Brend_Continut"}));
    ASSERT_EQ(dialogs().records().size(), 1);
    // Only the start of the message, with the error number and the line break, is compared; the
    // rest of the text is left open.
    EXPECT_TRUE(dialogs().lines().first().startsWith(QStringLiteral("EROARE | Eroare : -2147217900\r\n")))
        << dialogs().lines().first().toStdString();
    EXPECT_EQ(registry().find(QLatin1String(Frm_Preluare_IN_Brend::Name)), f);
    EXPECT_EQ(box(f, "TXT_PerioadaInceput")->text(), QStringLiteral("31.02.2024"));
    EXPECT_EQ(box(f, "TxtDBName")->text(), QStringLiteral("Brend_A"));
    // The running mark must be cleared on the error path as well; if it stayed set, each later
    // start from this window would be ignored.
    EXPECT_FALSE(f->running());
}

TEST_F(BrendWindow, WhileATakeOverRunsASecondStartAndClosingAreRefused) {
    auto* f = open("PRL_IN_Brend");
    choose(f);
    period(f, QStringLiteral("01.03.2024"), QStringLiteral("31.03.2024"));
    ProcedureSpy spy(*procedures_);
    // Starts as true, so the check at the end passes only if the stub really ran and the unload
    // was refused.
    bool closed = true;
    // The stub acts from inside the third of the four steps, which is the only way to reach the
    // window in the middle of a take-over without a second thread.
    spy.stub(QStringLiteral("Intrari_Setare_UE"), [&](ProcedureContext&) {
        EXPECT_TRUE(f->running());
        f->CmdPreluare_IN_Click(); // a second start does nothing
        closed = registry().unload(f);
    });
    f->CmdPreluare_IN_Click();
    EXPECT_FALSE(closed);
    // A second start that got through would repeat names in this list and add a second final
    // message below.
    EXPECT_EQ(names(spy), brend::sequence(brend::Source::Purchases));
    EXPECT_EQ(dialogs().texts(), QStringList({"Preluare terminata"}));
}

// The window repaints once after each step: work posted by a step is handled before the next one runs.
TEST_F(BrendWindow, TheWindowYieldsOnceAfterEachStep) {
    auto* f = open("PRL_OUT_Brend");
    choose(f);
    period(f, QStringLiteral("01.03.2024"), QStringLiteral("31.03.2024"));
    ProcedureSpy spy(*procedures_);
    QStringList log;
    for (const QString& name : brend::sequence(brend::Source::Deliveries))
        spy.stub(name, [&log, name](ProcedureContext&) {
            log << name;
            // The queued call runs only when events are processed. If the window did not process
            // them between steps, the log would hold the four names in a row without a yield.
            QMetaObject::invokeMethod(
                qApp, [&log] { log << QStringLiteral("yield"); }, Qt::QueuedConnection);
        });
    f->CmdPreluare_OUT_Click();
    // The last yield comes after the fourth step and is already logged when the handler returns,
    // so events are handled after the final step too.
    EXPECT_EQ(log, QStringList({"Iesiri_Preluare_In_Brend", "yield", "Iesiri_Preluare_In_Brend_Continut",
                                "yield", "Iesiri_Setare_UE", "yield", "HS_Supl_Preluate_OUT", "yield"}));
}

// The window over the other program's databases on the same server, with the real procedures.
class BrendWindowOverSource : public BrendWindow {
protected:
    void SetUp() override {
        BrendWindow::SetUp();
        procedures_ = std::make_shared<platform::db::ProcedureRegistry>();
        server::registerReportProcedures(*procedures_);
        server::registerPurchaseProcedures(*procedures_);
        server::registerExportProcedures(*procedures_);
        server::registerImportProcedures(*procedures_);
        company().setProcedures(procedures_);
        // Reads a script as UTF-8. The check is an EXPECT because the fatal form cannot be used in
        // a function that returns a value.
        auto data = [](const char* name) {
            QFile file(QStringLiteral(QO_IMPORT_DATA "/") + QLatin1String(name));
            EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
            return QString::fromUtf8(file.readAll());
        };
        createForeignDatabase(serverName(), QStringLiteral("ComunBrend"), data("brend_comun.sql"));
        // The table definitions are placed before the data in one script, since the inserts need
        // their tables.
        createForeignDatabase(serverName(), QStringLiteral("Brend_Alfa"),
                              data("brend_company.sql") + data("brend_alfa_data.sql"));
    }
    // Counts the databases attached to the company connection. One row is taken off the SQLite
    // list so that the figure with no source attached is 1, the same as the fixed answer on
    // PostgreSQL.
    int attached() {
        return onPostgres() ? 1 : int(company().rawRows(QStringLiteral("PRAGMA database_list")).size()) - 1;
    }
};

TEST_F(BrendWindowOverSource, AWrongPasswordListsNothingSilentlyAndTheRightOneListsTheCompanies) {
    const QString login = uniqueLogin(QStringLiteral("vama"));
    server().createLogin(login, QStringLiteral("Parola1"));
    // The login gets read access to the common database, which is the one the company list is read
    // from.
    grantForeignRead(serverName(), QStringLiteral("ComunBrend"), login);
    auto* f = open("PRL_IN_Brend");
    box(f, "TXT_ServerName")->setText(onPostgres() ? tcpServerName() : serverName());
    box(f, "TXT_UserName")->setText(login);
    box(f, "TXT_Password")->setText(QStringLiteral("gresita"));
    auto* combo = f->control<MultiColumnCombo>(QStringLiteral("Cmb_Firma"));
    // All three login boxes are filled, so the blank checks pass and it is the connection that
    // fails. That failure leaves the list null and the combo empty and shows no message.
    f->raiseGotFocus(combo);
    EXPECT_EQ(f->companyList(), nullptr);
    EXPECT_EQ(combo->count(), 0);
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(QLatin1Char('\n')).toStdString();

    box(f, "TXT_Password")->setText(QStringLiteral("Parola1"));
    // The same window can try again after a failed login; nothing from the first attempt prevents
    // the list from loading.
    f->raiseGotFocus(combo);
    ASSERT_NE(f->companyList(), nullptr);
    const auto list = f->companyList();
    ASSERT_EQ(list->recordCount(), 2);
    EXPECT_EQ(list->value(0).toString(), QStringLiteral("Alfa Import SRL"));
    const auto* model = combo->listView()->model();
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Nume"));
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Cod fiscal"));
    // The third column holds the database name. It is hidden from the user but still read when a
    // company is chosen.
    EXPECT_TRUE(combo->listView()->isColumnHidden(2));
    EXPECT_FALSE(f->sourceConnection().descriptor().describe().contains(QStringLiteral("Parola1")));

    // Once listed, a change of the login changes the list no more.
    box(f, "TXT_Password")->setText(QStringLiteral("alta"));
    // The password is wrong again, yet the very same recordset remains, because a list that was
    // loaded once is not requested a second time.
    f->raiseGotFocus(combo);
    EXPECT_EQ(f->companyList(), list);
    combo->setText(QStringLiteral("Beta Comert SRL"));
    f->Cmb_Firma_Validate();
    EXPECT_EQ(box(f, "TxtDBName")->text(), QStringLiteral("Brend_Beta"));
    EXPECT_EQ(box(f, "TxtCF")->text(), QStringLiteral("Ro987"));
    EXPECT_TRUE(dialogs().records().isEmpty());
}

TEST_F(BrendWindowOverSource, PurchasesOfMarchLandAndTheWindowCloses) {
    // The second run imports the same month again. The counts stay at 2 documents and 3 lines, so
    // a repeated take-over must not duplicate what is already there.
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        auto* f = open("PRL_IN_Brend");
        // Set after opening, because activation fills this box from the setting and would
        // overwrite an earlier value.
        box(f, "TXT_ServerName")->setText(serverName());
        choose(f, QStringLiteral("12345678"), QStringLiteral("Brend_Alfa"));
        period(f, QStringLiteral("01.03.2024"), QStringLiteral("31.03.2024"));
        // Without a stub the spy only records; the real procedures still run, as the row counts
        // below show.
        ProcedureSpy spy(*procedures_);
        f->CmdPreluare_IN_Click();
        QStringList steps = names(spy); // the value completion the third step calls is left out
        steps.removeIf(
            [](const QString& n) { return !brend::sequence(brend::Source::Purchases).contains(n); });
        EXPECT_EQ(steps, brend::sequence(brend::Source::Purchases));
        EXPECT_EQ(dialogs().texts(), QStringList({"Preluare terminata"}));
        dialogs().clear();
        QApplication::processEvents();
        EXPECT_EQ(registry().find(QLatin1String(Frm_Preluare_IN_Brend::Name)), nullptr);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Intrari_Antet")), 2);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Intrari_Continut WHERE Valoare_Lei IS NULL OR "
                                       "Valoare_Stat IS NULL")),
                  0);
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Intrari_Continut")), 3);
    }
}

// A bad period or a forged database name: the "Eroare : " message, nothing copied, the window open with
// its values, and nothing left attached to the company connection.
TEST_F(BrendWindowOverSource, BadPeriodsAndSourcesShowTheErrorAndCopyNothing) {
    // The first case fails on its date and the other two on the database name: one holds a path,
    // the other a quote and a comment mark.
    const struct {
        const char* start;
        const char* database;
    } cases[] = {{"31.02.2024", "Brend_Alfa"}, {"01.03.2024", "../QO_Etalon"}, {"01.03.2024", "x'; --"}};
    // The source is kept byte for byte and compared after the last case, so a failed take-over
    // must not write to the other program's database either.
    const QByteArray source = foreignFileBytes(serverName(), QStringLiteral("Brend_Alfa"));
    // One window serves all the cases, which works because an error leaves it open and ready for
    // another start.
    auto* f = open("PRL_IN_Brend");
    box(f, "TXT_ServerName")->setText(serverName());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.database);
        choose(f, QStringLiteral("1"), QLatin1String(c.database));
        period(f, QLatin1String(c.start), QStringLiteral("31.03.2024"));
        f->CmdPreluare_IN_Click();
        ASSERT_EQ(dialogs().records().size(), 1);
        EXPECT_TRUE(dialogs().lines().first().startsWith(QStringLiteral("EROARE | Eroare : ")));
        dialogs().clear();
        EXPECT_EQ(registry().find(QLatin1String(Frm_Preluare_IN_Brend::Name)), f);
        EXPECT_EQ(box(f, "TXT_PerioadaInceput")->text(), QLatin1String(c.start));
        EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Intrari_Antet")), 0);
        // An error must still detach the source; one left attached would raise this figure above
        // 1.
        EXPECT_EQ(attached(), 1);
    }
    EXPECT_EQ(foreignFileBytes(serverName(), QStringLiteral("Brend_Alfa")), source);
}

} // namespace
} // namespace qo::test

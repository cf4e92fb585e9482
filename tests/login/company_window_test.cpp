// The company window: the database name derived and cleaned, the checks before a creation, a creation
// from the template with its Firme row, letterhead and logins, a creation whose row is refused, and the
// edit of the current company's row.
#include "company_support.h"

#include "core/letterhead.h"
#include "login/company_logic.h"
#include "platform/db/transaction.h"
#include "support/error_of.h"

#include <QPixmap>
#include <QRegularExpression>
#include <QTest>

using namespace qo;

namespace {

using platform::db::CommonDatabase;
using platform::db::Connection;
using platform::db::ConnectionDescriptor;
using test::errorOf;

// Suffix that follows a box's caption in the refusal for a missing value. The messages are
// compared as whole strings, so its leading spaces and the space before the exclamation mark
// count.
const QString Mandatory = QStringLiteral("  -  Obligatoriu de completat !");

// Checks the naming helpers on their own, without a server or a window. The window tests further
// down expect the same results after a box is validated.
TEST(CompanyNames, DatabaseNamesKeepLettersDigitsAndUnderscores) {
    struct Case {
        const char* typed;
        const char* cleaned;
    };
    // Unwanted characters are dropped, not replaced, so the parts on either side close up: "
    // my-db.2024 " loses two spaces, a hyphen and a dot and becomes "mydb2024". Text made up of
    // such characters alone cleans to an empty name.
    const Case cases[] = {
        {" my-db.2024 ", "mydb2024"},
        {"Firma_Noua", "Firma_Noua"},
        {" .,!@%$/\\+-*&;: ", ""},
        {"Ăla-bala", "labala"}, // letters outside A-Z are removed too
    };
    for (const Case& c : cases)
        EXPECT_EQ(login::cleanDatabaseName(QString::fromUtf8(c.typed)), QLatin1String(c.cleaned)) << c.typed;
    // The offered name is the prefix QO_ plus the cleaned fiscal code: "RO 123.456" loses its
    // space and dot and gives QO_RO123456.
    EXPECT_EQ(login::defaultDatabaseName(QStringLiteral("RO 123.456")), QStringLiteral("QO_RO123456"));
    // An empty database name still yields the bare suffix, so a file name that is not empty does
    // not prove that a database name was given.
    EXPECT_EQ(login::dataFileName(QString()), QStringLiteral("_Data"));
    // Day and month are padded to two digits and the caller picks the separator; the same date
    // order appears with dots in the company row written by a creation.
    EXPECT_EQ(login::creationDateText(QDate(2024, 3, 5), QStringLiteral("-")), QStringLiteral("05-03-2024"));
}

// Works on the state the base fixture prepares: user ana logged in, RO777 as the current company
// and a common connection with full access. Adds a ready-filled creation form and a login with few
// rights, which tests use to provoke refusals.
class CompanyWindow : public test::CompanyTest {
protected:
    // The boxes of a company that can be created, the operating-system account ticked.
    void fillNewCompany(platform::forms::Form* f) {
        // Setting the text from code does not stand for leaving the box, so validation is run by
        // hand. It fills in the database name QO_RO123456, which this helper does not type itself;
        // without it the creation would stop at the missing name.
        box(f, "Firma_CF")->setText(QStringLiteral("RO 123.456"));
        f->validate(box(f, "Firma_CF"));
        box(f, "Firma_Nume")->setText(QStringLiteral("Firma Noua SRL"));
        // The three lengths probe how values fit their columns: 80 characters are stored as 50, 30
        // are stored whole and 120 are stored as 100, as the creation test verifies.
        box(f, "Firma_Judet")->setText(QString(80, QLatin1Char('J')));
        box(f, "Persoana_Intrastat")->setText(QString(30, QLatin1Char('P')));
        box(f, "Functie_1")->setText(QString(120, QLatin1Char('F')));
        box(f, "Firma_Email")->setText(QStringLiteral("noua@firma.ro"));
        f->control<QCheckBox>(QStringLiteral("Check_ValStatistica"))->setChecked(true);
        // With this box ticked no sa password is asked for; left unticked, the empty password
        // would block the creation.
        f->control<QCheckBox>(QStringLiteral("UseWinNT"))->setChecked(true);
    }
    // A login that may read the common database and the template, and nothing else.
    QString readerOfTemplate() {
        // Logins belong to the whole server and not to one database, so a distinct name keeps this
        // one from colliding with others.
        const QString login = uniqueLogin(QStringLiteral("cititor"));
        server::Server s = server();
        s.createLogin(login, QStringLiteral("Parola1"));
        // Each database needs its own grant and role. The company databases get neither here, so
        // any right the login later has in a new company must come from the creation.
        for (const char* db : {CommonDatabase, server::TemplateDatabase}) {
            s.grantAccess(QLatin1String(db), login);
            s.addRoleMember(QLatin1String(db), QStringLiteral("db_DoarCitire"), login);
        }
        // Callers get just the name; to connect they must pass the same password, Parola1, that
        // was set above.
        return login;
    }
};

// The login name offered comes from the shared state (ana), while the password box stays empty.
// Creation and editing share one window, so the test also checks which controls each mode shows.
TEST_F(CompanyWindow, CreateModeStartsEmptyWithTheLoginNameAndNoPassword) {
    auto* f = openCompanyWindow(true);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Creare Firma Noua"));
    EXPECT_EQ(box(f, "Txt_SA")->text(), QStringLiteral("ana"));
    EXPECT_TRUE(box(f, "Txt_Sa_Pass")->text().isEmpty());
    EXPECT_TRUE(box(f, "Firma_Nume")->text().isEmpty());
    for (const char* shown : {"NumeBazaDeDate", "FisierBazaDeDate", "CmdCreazaFirma", "UseWinNT", "Label17"})
        EXPECT_TRUE(f->findControl(QLatin1String(shown))->isVisible()) << shown;
    EXPECT_FALSE(f->findControl(QStringLiteral("CmdRetine"))->isVisible());
}

// Follows the name box through three steps: filled from the fiscal code while empty, replaced by a
// typed name, then left alone when the fiscal code changes.
TEST_F(CompanyWindow, FiscalCodeOffersADatabaseNameOnlyWhileNoneIsTyped) {
    auto* f = openCompanyWindow(true);
    box(f, "Firma_CF")->setText(QStringLiteral("RO 123.456"));
    f->validate(box(f, "Firma_CF"));
    EXPECT_EQ(box(f, "NumeBazaDeDate")->text(), QStringLiteral("QO_RO123456"));
    EXPECT_EQ(box(f, "FisierBazaDeDate")->text(), QStringLiteral("QO_RO123456_Data"));

    // Validating the name box cleans what was typed and derives the file name again, so the two
    // boxes stay in step.
    box(f, "NumeBazaDeDate")->setText(QStringLiteral(" my-db.2024 "));
    f->validate(box(f, "NumeBazaDeDate"));
    EXPECT_EQ(box(f, "NumeBazaDeDate")->text(), QStringLiteral("mydb2024"));
    EXPECT_EQ(box(f, "FisierBazaDeDate")->text(), QStringLiteral("mydb2024_Data"));
    // RO 999 would give QO_RO999, but the box already holds mydb2024, and a name that is present
    // wins.
    box(f, "Firma_CF")->setText(QStringLiteral("RO 999"));
    f->validate(box(f, "Firma_CF"));
    EXPECT_EQ(box(f, "NumeBazaDeDate")->text(), QStringLiteral("mydb2024"));
}

// Runs three incomplete forms through the create button. Each must give exactly its messages, in
// order, and leave the window open.
TEST_F(CompanyWindow, MandatoryBoxesAreReportedInOrderAndNothingIsCreated) {
    struct Case {
        const char* name;
        const char* fiscalCode;
        const char* database;
        bool osAccount;
        QStringList messages;
    };
    // The first case also lacks the sa password, yet that is not reported: it comes up only once
    // the other boxes are filled, as in the third case. In the second, "-.-" cleans to nothing and
    // so counts as a missing database name.
    const Case cases[] = {
        {"",
         "",
         "",
         false,
         {QStringLiteral("Nume Baza De Date") + Mandatory, QStringLiteral("Nume Firma") + Mandatory,
          QStringLiteral("Cod Fiscal") + Mandatory}},
        {"Firma", "RO1", "-.-", true, {QStringLiteral("Nume Baza De Date") + Mandatory}},
        {"Firma", "RO1", "Noua", false, {QStringLiteral("Parola sa") + Mandatory}},
    };
    // The list of databases is taken before the loop, so one comparison at the end covers all
    // three attempts.
    const QStringList before = server().databases();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.database);
        // Dialog records pile up across attempts, so they are emptied for each case; otherwise the
        // messages of earlier cases would be compared too.
        dialogs().clear();
        auto* f = openCompanyWindow(true);
        box(f, "Firma_Nume")->setText(QLatin1String(c.name));
        box(f, "Firma_CF")->setText(QLatin1String(c.fiscalCode));
        box(f, "NumeBazaDeDate")->setText(QLatin1String(c.database));
        f->control<QCheckBox>(QStringLiteral("UseWinNT"))->setChecked(c.osAccount);
        click(f, "CmdCreazaFirma");
        EXPECT_EQ(dialogs().texts(), c.messages);
        EXPECT_TRUE(isLoaded("Frm_Creare_Firma"));
        // A refused creation keeps the window loaded, so it is unloaded by hand to give the next
        // case a fresh one.
        platform::forms::registry().unload(f);
    }
    EXPECT_EQ(server().databases(), before);
}

// Takes the two uniqueness checks one at a time, on the same window, since a refusal leaves it
// open for correction.
TEST_F(CompanyWindow, TakenFiscalCodeOrDatabaseIsRefusedAndTheTemplateStays) {
    auto* f = openCompanyWindow(true);
    fillNewCompany(f);
    // Differs from the stored RO777 in letter case alone and must still be found. The box is not
    // validated again, and the database name stays QO_RO123456, so the fiscal code is the sole
    // conflict.
    box(f, "Firma_CF")->setText(QStringLiteral("ro777"));
    click(f, "CmdCreazaFirma");
    EXPECT_EQ(dialogs().lines(),
              QStringList{QStringLiteral("EROARE | Exista deja firma cu codul fiscal : ro777")});

    dialogs().clear();
    box(f, "Firma_CF")->setText(QStringLiteral("RO 123.456"));
    // Now the fiscal code is free and the database name clashes, again in a different letter case
    // from the existing Firma_Test.
    box(f, "NumeBazaDeDate")->setText(QStringLiteral("firma_test"));
    click(f, "CmdCreazaFirma");
    EXPECT_EQ(dialogs().lines(),
              QStringList{QStringLiteral("EROARE | Exista baza de date cu numele : firma_test")});
    EXPECT_EQ(dialogs().records().value(0).icon, platform::dialogs::Icon::Critical);
    EXPECT_TRUE(isLoaded("Frm_Creare_Firma"));
    EXPECT_EQ(firmeRows(), 2); // the template's and the current company's
    // A query on the template must still succeed, which shows that neither refusal removed or
    // damaged the source of later creations.
    EXPECT_EQ(errorOf([&] {
                  open(QLatin1String(server::TemplateDatabase)).query(QStringLiteral("SELECT * FROM MA"));
              }),
              0);
}

TEST_F(CompanyWindow, CreationCopiesTheTemplateAndWritesTheCompanyRow) {
    const QString logo = pictureFile("sigla.bmp", Qt::darkGreen);
    auto* f = openCompanyWindow(true);
    fillNewCompany(f);
    // The answer to the file dialog is queued before the click that opens the dialog, because the
    // click runs the whole choice before it returns.
    dialogs().replyFile(logo);
    click(f, "CmdLogo");
    click(f, "CmdCreazaFirma");

    ASSERT_EQ(dialogs().lines(), QStringList{QStringLiteral("MESAJ | FIRMA A FOST CREATA")});
    // The file dialog takes record 0 but adds no line of text, so the closing message is record 1
    // although it is the single entry in the lines.
    EXPECT_EQ(dialogs().records().value(1).icon, platform::dialogs::Icon::Information);
    EXPECT_FALSE(isLoaded("Frm_Creare_Firma"));

    server::Server s = server();
    ASSERT_TRUE(s.databaseExists(QStringLiteral("QO_RO123456")));
    Connection created = open(QStringLiteral("QO_RO123456"));
    Connection templ = open(QLatin1String(server::TemplateDatabase));
    // Equal row counts in the version table show that rows were copied along with the tables; the
    // field count of SeriiFacturi checks a table's structure.
    const QString versions = QStringLiteral("SELECT * FROM Versiune_Schema");
    EXPECT_EQ(created.query(versions)->recordCount(), templ.query(versions)->recordCount());
    EXPECT_EQ(created.query(QStringLiteral("SELECT * FROM SeriiFacturi"))->fieldCount(),
              templ.query(QStringLiteral("SELECT * FROM SeriiFacturi"))->fieldCount());

    const QString code = QStringLiteral("RO 123.456");
    EXPECT_EQ(firmeValue(code, "Nume_Firma").toString(), QStringLiteral("Firma Noua SRL"));
    // Values longer than their column are cut instead of failing the insert: 80 characters become
    // 50 here, and 120 become 100 for Functie_1.
    EXPECT_EQ(firmeValue(code, "Judet_Firma").toString(), QString(50, QLatin1Char('J')));
    EXPECT_EQ(firmeValue(code, "Persoana_Intrastat").toString(), QString(30, QLatin1Char('P')));
    EXPECT_EQ(firmeValue(code, "Functie_1").toString(), QString(100, QLatin1Char('F')));
    EXPECT_EQ(firmeValue(code, "DataBaseName").toString(), QStringLiteral("QO_RO123456"));
    EXPECT_EQ(firmeValue(code, "DataBaseFile").toString(), s.dataFileOf(QStringLiteral("QO_RO123456")));
    EXPECT_EQ(firmeValue(code, "MultiFirma").toInt(), 0);
    EXPECT_EQ(firmeValue(code, "CreataLaData").toString(), QStringLiteral("15.01.2024"));
    EXPECT_EQ(firmeValue(code, "NumeServer").toString(), QStringLiteral("(local)"));
    EXPECT_EQ(firmeValue(code, "ValoareStatistica").toInt(), 1);
    // The picture is stored byte for byte as it is in the file, not encoded again.
    EXPECT_EQ(firmeValue(code, "Antet").toByteArray(), bytesOf(logo));

    // Offered at the next login; the user stays on the current company.
    auto list = login::readCompanyList(*core::shared().Common_Connection);
    QStringList names;
    for (list->moveFirst(); !list->eof(); list->moveNext())
        names << list->value(QStringLiteral("Nume_firma")).toString();
    EXPECT_TRUE(names.contains(QStringLiteral("Firma Noua SRL")));
    EXPECT_EQ(core::shared().Company_Fiscal_Code, QLatin1String(FiscalCode));
}

TEST_F(CompanyWindow, RefusedCompanyRowLeavesNeitherDatabaseNorRow) {
    // The login's own connection may only read: the server work succeeds, the row is refused.
    auto d = access(QLatin1String(CommonDatabase));
    // Only the shared connection is restricted. The database is therefore created first and the
    // insert into Firme fails afterwards, which forces the creation to undo work already done.
    d.readOnly = true;
    useCommonConnection(d);
    const QStringList before = server().databases();
    auto* f = openCompanyWindow(true);
    fillNewCompany(f);
    click(f, "CmdCreazaFirma");

    ASSERT_EQ(dialogs().texts().size(), 1);
    // The text must hold an error number, possibly negative, then a line break and a description.
    // Neither value is fixed, because they depend on the server that refuses.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^Eroare: -?\\d+\r\n\\S")).match(dialogs().texts()[0]).hasMatch())
        << dialogs().texts()[0].toStdString();
    EXPECT_EQ(dialogs().records()[0].icon, platform::dialogs::Icon::None);
    EXPECT_TRUE(isLoaded("Frm_Creare_Firma"));
    EXPECT_EQ(box(f, "Firma_Nume")->text(), QStringLiteral("Firma Noua SRL"));
    // The same list as before means that the database made ahead of the refused row was removed
    // again.
    EXPECT_EQ(server().databases(), before);
    // The helper returns a null value when no row matches, so a null key column means that the row
    // is absent.
    EXPECT_TRUE(firmeValue(QStringLiteral("RO 123.456"), "Cod_Fiscal").isNull());
}

TEST_F(CompanyWindow, LoginsOfTheTemplateReachTheNewCompanyWithTheirRights) {
    const QString reader = readerOfTemplate();
    auto* f = openCompanyWindow(true);
    fillNewCompany(f);
    click(f, "CmdCreazaFirma");
    ASSERT_EQ(dialogs().texts(), QStringList{QStringLiteral("FIRMA A FOST CREATA")});

    // Connects as the reader itself, not with the fixture's rights. The test granted it nothing in
    // the new database, so opening it already proves that the access was carried over.
    Connection c;
    c.open(ConnectionDescriptor::login(serverName(), QStringLiteral("QO_RO123456"), reader,
                                       QStringLiteral("Parola1")));
    EXPECT_EQ(c.query(QStringLiteral("SELECT * FROM Versiune_Schema"))->recordCount() > 0, true);
    EXPECT_NE(errorOf([&] {
                  c.execute(QStringLiteral("INSERT INTO SeriiFacturi (Seria) VALUES (?)"),
                            {QStringLiteral("X")});
              }),
              0);
    // On PostgreSQL a grant on existing tables does not cover tables created later unless default
    // privileges say so; hence the extra check there. On the other server the connection's
    // read-only state ends the test.
    if (!onPostgres()) {
        EXPECT_TRUE(c.isReadOnly());
        return;
    }
    // A table a later script adds is readable too, and no more than readable.
    open(QStringLiteral("QO_RO123456"))
        .execute(QStringLiteral("CREATE TABLE Adaugat_Ulterior (Cod INTEGER)"));
    EXPECT_EQ(errorOf([&] { c.query(QStringLiteral("SELECT * FROM Adaugat_Ulterior")); }), 0);
    EXPECT_NE(errorOf([&] { c.execute(QStringLiteral("INSERT INTO Adaugat_Ulterior (Cod) VALUES (1)")); }),
              0);
}

TEST_F(CompanyWindow, EditShowsTheCurrentCompanyAndItsPicture) {
    // Stored before the window opens, since the edit mode reads the picture while it loads.
    ASSERT_TRUE(core::Save_Letterhead(QLatin1String(FiscalCode), pictureFile("antet.bmp", Qt::red)));
    auto* f = openCompanyWindow(false);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(box(f, "Firma_Nume")->text(), QStringLiteral("Firma Test SRL"));
    EXPECT_EQ(box(f, "Firma_Email")->text(), QStringLiteral("birou@test.ro"));
    // The fiscal code is the key by which the Firme row is found, so it cannot be changed while
    // editing.
    EXPECT_FALSE(box(f, "Firma_CF")->isEnabled());
    EXPECT_FALSE(f->findControl(QStringLiteral("Logo"))->property("pixmap").value<QPixmap>().isNull());
    EXPECT_TRUE(f->findControl(QStringLiteral("CmdRetine"))->isVisible());
    for (const char* hidden :
         {"NumeBazaDeDate", "CmdCreazaFirma", "Txt_SA", "Txt_Sa_Pass", "UseWinNT", "Label15"})
        EXPECT_FALSE(f->findControl(QLatin1String(hidden))->isVisible()) << hidden;
    EXPECT_TRUE(dialogs().records().isEmpty());
}

TEST_F(CompanyWindow, EditSaveWritesTheRowAndRefreshesTheCompanyRecord) {
    const QString logo = pictureFile("sigla.bmp", Qt::blue);
    auto* f = openCompanyWindow(false);
    // Name and e-mail are emptied on purpose: the save does not refuse them but puts "x" and the
    // placeholder address in their place, as the shared state shows below.
    box(f, "Firma_Nume")->setText(QString());
    box(f, "Firma_Email")->setText(QString());
    box(f, "Firma_Oras")->setText(QStringLiteral("Cluj"));
    f->control<QCheckBox>(QStringLiteral("Check_ValStatistica"))->setChecked(true);
    dialogs().replyFile(logo);
    click(f, "CmdLogo");
    click(f, "CmdRetine");

    ASSERT_EQ(dialogs().texts(), QStringList{QStringLiteral("Actualizare Terminata")});
    EXPECT_FALSE(dialogs().records()[1].givenTitle.has_value());
    EXPECT_EQ(dialogs().records()[1].icon, platform::dialogs::Icon::Information);
    EXPECT_FALSE(isLoaded("Frm_Creare_Firma"));
    EXPECT_EQ(firmeValue(QLatin1String(FiscalCode), "Oras_Firma").toString(), QStringLiteral("Cluj"));
    EXPECT_EQ(firmeValue(QLatin1String(FiscalCode), "ValoareStatistica").toInt(), 1);
    EXPECT_EQ(firmeValue(QLatin1String(FiscalCode), "Antet").toByteArray(), bytesOf(logo));
    // The shared record must follow the save at once, without a new login, or other windows would
    // go on using the old company data.
    const core::SharedState& st = core::shared();
    EXPECT_EQ(st.Company_Name, QStringLiteral("x"));
    EXPECT_EQ(st.Company_Email, QLatin1String(login::PlaceholderEmail));
    EXPECT_EQ(st.Company_Town, QStringLiteral("Cluj"));
    EXPECT_EQ(st.Company_Declares_Statistical_Value, 1);
    EXPECT_EQ(st.Company_Fiscal_Code, QLatin1String(FiscalCode));
}

// A box shorter than its column (the Intrastat person: 30 of 100) shows a longer stored value whole and
// keeps it through a save; its length limits typing only.
TEST_F(CompanyWindow, ABoxShorterThanItsColumnShowsAndKeepsALongerStoredValue) {
    const QString person = QString(60, QLatin1Char('P'));
    // Written straight to the table, because typing could not get 60 characters into a box limited
    // to 30.
    core::shared().Common_Connection->execute(
        QStringLiteral("UPDATE Firme SET Persoana_Intrastat = ? WHERE Cod_Fiscal = ?"),
        {person, QLatin1String(FiscalCode)});
    auto* f = openCompanyWindow(false);
    ASSERT_NE(f, nullptr);
    QLineEdit* box30 = box(f, "Persoana_Intrastat");
    EXPECT_EQ(box30->text(), person);
    // The cursor goes to the end with nothing selected, so each key would lengthen a text already
    // past the limit and is refused.
    box30->setFocus();
    box30->end(false);
    QTest::keyClicks(box30, QStringLiteral("xy")); // no longer than it was
    EXPECT_EQ(box30->text(), person);
    // Shift and Left select the last character. The x replaces it and the length stays 60; the y
    // would make 61 and is refused, leaving 59 P and one x.
    QTest::keyClick(box30, Qt::Key_Left, Qt::ShiftModifier); // one character typed over
    QTest::keyClicks(box30, QStringLiteral("xy"));
    EXPECT_EQ(box30->text(), QString(59, QLatin1Char('P')) + QLatin1Char('x'));
    // Puts the stored value back so that the save can be checked for keeping all 60 characters;
    // the changed town proves that the row was really written.
    box30->setText(person);
    box(f, "Firma_Oras")->setText(QStringLiteral("Cluj"));
    click(f, "CmdRetine");
    EXPECT_EQ(firmeValue(QLatin1String(FiscalCode), "Persoana_Intrastat").toString(), person);
    EXPECT_EQ(firmeValue(QLatin1String(FiscalCode), "Oras_Firma").toString(), QStringLiteral("Cluj"));

    // Typed into an empty box, the text stops at the box's length.
    f = openCompanyWindow(false);
    ASSERT_NE(f, nullptr);
    box30 = box(f, "Persoana_Intrastat");
    // Emptied first, because the stored 60 characters would leave no room for typing: of the 35
    // keys, 30 are taken.
    box30->clear();
    QTest::keyClicks(box30, QString(35, QLatin1Char('N')));
    EXPECT_EQ(box30->text(), QString(30, QLatin1Char('N')));
}

TEST_F(CompanyWindow, EditClosedWithoutOkOrPictureDialogLeftEmptyStoresNothing) {
    auto* f = openCompanyWindow(false);
    box(f, "Firma_Nume")->setText(QStringLiteral("Alt Nume"));
    // Replies are used up in order: no value stands for a cancelled dialog, an empty string for
    // one confirmed without a file name. Only the second produces a message.
    dialogs().replyFile(std::nullopt).replyFile(QString());
    click(f, "CmdLogo"); // cancelled: nothing chosen, nothing said
    click(f, "CmdLogo"); // no file name at all
    EXPECT_EQ(dialogs().lines(),
              QStringList{QStringLiteral("Eroare | Nume fisier invalid sau nu este tip imagine")});
    EXPECT_EQ(dialogs().records().last().icon, platform::dialogs::Icon::Exclamation);
    // Unloading without the save button discards the changed name, so the row keeps its values and
    // the picture column stays null.
    platform::forms::registry().unload(f);
    EXPECT_EQ(firmeValue(QLatin1String(FiscalCode), "Nume_Firma").toString(),
              QStringLiteral("Firma Test SRL"));
    EXPECT_TRUE(firmeValue(QLatin1String(FiscalCode), "Antet").isNull());
}

TEST_F(CompanyWindow, ReadOnlyLoginIsShownTheRefusalOfItsSaveAndKeepsItsEdits) {
    const QString reader = readerOfTemplate();
    // The shared connection is swapped before the window opens, so both loading and saving run
    // with the reader's rights: the row can be shown, but its update is refused by the server.
    useCommonConnection(ConnectionDescriptor::login(serverName(), QLatin1String(CommonDatabase), reader,
                                                    QStringLiteral("Parola1")));
    auto* f = openCompanyWindow(false);
    ASSERT_NE(f, nullptr);
    box(f, "Firma_Oras")->setText(QStringLiteral("Iasi"));
    click(f, "CmdRetine");

    ASSERT_EQ(dialogs().texts().size(), 1) << dialogs().lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^Eroare: -?\\d+\r\n\\S")).match(dialogs().texts()[0]).hasMatch())
        << dialogs().texts()[0].toStdString();
    EXPECT_TRUE(isLoaded("Frm_Creare_Firma"));
    EXPECT_EQ(box(f, "Firma_Oras")->text(), QStringLiteral("Iasi"));
    // The set-up row has no town, so a null here means that Iasi did not reach the table although
    // the box still shows it.
    EXPECT_TRUE(firmeValue(QLatin1String(FiscalCode), "Oras_Firma").isNull());
}

} // namespace

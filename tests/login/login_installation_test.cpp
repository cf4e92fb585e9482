// The installation without its window: what it tells apart and how it takes up a run that stopped.
#include "login_support.h"

#include "login/server_setup.h"
#include "support/error_of.h"

using namespace qo;
using login::InstallOutcome;

namespace {

// Collects what installDatabases passes to its notice callback, in order and without the icon, so
// a test can compare the whole sequence. The list grows over every run within a test, so a test
// that installs twice has to clear it in between.
class Installation : public test::LoginTest {
protected:
    // The OS account on the server: on PostgreSQL the socket's own account may create schemas.
    platform::db::ConnectionDescriptor descriptor(const char* database) const {
        return access(QLatin1String(database));
    }
    InstallOutcome install(const platform::db::ConnectionDescriptor& common,
                           const std::function<void()>& yield = {}) {
        // Master access is the same for each run while the caller chooses the common descriptor,
        // so a test can spoil the common login alone. Errors are not caught here and reach the
        // test.
        return login::installDatabases(
            descriptor("Master"), common,
            [this](const QString& text, platform::dialogs::Icon) { notices_ << text; }, yield);
    }
    QStringList notices_;
};

TEST_F(Installation, ARunStoppedAfterTheCommonDatabaseIsTakenUpByTheNext) {
    // Beta SRL is listed in the common database but its file is not shipped, which is what
    // produces the missing-file notice in the second run.
    shipImages({{QStringLiteral("RO1"), QStringLiteral("Alfa SA"), QStringLiteral("Alfa_Db")},
                {QStringLiteral("RO2"), QStringLiteral("Beta SRL"), QStringLiteral("Beta_Db"), false}});
    const auto common = descriptor("Rizor_Udirorore");
    // The program ends in the first pause after the common database is attached.
    EXPECT_THROW(
        install(common, [] { throw Error(err::EngineError, QStringLiteral("the program was ended")); }),
        Error);
    // The opening notice alone: the run was ended before the first "S-A INSTALAT".
    EXPECT_EQ(notices_, QStringList{QStringLiteral("In continuare se vor instala bazele de date")});
    // The common database is attached by now, so its presence alone must not count as a finished
    // installation.
    EXPECT_EQ(login::installState(descriptor("Master"), common), login::InstallState::Unfinished);

    // The configuration window offers the installation again, though the common database opens.
    core::SharedState& shared = core::shared();
    // The window gets its connection from the shared state, not from the descriptors above, so
    // these are set before it is loaded.
    shared.Server_Name = serverName();
    shared.Common_Database_Name = QStringLiteral("Rizor_Udirorore");
    shared.Use_Windows_Authentication = onPostgres();
    auto* f = showForm("Frm_Configurare");
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->findControl(QStringLiteral("CmdInstallData"))->isVisibleTo(f));
    EXPECT_FALSE(f->findControl(QStringLiteral("CmdOk"))->isVisibleTo(f));
    platform::forms::registry().unload(f);

    notices_.clear();
    EXPECT_EQ(install(common), InstallOutcome::Completed);
    const QString folder = programFolder() + QStringLiteral("/Database/");
    // The template comes before the companies, and the common database attached by the first run
    // gets no notice. A missing company file is reported and the run still ends as Completed.
    EXPECT_EQ(notices_,
              (QStringList{QStringLiteral("In continuare se vor instala bazele de date"),
                           QStringLiteral("S-A INSTALAT :QO_Etalon"), QStringLiteral("S-A INSTALAT :Alfa_Db"),
                           QStringLiteral("NU GASESC FISIERUL\r\n") + folder +
                               QStringLiteral("Beta_Db_Data.mdf\r\nCopiati fisierul in ") + folder,
                           QStringLiteral("Copiere Terminata")}));
    server::Server s = server();
    for (const char* db : {"Rizor_Udirorore", "QO_Etalon", "Alfa_Db"})
        EXPECT_TRUE(s.databaseExists(QLatin1String(db))) << db;
    // The installation also points the reports at this program folder. With no rows MIN gives
    // Null, hence an empty string, and the comparison fails.
    EXPECT_EQ(open(QStringLiteral("Rizor_Udirorore"))
                  .scalar(QStringLiteral("SELECT MIN(XML_PATH) FROM Reports"))
                  .toString(),
              programFolder() + QStringLiteral("/System/ReportDefinition/"));

    // Finished: a further run does nothing.
    notices_.clear();
    EXPECT_EQ(install(common), InstallOutcome::AlreadyInstalled);
    EXPECT_TRUE(notices_.isEmpty());
}

TEST_F(Installation, ACommonDatabaseThatCannotBeOpenedIsReportedNotInstalledAgain) {
    shipImages({});
    server::Server s = server();
    s.createDatabase(QStringLiteral("Rizor_Udirorore"));
    const QString user = uniqueLogin(QStringLiteral("instalator"));
    s.createLogin(user, QStringLiteral("parola"));
    // The login was created with "parola", so "alta" gets a refused login and not a missing
    // database.
    const auto wrong = platform::db::ConnectionDescriptor::login(
        onPostgres() ? tcpServerName() : serverName(), QStringLiteral("Rizor_Udirorore"), user,
        QStringLiteral("alta"));
    // The refusal has to surface before the first notice: taking it for a missing database would
    // start an installation over an existing one.
    EXPECT_EQ(test::errorOf([&] { install(wrong); }), err::LoginRefused);
    EXPECT_TRUE(notices_.isEmpty());
    // A refused login says nothing about what is installed, so installState throws instead of
    // returning a state.
    EXPECT_THROW(login::installState(descriptor("Master"), wrong), Error);

    // Missing altogether: that is the one case the installation starts from.
    EXPECT_EQ(login::installState(descriptor("Master"), descriptor("Alta_Baza")),
              login::InstallState::NotInstalled);
}

} // namespace

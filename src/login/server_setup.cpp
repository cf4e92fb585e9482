/*
 * Opens and tests a database server and installs the shipped databases on it. installDatabases()
 * asks installState() whether there is work to do, marks the installation in the server's own
 * database, attaches the common database, reads the company list from it and attaches each
 * company's file. The mark links one run to the next: an error that leaves the function early also
 * leaves the row, and the next run resumes as Unfinished. Texts for the user go out through
 * `notice`, and `yield` gives the caller a turn between steps.
 */
#include "login/server_setup.h"

#include "core/value_tests.h"
#include "platform/core/paths.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/transaction.h"
#include "server/server.h"

namespace qo::login {

using platform::db::Connection;
using platform::db::ConnectionDescriptor;
using platform::dialogs::Icon;

namespace {

const QString CrLf = QStringLiteral("\r\n");

// The callback is optional, and calling an empty std::function throws std::bad_function_call.
void yieldWith(const std::function<void()>& yield) {
    if (yield)
        yield();
}

// The row that says an installation is under way, in the server's own database.
void markInstallation(server::Server& server, bool underWay) {
    // A resumed run sets the mark again; ON CONFLICT DO NOTHING lets that insert pass over a row
    // it conflicts with instead of failing.
    Connection master = server.open(QLatin1String(platform::db::MasterDatabase));
    if (underWay)
        master.execute(QStringLiteral("INSERT INTO Instalare_In_Curs (Baza_Date, Inceputa_La) VALUES (?, ") +
                           master.dialect().nowText() + QStringLiteral(") ON CONFLICT DO NOTHING"),
                       {QLatin1String(InstalledCommonDatabase)});
    else
        master.execute(QStringLiteral("DELETE FROM Instalare_In_Curs WHERE Baza_Date = ?"),
                       {QLatin1String(InstalledCommonDatabase)});
}

// ensureMaster() has to come first, since the query needs the server's own database to exist.
bool installationUnderWay(server::Server& server) {
    server.ensureMaster();
    return server.open(QLatin1String(platform::db::MasterDatabase))
               .query(QStringLiteral("SELECT 1 FROM Instalare_In_Curs WHERE Baza_Date = ?"),
                      {QLatin1String(InstalledCommonDatabase)})
               ->recordCount() > 0;
}

} // namespace

// With the operating-system account, the user and password are ignored.
ConnectionDescriptor serverDescriptor(const QString& server, const QString& database, bool osAccount,
                                      const QString& user, const QString& password) {
    return osAccount ? ConnectionDescriptor::osAccount(server, database)
                     : ConnectionDescriptor::login(server, database, user, password);
}

Connection openMaster(const ConnectionDescriptor& master) {
    server::Server server(master);
    server.ensureMaster();
    return server.open(QLatin1String(platform::db::MasterDatabase));
}

QString shippedDataFolder() {
    return platform::paths::withFinalSeparator(platform::paths::progPath(QStringLiteral("Database")));
}

QString shippedDataFile(const QString& databaseName) {
    return shippedDataFolder() + databaseName + QStringLiteral("_Data.mdf");
}

QString reportDefinitionFolder() {
    return platform::paths::withFinalSeparator(
        platform::paths::progPath(QStringLiteral("System/ReportDefinition")));
}

// Opening the common database is the test itself; the mark is consulted only once that has
// succeeded.
InstallState installState(const ConnectionDescriptor& master, const ConnectionDescriptor& common) {
    server::Server server(master);
    try {
        Connection probe;
        probe.open(common);
    } catch (const Error& e) {
        // Unreachable alone does not prove the database missing, so the server is asked as well.
        // Any other error, or a database that exists but does not open, goes on to the caller and
        // cannot be mistaken for a first installation.
        if (e.number() == err::Unreachable && !server.databaseExists(common.database))
            return InstallState::NotInstalled;
        throw;
    }
    return installationUnderWay(server) ? InstallState::Unfinished : InstallState::Installed;
}

InstallOutcome installDatabases(const ConnectionDescriptor& master, const ConnectionDescriptor& common,
                                const InstallNotice& notice, const std::function<void()>& yield) {
    // An error raised here leaves before the first notice and before the mark is set.
    const InstallState state = installState(master, common);
    if (state == InstallState::Installed)
        return InstallOutcome::AlreadyInstalled;

    // Unlike `yield`, `notice` is called without a test, so it must not be empty.
    notice(QStringLiteral("In continuare se vor instala bazele de date"), Icon::Information);
    server::Server server(master);
    server.ensureMaster();
    markInstallation(server, true); // before anything is attached
    const QString commonName = QLatin1String(InstalledCommonDatabase);
    // A run that stopped leaves what it attached whole (a database is put in place only when complete);
    // one that is there without its scripts, left by an older build, is attached again.
    if (state == InstallState::NotInstalled || !server.isComplete(commonName)) {
        server.attach(commonName, shippedDataFile(commonName), true);
        yieldWith(yield);
        notice(QStringLiteral("Date generale au fost instalate"), Icon::None);
    }

    yieldWith(yield);
    Connection commonConnection;
    // This works only after the attach above, because the company list is stored in the common
    // database.
    commonConnection.open(common);
    yieldWith(yield);
    auto companies = commonConnection.query(QStringLiteral("SELECT Nume_Firma, DataBaseName FROM Firme"));
    if (companies->recordCount() == 0) {
        // An empty list counts as finished: with the mark gone, the next run finds the state
        // Installed and does nothing.
        markInstallation(server, false);
        return InstallOutcome::NoCompanies;
    }

    pointReportCatalogue(commonConnection, reportDefinitionFolder());
    yieldWith(yield);

    for (companies->moveFirst(); !companies->eof(); companies->moveNext()) {
        const QVariant name = companies->value(QStringLiteral("DataBaseName"));
        // A null DataBaseName is turned into an empty name.
        const QString databaseName = core::Value_Or_Default(name, QString()).toString();
        // If a run stopped after two of five companies, those two are passed over without a notice
        // and the other three are handled. A database that is there but not complete is not
        // skipped.
        if (state == InstallState::Unfinished && server.databaseExists(databaseName) &&
            server.isComplete(databaseName))
            continue; // attached by the run that stopped
        const QString file = shippedDataFile(databaseName);
        if (core::File_Exists(file)) {
            server.attach(databaseName, file, state == InstallState::Unfinished);
            yieldWith(yield);
            notice(QStringLiteral("S-A INSTALAT :") + databaseName, Icon::None);
        } else {
            // A missing file does not stop the loop or change the outcome. The mark is still
            // cleared at the end, so a later run returns AlreadyInstalled without looking for the
            // file again.
            notice(QStringLiteral("NU GASESC FISIERUL") + CrLf + file + CrLf +
                       QStringLiteral("Copiati fisierul in ") + shippedDataFolder(),
                   Icon::Critical);
        }
    }
    // The recordset came from commonConnection, so it is released before that connection closes.
    companies.reset();
    commonConnection.close();
    // Reached only when no step has thrown; clearing the mark earlier would make a run that stops
    // among the companies look Installed.
    markInstallation(server, false);
    notice(QStringLiteral("Copiere Terminata"), Icon::None);
    return InstallOutcome::Completed;
}

} // namespace qo::login

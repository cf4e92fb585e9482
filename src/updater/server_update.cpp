#include "updater/server_update.h"

#include "core/value_tests.h"
#include "platform/core/error.h"
#include "platform/core/paths.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/server_address.h"
#include "platform/dialogs/dialog_service.h"
#include "server/report_catalogue.h"
#include "server/schema_runner.h"
#include "server/server.h"
#include "updater/script_logs.h"

#include <QDir>

#include <optional>

namespace qo::updater {

using platform::db::Backend;
using platform::db::Connection;
using platform::db::ConnectionDescriptor;
using server::SchemaKind;
namespace dialogs = platform::dialogs;

namespace {

const QString CrLf = QStringLiteral("\r\n");

// The scripts of one package folder, read once for every database of its kind.
struct KindScripts {
    QString folder; // its name in the package, for messages
    QList<server::SchemaScript> scripts;
    QStringList otherForm;
    QString error; // the folder's scripts could not be read (two scripts of one number, a missing include)
};

KindScripts readScripts(const QString& package, const QString& folder, Backend backend) {
    KindScripts k;
    k.folder = QStringLiteral("Script/") + folder;
    try {
        const server::FolderScripts found = server::folderScripts(
            package + QStringLiteral("Script/") + folder, package + QStringLiteral("Script"), backend);
        k.scripts = found.scripts;
        k.otherForm = found.otherForm;
    } catch (const Error& e) {
        k.error = e.description();
    }
    return k;
}

// A run of many short transactions: on SQLite (WAL) a commit no longer waits for the disk. Each script
// stays whole and recorded with its number; a power cut can take back only the last scripts committed,
// the database then recording the version it holds, and the checkpoint when the connection closes puts
// everything on disk.
void deferDiskWaits(Connection& c) {
    if (c.backend() == Backend::Sqlite)
        c.execute(QStringLiteral("PRAGMA synchronous = NORMAL"));
}

QString errorText(const Error& e) {
    return QStringLiteral("EROARE ") + QString::number(e.number()) + QStringLiteral(" - ") + e.description();
}

class Run {
public:
    Run(ScriptLogs& logs, ServerUpdateOutcome& outcome) : logs_(logs), outcome_(outcome) {}

    // Every script and every other file of the folder gets the same entry for the database.
    void logAll(const KindScripts& kind, const QString& database, const QString& entry) {
        for (const server::SchemaScript& s : kind.scripts)
            logs_.add(s.name, database + QStringLiteral(": ") + entry);
        for (const QString& file : kind.otherForm)
            logs_.add(file, database + QStringLiteral(": ") + entry);
    }

    void unopened(const KindScripts& kind, const QString& database, const QString& reason) {
        logAll(kind, database, QStringLiteral("neactualizata: ") + reason);
        outcome_.failures.append({database, QString(), reason});
    }

    // Applies the kind's scripts newer than the database's version, in number order; the first that fails
    // is rolled back and ends the database's run.
    void update(Connection& c, const KindScripts& kind, const QString& database) {
        if (!kind.error.isEmpty()) {
            outcome_.failures.append({database, kind.folder, kind.error});
            return;
        }
        int version = 0;
        try {
            deferDiskWaits(c);
            version = server::schemaVersion(c);
        } catch (const Error& e) {
            unopened(kind, database, errorText(e));
            return;
        }
        bool stopped = false;
        server::KnownCatalogue catalogue;
        for (const server::SchemaScript& s : kind.scripts) {
            const QString head = database + QStringLiteral(": ");
            if (stopped) {
                logs_.add(s.name, head + QStringLiteral("neaplicat: un script anterior a esuat"));
            } else if (s.number <= version) {
                logs_.add(s.name, head + QStringLiteral("sarit: baza de date are versiunea ") +
                                      QString::number(version));
            } else {
                try {
                    server::applyScript(c, s, &catalogue);
                    version = s.number;
                    logs_.add(s.name, head + QStringLiteral("aplicat"));
                } catch (const Error& e) {
                    stopped = true;
                    logs_.add(s.name, head + errorText(e));
                    outcome_.failures.append({database, s.name, errorText(e)});
                }
            }
        }
        for (const QString& file : kind.otherForm)
            logs_.add(file, database + QStringLiteral(": neaplicat: numele nu are forma NNNN_nume.sql"));
    }

    void updateByName(server::Server& server, const KindScripts& kind, const QString& database) {
        try {
            Connection c = server.open(database);
            update(c, kind, database);
        } catch (const Error& e) {
            unopened(kind, database, errorText(e));
        }
    }

private:
    ScriptLogs& logs_;
    ServerUpdateOutcome& outcome_;
};

// The login reaches SQLite as itself when the server's logins hold it; any other name (the default "sa"
// among them) is the operating-system account, whose rights over the files decide.
bool sqliteLoginHeld(const QString& serverName, const QString& user) {
    try {
        ConnectionDescriptor d =
            ConnectionDescriptor::osAccount(serverName, QLatin1String(platform::db::MasterDatabase));
        d.readOnly = true;
        Connection master;
        master.open(d);
        return master.query(QStringLiteral("SELECT 1 FROM Utilizatori_Server WHERE Login_Name = ?"), {user})
                   ->recordCount() > 0;
    } catch (const Error&) {
        return false;
    }
}

ConnectionDescriptor accessFor(const QString& serverName, const ServerUpdateRequest& request) {
    const bool sqlite = platform::db::resolveServerName(serverName).backend == Backend::Sqlite;
    if (sqlite && !sqliteLoginHeld(serverName, request.user))
        return ConnectionDescriptor::osAccount(serverName, QString());
    return ConnectionDescriptor::login(serverName, QString(), request.user, request.password);
}

bool installationUnfinished(server::Server& server) {
    try {
        return server.open(QLatin1String(platform::db::MasterDatabase))
                   .query(QStringLiteral("SELECT 1 FROM Instalare_In_Curs"))
                   ->recordCount() > 0;
    } catch (const Error&) {
        return false;
    }
}

QString failureMessage(const ServerUpdateOutcome& outcome, const QString& logFolder) {
    QString text = QStringLiteral("SERVER - Actualizare neterminata");
    if (outcome.unfinishedInstallation)
        text +=
            CrLf + QStringLiteral("Instalarea bazelor de date nu a fost terminata: terminati-o din Quorendo "
                                  "si porniti din nou actualizarea.");
    bool listed = false;
    for (const DatabaseFailure& f : outcome.failures) {
        if (outcome.unfinishedInstallation && f.script.isEmpty())
            continue; // a database the unfinished installation has not made yet
        if (!listed)
            text += CrLf + QStringLiteral("Baze de date neactualizate:");
        listed = true;
        text += CrLf + f.database + QStringLiteral(" - ") +
                (f.script.isEmpty() ? f.reason : QStringLiteral("scriptul ") + f.script);
    }
    return text + CrLf + QStringLiteral("Detalii in ") + logFolder;
}

void yieldWith(const std::function<void()>& yield) {
    if (yield)
        yield();
}

} // namespace

QString updaterServerName(const QString& serverName, const QString& installFolder) {
    for (const char* local : {"", ".", "(local)"})
        if (serverName.compare(QLatin1String(local), Qt::CaseInsensitive) == 0) {
            const QString install =
                core::Is_Blank(installFolder) ? platform::paths::programFolder() : installFolder;
            return QDir(QDir(install).absoluteFilePath(QStringLiteral("Database"))).absolutePath();
        }
    return serverName;
}

ServerUpdateOutcome Server_Update(const ServerUpdateRequest& request, const std::function<void()>& yield) {
    ServerUpdateOutcome outcome;
    const QString databaseName =
        core::Value_Or_Default(request.databaseName, QLatin1String(DefaultCommonDatabase)).toString();
    const QString serverName = updaterServerName(
        core::Value_Or_Default(request.serverName, QLatin1String(DefaultServerName)).toString(),
        request.installFolder);

    // The common scripts run only on the common database: a box naming any other fails to connect.
    const ConnectionDescriptor access = accessFor(serverName, request);
    Connection common;
    try {
        if (server::kindOfDatabase(databaseName) != SchemaKind::Common)
            throw Error(err::Unreachable, QStringLiteral("Not the common database."),
                        QStringLiteral("Actualizare"));
        ConnectionDescriptor d = access;
        d.database = databaseName;
        common.open(d);
        if (common.isReadOnly())
            throw Error(err::LoginRefused, QStringLiteral("A read-only login."),
                        QStringLiteral("Actualizare"));
        outcome.connected = true;
    } catch (const Error&) {
        dialogs::msgBox(QStringLiteral("EROARE LA CONECTARE") + CrLf +
                            QStringLiteral("Se va actualiza doar local"),
                        dialogs::Buttons::Ok, dialogs::Icon::Critical, QStringLiteral("Eroare"));
        return outcome;
    }
    dialogs::msgBox(QStringLiteral("CONEXIUNE REALIZATA"), dialogs::Buttons::Ok, dialogs::Icon::Information,
                    QStringLiteral("Actualizare"));

    const QString package = platform::paths::withFinalSeparator(request.packageFolder);
    ScriptLogs logs(package + QStringLiteral("LOG"));
    logs.reset();
    yieldWith(yield);

    server::Server server(access);
    Run run(logs, outcome);
    const Backend backend = common.backend();
    const KindScripts master = readScripts(package, QStringLiteral("Master"), backend);
    const KindScripts commonScripts = readScripts(package, QStringLiteral("Comun"), backend);
    const KindScripts company = readScripts(package, QStringLiteral("DB"), backend);

    // The server's own database first (its logins and grant helpers serve the others), as the package
    // has it: nothing else brings it up to date first.
    run.updateByName(server, master, QLatin1String(platform::db::MasterDatabase));
    yieldWith(yield);
    outcome.unfinishedInstallation = installationUnfinished(server);
    run.update(common, commonScripts, databaseName);
    yieldWith(yield);

    QStringList companies;
    try {
        auto rows = common.query(QStringLiteral("SELECT DataBaseName FROM Firme"));
        for (rows->moveFirst(); !rows->eof(); rows->moveNext()) {
            const QVariant name = rows->value(0);
            if (!name.isNull() && name.isValid())
                companies.append(name.toString());
        }
    } catch (const Error&) {
        // no company list: the companies are passed over
    }
    // The server's databases, listed once for the whole list (or the error listing them gave).
    std::optional<QStringList> onServer;
    QString listingError;
    for (const QString& name : companies) {
        if (!platform::db::isValidDatabaseName(name) || server::kindOfDatabase(name) != SchemaKind::Company) {
            run.logAll(company, name,
                       QStringLiteral("trecuta cu vederea: nu este numele unei baze de date de firma"));
            outcome.passedOver.append(name);
        } else {
            if (!onServer && listingError.isEmpty()) {
                try {
                    onServer = server.databases();
                } catch (const Error& e) {
                    listingError = errorText(e);
                }
            }
            if (!onServer) {
                run.unopened(company, name, listingError);
                yieldWith(yield);
                continue;
            }
            if (onServer->contains(name, Qt::CaseInsensitive))
                run.updateByName(server, company, name);
            else
                run.unopened(company, name,
                             outcome.unfinishedInstallation
                                 ? QStringLiteral("nu a fost instalata inca (instalarea nu este terminata)")
                                 : QStringLiteral("lipseste de pe server"));
        }
        yieldWith(yield);
    }

    if (outcome.failures.isEmpty())
        dialogs::msgBox(QStringLiteral("SERVER - Actualizare Terminata"), dialogs::Buttons::Ok,
                        dialogs::Icon::None, QStringLiteral("Actualizare"));
    else
        dialogs::msgBox(failureMessage(outcome, logs.folder()), dialogs::Buttons::Ok, dialogs::Icon::Critical,
                        QStringLiteral("Actualizare"));

    if (core::Folder_Exists(request.reportFolder)) {
        try {
            server::pointReportCatalogue(common, request.reportFolder);
        } catch (const Error&) {
            // the catalogue stays as it was
        }
    }
    yieldWith(yield);
    return outcome;
}

} // namespace qo::updater

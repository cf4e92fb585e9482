#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

namespace qo::updater {

// The default names of the two upper boxes.
inline constexpr const char* DefaultCommonDatabase = "Rizor_Udirorore";
inline constexpr const char* DefaultServerName = "(local)";

// What the server update reads of the window, at the moment it starts.
struct ServerUpdateRequest {
    QString serverName;    // the server box
    QString databaseName;  // the common-database box
    QString user;          // the login box
    QString password;      // the password box: only ever in a connection descriptor
    QString installFolder; // the program folder box ("" or ending in "/")
    QString reportFolder;  // the report folder box ("" or ending in "/")
    QString packageFolder; // the updater's own folder
};

// One database the update did not bring to the package's scripts.
struct DatabaseFailure {
    QString database;
    QString script; // the script that failed; "" when the database could not be opened or is missing
    QString reason;
};

struct ServerUpdateOutcome {
    bool connected = false;
    bool unfinishedInstallation = false;
    QList<DatabaseFailure> failures;
    QStringList passedOver; // company databases named by Firme that are no company database's name
};

// The server a server box names: "(local)", "" or "." is the Database folder of the installation folder
// (of the program folder when that box is empty), as an absolute path; anything else as typed.
QString updaterServerName(const QString& serverName, const QString& installFolder);

// The server update: connects to the common database with the typed login ("CONEXIUNE REALIZATA", or the
// connection error and nothing more), empties LOG, then applies the package's scripts (Script/Master to
// the server's own database, Script/Comun to the common one, Script/DB to every database Firme lists, in
// the server's order), each script in its own transaction and logged per database; reports the outcome
// ("SERVER - Actualizare Terminata", or the failures) and points the report catalogue at the report
// folder when it exists. `yield` lets the window repaint between the stages.
ServerUpdateOutcome Server_Update(const ServerUpdateRequest& request, const std::function<void()>& yield);

} // namespace qo::updater

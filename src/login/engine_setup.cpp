/*
 * Finds out which version of the database engine the configured server name leads to, and builds
 * the command that starts the engine's setup from a disc. Get_SQL_Server_Version asks the
 * replacement source when one is set, otherwise realEngineVersion, and turns an error or an empty
 * answer into "0".
 */
#include "login/engine_setup.h"

#include "core/shared_state.h"
#include "platform/core/error.h"
#include "platform/core/services.h"
#include "platform/db/connection.h"
#include "platform/db/server_address.h"
#include "platform/system/system_facts.h"
#include "server/server.h"

#include <QDir>

#include <sqlite3.h>

namespace qo::login {

namespace {

// Holds the replacement check, created on first use; while it is empty the real check runs.
std::function<QString()>& versionSource() {
    static std::function<QString()> source;
    return source;
}

QString realEngineVersion() {
    const QString serverName = core::shared().Server_Name;
    const auto address = platform::db::resolveServerName(serverName);
    if (address.backend == platform::db::Backend::Sqlite)
        return QString::fromLatin1(sqlite3_libversion());
    const auto access = platform::db::ConnectionDescriptor::osAccount(serverName, QString());
    // Asked before opening, so that "0" stands for a server that does not answer, while "?" below
    // means it answered but opening it or reading its version failed.
    if (!server::Server(access).reachable())
        return QStringLiteral("0");
    try {
        platform::db::Connection c;
        c.open(access);
        return c.engineVersion();
    } catch (const Error&) {
        // The server answered but would not let this account in: the engine is there all the same.
        return QStringLiteral("?");
    }
}

} // namespace

QString Get_SQL_Server_Version() {
    try {
        const QString version = versionSource() ? versionSource()() : realEngineVersion();
        return version.isEmpty() ? QStringLiteral("0") : version;
    } catch (const Error&) {
        return QStringLiteral("0");
    }
}

void setEngineVersionSource(std::function<QString()> source) {
    versionSource() = std::move(source);
}

QString Get_CD_Drive() {
    const auto& facts = platform::services().system;
    const QStringList drives = facts ? facts->opticalDrives() : QStringList();
    return drives.isEmpty() ? QString() : drives.front();
}

// cdRoot must end with a slash, because the folder name is appended directly: "/media/cdrom/"
// gives "/media/cdrom/MSDE/setup.exe".
SetupCommand setupCommand(const QString& cdRoot) {
    const QString folder = cdRoot + QStringLiteral("MSDE/");
    return {folder + QStringLiteral("setup.exe"),
            {QStringLiteral("/settings"), folder + QStringLiteral("Settings.ini"), QStringLiteral("/L*v"),
             QDir::tempPath() + QStringLiteral("/MSDELog.log")}};
}

} // namespace qo::login

#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The database engine check and the start of the engine's setup from an installation disc, without the
// window of the installation instructions.
namespace qo::login {

// The version of the database engine the configured server name leads to: the embedded engine's library
// version (always there), a PostgreSQL server's version when the server answers, else "0".
QString Get_SQL_Server_Version();

// Replaces the engine check (tests); an empty function restores the real one.
void setEngineVersionSource(std::function<QString()> source);

// The root ("/media/cdrom/") of the first optical drive of the workstation; "" when there is none.
QString Get_CD_Drive();

// The engine's setup program on a disc mounted at `cdRoot` and the arguments it is started with.
struct SetupCommand {
    QString program;
    QStringList arguments;
};
SetupCommand setupCommand(const QString& cdRoot);

} // namespace qo::login

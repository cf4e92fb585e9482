#pragma once

#include "platform/core/error.h"
#include "platform/db/descriptor.h"
#include "platform/dialogs/dialog_types.h"
#include "server/report_catalogue.h"

#include <QString>
#include <functional>

namespace qo::platform::db {
class Connection;
}

// The server test and the first installation of the shipped databases, without the window: the server
// configuration window runs them and shows what they report.
namespace qo::login {

// The database every configuration tests and installs, whatever name is typed for the login.
inline constexpr const char* InstalledCommonDatabase = "Rizor_Udirorore";

// The descriptor of a configuration connection: the server's system database or the common database,
// with the operating-system account or the typed login.
platform::db::ConnectionDescriptor serverDescriptor(const QString& server, const QString& database,
                                                    bool osAccount, const QString& user,
                                                    const QString& password);

// Opens the server's system database: its first contact makes it when missing. Raises the open's error.
platform::db::Connection openMaster(const platform::db::ConnectionDescriptor& master);

// The shipped data file of a database in the program folder: <program folder>/Database/<name>_Data.mdf.
QString shippedDataFile(const QString& databaseName);
// The folder the shipped data files are looked for in, with its final separator.
QString shippedDataFolder();
// The report-definition folder written into the report catalogue, with its final separator.
QString reportDefinitionFolder();

// The installation and the settings dialog keep the report catalogue as the updater does.
using server::pointReportCatalogue;

// What the installation tells the user as it goes: a text and its icon, each an OK box without a title
// of its own.
using InstallNotice = std::function<void(const QString& text, platform::dialogs::Icon icon)>;

// Where the installation stands on a server.
enum class InstallState {
    NotInstalled, // the common database is not on the server
    Unfinished,   // it is, but the run that attached it stopped before every listed company was dealt with
    Installed,    // it opens, and no installation is under way
};

// Tells the three apart. A common database that is on the server but cannot be opened (a refused
// login, a time-out, a damaged file) is not a missing one: the open's own error is raised.
InstallState installState(const platform::db::ConnectionDescriptor& master,
                          const platform::db::ConnectionDescriptor& common);

enum class InstallOutcome {
    AlreadyInstalled, // the common database opens and no installation is under way: nothing was done
    NoCompanies,      // the common database was attached, Firme lists nothing
    Completed,        // every listed company was attached or reported missing
};

// The first installation: attaches the common database from its data file, points every report at the
// report folder and attaches each company listed in Firme whose data file is there. A refused server
// step raises its error; the steps done before it stay done, and the installation stays under way
// (recorded in the server's own database from before the common database is attached until the last
// company), so that the next run, finding the common database there, attaches the companies still
// missing instead of doing nothing. A common database that cannot be opened raises that error.
InstallOutcome installDatabases(const platform::db::ConnectionDescriptor& master,
                                const platform::db::ConnectionDescriptor& common, const InstallNotice& notice,
                                const std::function<void()>& yield = {});

} // namespace qo::login

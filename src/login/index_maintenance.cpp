/*
 * Rebuilds the indexes of one database on the server and tells the user how many tables were done.
 * The count is not a result of the rebuild call: it is read afterwards from a report table in the
 * server's master database, so the query has to follow the rebuild. Errors pass through the first
 * function unhandled and become a message box in the menu command.
 */
#include "login/index_maintenance.h"

#include "core/error_text.h"
#include "core/shared_state.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/dialogs/dialog_service.h"
#include "platform/forms/run_guard.h"
#include "server/server.h"

namespace qo::login {

namespace db = qo::platform::db;
namespace dialogs = qo::platform::dialogs;

int reindexDatabase(const QString& serverName, const QString& database) {
    server::Server server(db::ConnectionDescriptor::osAccount(serverName, QString()));
    server.reindex(database);
    db::Connection master = server.open(QLatin1String(db::MasterDatabase));
    const auto rows =
        master.query(QStringLiteral("SELECT ObjectName FROM fragreport WHERE PrePost = 'REINDEXED'"));
    return int(rows->recordCount());
}

void runIndexMaintenance() {
    const core::SharedState& s = core::shared();
    int count = 0;
    try {
        // The guard ends with the try block, so it is gone before either message box opens.
        platform::forms::BusyCursor busy;
        count = reindexDatabase(s.Server_Name, s.Company_Database_Name);
    } catch (const Error& e) {
        platform::forms::resetCursor();
        dialogs::msgBox(core::Numbered_Error_Text(e.info()), dialogs::Buttons::Ok, dialogs::Icon::Critical,
                        QStringLiteral("EROARE"));
        return;
    }
    dialogs::msgBox(QStringLiteral("Tabele REINDEXATE : ") + QString::number(count), dialogs::Buttons::Ok,
                    dialogs::Icon::Information, QStringLiteral("Mesaj"));
}

} // namespace qo::login

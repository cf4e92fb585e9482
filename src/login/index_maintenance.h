#pragma once

#include <QString>

namespace qo::login {

// Has the server rebuild the indexes of a database with the operating-system account, then counts the
// tables the index report marks 'REINDEXED'. Raises qo::Error when the server, its system database or
// the database cannot be reached or the rebuild fails.
int reindexDatabase(const QString& serverName, const QString& database);

// The menu command "Reindexare": rebuilds the current company's database under the hourglass, then
// shows "Tabele REINDEXATE : <count>" ("Mesaj"), or "Eroare : <number>" CR LF <description> ("EROARE").
// The login connections are not used.
void runIndexMaintenance();

} // namespace qo::login

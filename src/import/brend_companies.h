#pragma once

#include <QString>

#include <memory>

namespace qo::platform::db {
class Connection;
class Recordset;
} // namespace qo::platform::db

namespace qo::import {

// The customs-management program's common database, which lists its companies.
inline constexpr const char* BrendCommonDatabase = "ComunBrend";

// Opens `source` on that program's common database of `server` with the login typed (its foreign,
// read-only open: a PostgreSQL role, or the SQLite folder's logins) and reads its company list: the
// columns Nume_firma, Cod_Fiscal, DataBaseName in this order, ordered by Nume_firma. Raises qo::Error
// when the server cannot be reached, the login is refused or the list cannot be read; `source` is then
// closed.
std::shared_ptr<platform::db::Recordset> loadBrendCompanies(platform::db::Connection& source,
                                                            const QString& server, const QString& user,
                                                            const QString& password);

} // namespace qo::import

/*
 * Opens a login-based foreign connection to the common database and returns its company list as a
 * recordset.
 */
#include "import/brend_companies.h"

#include "platform/db/connection.h"
#include "platform/db/recordset.h"

namespace qo::import {

std::shared_ptr<platform::db::Recordset> loadBrendCompanies(platform::db::Connection& source,
                                                            const QString& server, const QString& user,
                                                            const QString& password) {
    namespace db = platform::db;
    try {
        source.openForeign(
            db::ConnectionDescriptor::login(server, QLatin1String(BrendCommonDatabase), user, password));
        return source.query(
            QStringLiteral("SELECT Nume_firma, Cod_Fiscal, DataBaseName FROM Firme ORDER BY Nume_firma"));
    } catch (...) {
        // Covers the open and the query alike, so a SELECT that fails after a good login also
        // closes the connection.
        source.close();
        throw;
    }
}

} // namespace qo::import

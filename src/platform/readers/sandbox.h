#pragma once

#include "platform/db/connection.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace qo::platform::db {
class Recordset;
}

namespace qo::platform::readers {

// The private database in memory in which the rows read from a source are queried with the user's SQL
// (an Access query text, a sort text): tables are loaded under the names the query uses, quoted by the
// program; the user's text runs alone, read-only, under the user-SQL authorizer (no ATTACH, no PRAGMA,
// no writes, one statement). Nothing reaches a file.
class Sandbox {
public:
    Sandbox();

    // Loads the recordset's rows as the table `name` (every value keeps its own type; equal field names
    // get a suffix), in one transaction.
    void load(const QString& name, const db::Recordset& rows);

    // The user's query on the loaded tables; raises what the engine or the authorizer refuses.
    std::shared_ptr<db::Recordset> query(const QString& userSql);

    // "SELECT * FROM <quoted name> " + the sort text: the table's rows in the sort text's order.
    std::shared_ptr<db::Recordset> sorted(const QString& name, const QString& sortText);

    // A name quoted for the sandbox's SQL.
    static QString quoted(const QString& name);

private:
    db::Connection memory_;
};

// The rows in the sort text's order: the rows themselves when the text is blank, else loaded as the
// table `name` and read back through the sandbox.
std::shared_ptr<db::Recordset> applySortText(std::shared_ptr<db::Recordset> rows, const QString& name,
                                             const QString& sortText);

} // namespace qo::platform::readers

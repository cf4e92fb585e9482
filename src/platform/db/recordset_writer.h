#pragma once

#include "platform/db/connection.h"
#include "platform/db/rowstore.h"

#include <QString>
#include <QStringList>

namespace qo::platform::db {

// Where a connected recordset writes its rows back.
struct RecordsetWriter {
    Connection connection;
    QString uniqueTable; // the one table deletes remove from ("" = every base table of the row)
};

// Writes one edited row of the store to the base tables of its fields: INSERT for a new row, DELETE
// for a deleted one, else UPDATE of the changed fields keyed by each table's key plus the saved
// values of the changed columns. Raises 0x80040E38 when a row is no longer as it was read, and the
// engine's errors as they come. The caller holds the transaction and updates the store afterwards.
// Returns the row's values as written (saved values merged with the changes).
QList<QVariant> writeRow(RecordsetWriter& writer, const RowStore& store, qsizetype row);

// "INSERT INTO table (columns) VALUES (?, ...)" for the columns given, or "... DEFAULT VALUES" for none;
// names are checked as plain names (raising under the given source).
QString insertStatement(const QString& table, const QStringList& columns, const QString& source);

} // namespace qo::platform::db

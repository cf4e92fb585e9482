#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <memory>

namespace qo::platform::db {
class Recordset;
}

namespace qo::platform::readers {

// Tables of an Access database (libmdb from mdbtools; saved queries are not read).

// The user tables' names, in the catalogue's order.
QStringList accessTableNames(const QString& path);

// The rows of one table (its name ignoring case): numbers, text, dates (ISO), flags. Raises 53/75 for a
// file that cannot be read, 0x80004005 for one libmdb cannot open, 0x80040E37 for a missing table.
std::shared_ptr<db::Recordset> readAccessTable(const QString& path, const QString& table);

// Every user table, under its own name.
QList<QPair<QString, std::shared_ptr<db::Recordset>>> readAccessTables(const QString& path);

} // namespace qo::platform::readers

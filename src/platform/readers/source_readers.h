#pragma once

#include <QList>
#include <QPair>
#include <QString>

#include <memory>

namespace qo::platform::db {
class Recordset;
}

// The whole-row readers of import sources: every row and column of a text file, a sheet, an Access
// table or query, or a dBase file, in the order of the user's sort text (an ordering clause such as
// "ORDER BY Numar", run on the source's rows alone in a sandbox in memory; blank keeps the file's order).
namespace qo::platform::readers {

// A text file through its folder's Schema.ini (the table is the file's name).
std::shared_ptr<db::Recordset> openTextSource(const QString& path, const QString& sortText,
                                              bool decimalCommaLocale);

// A sheet of an .xls or .xlsx workbook (the table is "<sheet>$").
std::shared_ptr<db::Recordset> openExcelSource(const QString& path, const QString& sheet,
                                               const QString& sortText);

// An Access table, or the text itself run as a query on the database's tables when it holds "SELECT"
// in capitals; the sort text follows either after a blank.
std::shared_ptr<db::Recordset> openAccessSource(const QString& path, const QString& tableOrQuery,
                                                const QString& sortText);

// The Access rule over tables already read: a text holding "SELECT" in capitals runs as a query on them
// all, else it names the table (ignoring case; 0x80040E37 when there is none) read in the sort text's order.
std::shared_ptr<db::Recordset>
queryTablesOrTable(const QList<QPair<QString, std::shared_ptr<db::Recordset>>>& tables,
                   const QString& tableOrQuery, const QString& sortText);

// A dBase file, read as the table named after the file (its name before the last dot) whatever else
// the structure names; `format` must be a dBase word (isDbaseFormat).
std::shared_ptr<db::Recordset> openIsamSource(const QString& path, const QString& format,
                                              const QString& sortText);

} // namespace qo::platform::readers

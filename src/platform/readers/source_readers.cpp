/*
 * Opens import sources by pairing a format's own reader with one ordering step. Each function
 * reads the whole table first, then passes it on with the table name and the sort text. Access
 * sources are the exception: a text holding SELECT loads the tables into a sandbox and runs there
 * as a query.
 */
#include "platform/readers/source_readers.h"

#include "platform/db/recordset.h"
#include "platform/readers/access_reader.h"
#include "platform/readers/dbase_reader.h"
#include "platform/readers/sandbox.h"
#include "platform/readers/source_error.h"
#include "platform/readers/text_reader.h"
#include "platform/readers/xls_reader.h"

#include <QFileInfo>

namespace qo::platform::readers {

std::shared_ptr<db::Recordset> openTextSource(const QString& path, const QString& sortText,
                                              bool decimalCommaLocale) {
    return applySortText(readTextFile(path, decimalCommaLocale), QFileInfo(path).fileName(), sortText);
}

std::shared_ptr<db::Recordset> openExcelSource(const QString& path, const QString& sheet,
                                               const QString& sortText) {
    return applySortText(readWorkbookSheet(path, sheet), sheet + QLatin1Char('$'), sortText);
}

std::shared_ptr<db::Recordset>
queryTablesOrTable(const QList<QPair<QString, std::shared_ptr<db::Recordset>>>& tables,
                   const QString& tableOrQuery, const QString& sortText) {
    // The match is case-sensitive, so a table called "Selected" is still looked up by name.
    if (!tableOrQuery.contains(QLatin1String("SELECT"))) {
        for (const auto& [name, rows] : tables)
            if (name.compare(tableOrQuery, Qt::CaseInsensitive) == 0)
                return applySortText(rows, name, sortText);
        fail(err::SourceTableMissing, QStringLiteral("The source has no table '%1'.").arg(tableOrQuery));
    }
    // Every table is loaded before the query runs, since the text may join any of them.
    Sandbox sandbox;
    for (const auto& [name, rows] : tables)
        sandbox.load(name, *rows);
    return sandbox.query(tableOrQuery + QLatin1Char(' ') + sortText);
}

std::shared_ptr<db::Recordset> openAccessSource(const QString& path, const QString& tableOrQuery,
                                                const QString& sortText) {
    // A plain name reads that one table; just a query needs the whole database read.
    if (!tableOrQuery.contains(QLatin1String("SELECT")))
        return applySortText(readAccessTable(path, tableOrQuery), tableOrQuery, sortText);
    return queryTablesOrTable(readAccessTables(path), tableOrQuery, sortText);
}

std::shared_ptr<db::Recordset> openIsamSource(const QString& path, const QString& format,
                                              const QString& sortText) {
    // "stock.2020.dbf" becomes the table "stock.2020"; a name without a dot is used whole.
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return applySortText(readDbaseFile(path, format), dot < 0 ? name : name.left(dot), sortText);
}

} // namespace qo::platform::readers

/*
 * Turns the name of an import structure into the settings the platform readers need, and passes
 * the source file on to them with those settings. The two preparers take layout values from
 * StructuraPreluare, while the four mapped readers take a column mapping from
 * StructuraFisiereContinut; the four whole-row openers use neither and need no company connection.
 * The connection and the decimal-comma setting are looked up in the shared state on each call, so
 * nothing is kept here between calls.
 */
#include "import/preluare_fisiere.h"

#include "core/shared_state.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/readers/delimited_copy.h"
#include "platform/readers/mapped_rows.h"
#include "platform/readers/source_error.h"
#include "platform/readers/source_readers.h"
#include "platform/readers/text_reader.h"
#include "platform/readers/xls_reader.h"

#include <QFileInfo>

namespace qo::import {

namespace readers = platform::readers;
using platform::db::Recordset;

namespace {

// Tests both for a missing and for a closed connection before dereferencing, so the query helpers
// below can use the result without a check of their own. The reference is to the shared
// connection, which the caller must not keep beyond its own call.
platform::db::Connection& company() {
    const auto& connection = core::shared().Company_Connection;
    if (!connection || !connection->isOpen())
        throw Error::standard(err::ObjectClosed, readers::ErrorSource);
    return *connection;
}

// The structure's column rows with its header values, in the order the view gives them; a name that no
// structure bears, or a structure without columns, fails.
std::shared_ptr<Recordset> structureRows(const QString& name) {
    auto rows = company().query(
        QStringLiteral("SELECT Numar_Coloana, Format, Format_Nr, Delimitator, Column_Header, SchemaIni_Name "
                       "FROM StructuraPreluare WHERE Nume_Structura = ?"),
        {name});
    // Raising here guarantees the callers at least one row, which they rely on when they read
    // header values straight from the recordset.
    if (rows->recordCount() == 0)
        readers::fail(err::NoCurrentRecord,
                      QStringLiteral("The import structure '%1' has no columns.").arg(name));
    return rows;
}

// Antet splits one structure into two mappings: true gives the header columns, false the detail
// columns. Unlike structureRows, an empty result is no error here and goes to the reader as an
// empty list. Sorting by destination name as well keeps a fixed order when one source column feeds
// several destinations.
QList<readers::MappedColumn> mappedColumns(const QString& name, bool header) {
    const auto rows = company().query(
        QStringLiteral("SELECT Numar_Coloana, Dest_ColumnName FROM StructuraFisiereContinut "
                       "WHERE Nume_Structura = ? AND Antet = ? ORDER BY Numar_Coloana, Dest_ColumnName"),
        {name, header});
    QList<readers::MappedColumn> columns;
    for (qsizetype i = 0; i < rows->recordCount(); ++i) {
        const auto row = rows->rowAt(i);
        // Positions follow the SELECT list: 0 is Numar_Coloana, 1 is Dest_ColumnName.
        columns.append({row.value(0).toInt(), row.value(1).toString()});
    }
    return columns;
}

bool decimalComma() {
    return core::shared().Decimal_Comma_Locale;
}

} // namespace

// The header values come with each column row, so they are read once from the recordset before the
// loop collects the columns.
void Prepare_Delimited_Text(const QString& sourcePath, const QString& structureName) {
    const auto rows = structureRows(structureName);
    readers::DelimitedStructure s;
    s.numberFormat = rows->value(QStringLiteral("Format_Nr")).toString();
    s.delimiter = rows->value(QStringLiteral("Delimitator")).toString();
    s.columnHeader = rows->value(QStringLiteral("Column_Header")).toBool();
    s.schemaIniBody = rows->value(QStringLiteral("SchemaIni_Name")).toString();
    for (qsizetype i = 0; i < rows->recordCount(); ++i) {
        const auto row = rows->rowAt(i);
        // The comparison is exact: "NUMBER" marks a numeric column, while "number" or "TEXT" does
        // not.
        s.columns.append({row.value(0).toInt(), row.value(1).toString() == QLatin1String("NUMBER")});
    }
    readers::prepareDelimitedText(sourcePath, s, decimalComma());
}

// Only one header value is used, yet a structure without columns still fails in structureRows,
// before any section is written.
void Write_Fixed_Schema_Ini(const QString& sourcePath, const QString& structureName) {
    const auto rows = structureRows(structureName);
    readers::writeFixedSchemaIni(sourcePath, rows->value(QStringLiteral("SchemaIni_Name")).toString());
}

std::shared_ptr<Recordset> Open_Text_Source(const QString& path, const QString& sortText) {
    return readers::openTextSource(path, sortText, decimalComma());
}

std::shared_ptr<Recordset> Open_Excel_Source(const QString& path, const QString& sheet,
                                             const QString& sortText) {
    return readers::openExcelSource(path, sheet, sortText);
}

std::shared_ptr<Recordset> Open_Access_Source(const QString& path, const QString& tableOrQuery,
                                              const QString& sortText) {
    return readers::openAccessSource(path, tableOrQuery, sortText);
}

std::shared_ptr<Recordset> Open_Isam_Source(const QString& path, const QString& databaseFormat,
                                            const QString& sortText) {
    return readers::openIsamSource(path, databaseFormat, sortText);
}

// The file is read before the mapping is queried, so a read that raises ends the call without
// touching the database. The rows get the bare file name as their source name: "C:/in/facturi.txt"
// is passed on as "facturi.txt".
std::shared_ptr<Recordset> Open_Text_Header_Rows(const QString& path, const QString&,
                                                 const QString& structureName) {
    const auto source = readers::readTextFile(path, decimalComma());
    return readers::mappedHeaderRows(*source, mappedColumns(structureName, true), QFileInfo(path).fileName());
}

// Reads the file afresh rather than sharing the header reader's rows, so the file must stay
// unchanged between the two calls for headers and details to agree.
std::shared_ptr<Recordset> Open_Text_Detail_Rows(const QString& path, const QString&,
                                                 const QString& structureName) {
    const auto source = readers::readTextFile(path, decimalComma());
    return readers::mappedDetailRows(*source, mappedColumns(structureName, false),
                                     QFileInfo(path).fileName());
}

std::shared_ptr<Recordset> Open_Excel_Header_Rows(const QString& path, const QString& sheet, const QString&,
                                                  const QString& structureName) {
    const auto source = readers::readWorkbookSheet(path, sheet);
    // The dollar sign gives the sheet the table name that the Jet engine uses for worksheets:
    // "Sheet1" becomes "Sheet1$".
    return readers::mappedHeaderRows(*source, mappedColumns(structureName, true), sheet + QLatin1Char('$'));
}

std::shared_ptr<Recordset> Open_Excel_Detail_Rows(const QString& path, const QString& sheet, const QString&,
                                                  const QString& structureName) {
    const auto source = readers::readWorkbookSheet(path, sheet);
    return readers::mappedDetailRows(*source, mappedColumns(structureName, false), sheet + QLatin1Char('$'));
}

} // namespace qo::import

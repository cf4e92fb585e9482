#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace qo::platform::db {
class Recordset;
}

// How the reading window reads a source file into the import buffer: the reader a structure's kind and
// layout call for, and the filter its file dialog offers.
namespace qo::import::buffer {

using Rows = std::shared_ptr<platform::db::Recordset>;

// The source-file routines the read goes through: the Preluare_Fisiere routines, which a test may put its
// own in the place of (and must put back).
struct SourceReaders {
    std::function<void(const QString& source, const QString& structure)> prepareDelimitedText;
    std::function<void(const QString& source, const QString& structure)> writeFixedSchemaIni;
    std::function<Rows(const QString& path, const QString& sort)> openText;
    std::function<Rows(const QString& path, const QString& sheet, const QString& sort)> openExcel;
    std::function<Rows(const QString& path, const QString& tableOrQuery, const QString& sort)> openAccess;
    std::function<Rows(const QString& path, const QString& databaseFormat, const QString& sort)> openIsam;
    // The normalised copy a delimited source is read from (beside it, never outside its folder).
    std::function<QString(const QString& source)> copyPath;
};
SourceReaders& sourceReaders();
// The routines of the program.
SourceReaders programReaders();

// What one read needs: the file, the chosen structure's name and its values as the window holds them.
struct ReadRequest {
    QString file;
    QString structure;      // the combo's text
    QString kind;           // Tip_Fisier: "TEXT", "EXCEL" or "DATABASE", exactly so
    QString layout;         // Structura: "DELIMITATA" or "FIXA", exactly so
    QString sheet;          // the sheet box
    QString sort;           // Sort_Order
    QString databaseFormat; // DataBase_Format: "ACCESS" or another file-database format
    QString tableName;      // TableName: an Access table or query
};

// Reads the file by its structure's kind and layout: a delimited text is prepared and its copy read, a
// fixed-width one gets its Schema.ini and is read itself, a workbook's sheet, an Access table or query, or
// the file-database table named after the file. Raises the readers' errors, and one of its own for a
// kind or text layout it does not know.
Rows readSource(const ReadRequest& request);

// The file dialog's filter for a structure: "All Files (*.*)|*.*|<kind> Files (*.<ext>)|*.<ext>|", the
// database format in front of the kind ("<format> - <kind> Files") when the structure has one.
QString fileDialogFilter(const QString& kind, const QString& extension, const QString& databaseFormat);

} // namespace qo::import::buffer

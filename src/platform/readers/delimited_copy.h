#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The preparers of text sources: the normalised copy of a delimited file with its Schema.ini section,
// and the Schema.ini section of a fixed-width file.
namespace qo::platform::readers {

// What the preparer reads of an import structure.
struct DelimitedStructure {
    struct Column {
        int number = 0;        // source column, counted from 1
        bool isNumber = false; // its format is "NUMBER"
    };
    QString numberFormat; // "RO" or "EN" convert numbers; anything else leaves them
    QString delimiter;    // "TAB", "SPATIU" or the delimiter text itself
    bool columnHeader = false;
    QString schemaIniBody;
    QList<Column> columns; // the structure's columns in the order they are read
};

// The delimiter bytes of a structure's delimiter word: "TAB" a tab, "SPATIU" a blank, else the text
// (ASCII as is, other characters in UTF-8 when the file is UTF-8, else in Windows-1250).
QByteArray delimiterBytes(const QString& word, bool utf8File);

// Appends a number field of the file's format ("RO" 1.234,56 or "EN" 1,234.56) without thousands
// separators and with the locale's decimal separator; other formats leave it as it is.
void appendNumber(QByteArray& out, QByteArrayView field, const QString& numberFormat,
                  bool decimalCommaLocale);

// Rewrites a delimited source into its normalised copy (normalisedCopyPath) and replaces the copy's
// folder's Schema.ini by the copy's section; returns the copy's path. The copy keeps the source's bytes
// (the header line unchanged; each data line's fields each followed by the delimiter, numbers converted,
// double quotes removed), lines ended by CR LF, and is written in one piece once the whole source is
// read: a failure before leaves an earlier copy and Schema.ini as they were. Raises 53/75 for a source
// that cannot be read, 5 for an empty delimiter, 9 for a data line shorter than a column the structure
// converts (only when numbers are converted).
QString prepareDelimitedText(const QString& sourcePath, const DelimitedStructure& structure,
                             bool decimalCommaLocale);

// Replaces the source's folder's Schema.ini by the source's own section; the source is not touched.
void writeFixedSchemaIni(const QString& sourcePath, const QString& schemaIniBody);

} // namespace qo::platform::readers

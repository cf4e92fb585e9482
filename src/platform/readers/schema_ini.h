#pragma once

#include <QMap>
#include <QString>

// The description file of a folder of text sources, Schema.ini: one section per file, "[name]", then
// key=value lines.
namespace qo::platform::readers {

// How one text file is laid out, from its section (defaults when the folder or file has none).
struct TextLayout {
    enum class Kind { Delimited, Fixed };
    struct Column {
        QString name;
        QString type; // the type word as written (Text, Integer, Double, DateTime, ...); "" undescribed
        int width = 0;
    };

    Kind kind = Kind::Delimited;
    QString delimiter = QStringLiteral(",");
    bool header = true;
    QMap<int, Column> columns; // by 1-based column number (ColN)
    int codePage = 1250;       // ANSI; OEM is 852; 65001 is UTF-8
    QString decimalSymbol;     // "" = the locale's
    QString dateTimeFormat;    // "" = ISO and day.month.year
    int maxScanRows = 25;      // 0 = every row
};

// The path of the folder's Schema.ini, found ignoring case; "" when there is none.
QString findSchemaIni(const QString& folder);

// The layout of a file from the whole text of a Schema.ini (its section found ignoring case). Raises
// 0x80004005 for a Format word or a ColN line the reader does not know.
TextLayout parseTextLayout(const QString& schemaIniText, const QString& fileName);

// Replaces the folder's Schema.ini (the one found ignoring case, else "Schema.ini") whole by one
// section: "[fileName]" CR LF, the body, CR LF (an empty body leaves the section line alone). Written in one
// piece; the bytes of the body as given.
void writeSchemaIni(const QString& folder, const QString& fileName, const QString& body);

} // namespace qo::platform::readers

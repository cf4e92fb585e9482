/*
 * Reads and writes the Schema.ini file that describes text sources. parseTextLayout goes through
 * the text line by line, heeds only sections named after the file, and hands Format and ColN
 * values to helpers. Whether the layout is complete is checked after the last line, because the
 * keys may come in any order. writeSchemaIni asks findSchemaIni for an existing file and replaces
 * its whole content by one section.
 */
#include "platform/readers/schema_ini.h"

#include "platform/readers/source_error.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

namespace qo::platform::readers {

namespace {

const QString IniName = QStringLiteral("Schema.ini");

// Raises in every case; callers rely on that and go on with the value they have just checked.
[[noreturn]] void badLayout(const QString& fileName, const QString& line) {
    fail(err::Unreachable,
         QStringLiteral("Schema.ini: the section of '%1' holds a line the text reader does not know: %2")
             .arg(fileName, line));
}

int codePageOf(const QString& value) {
    const QString v = value.trimmed();
    // The two words stand for fixed Central European pages, 852 for DOS and 1250 for Windows,
    // whatever the machine's own settings are.
    if (v.compare(QLatin1String("OEM"), Qt::CaseInsensitive) == 0)
        return 852;
    if (v.compare(QLatin1String("ANSI"), Qt::CaseInsensitive) == 0)
        return 1250;
    if (v.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0 ||
        v.compare(QLatin1String("UTF8"), Qt::CaseInsensitive) == 0 || v == QLatin1String("65001"))
        return 65001;
    // The whole value must be a number: "1252" gives 1252, while "CP1252", 0 or a negative number
    // gives 1250.
    bool ok = false;
    const int number = v.toInt(&ok);
    return ok && number > 0 ? number : 1250;
}

void applyFormat(TextLayout& layout, const QString& value, const QString& fileName, const QString& line) {
    const QString v = value.trimmed();
    if (v.compare(QLatin1String("TabDelimited"), Qt::CaseInsensitive) == 0) {
        layout.kind = TextLayout::Kind::Delimited;
        layout.delimiter = QStringLiteral("\t");
    } else if (v.compare(QLatin1String("CSVDelimited"), Qt::CaseInsensitive) == 0) {
        layout.kind = TextLayout::Kind::Delimited;
        layout.delimiter = QStringLiteral(",");
    } else if (v.compare(QLatin1String("FixedLength"), Qt::CaseInsensitive) == 0) {
        layout.kind = TextLayout::Kind::Fixed;
    } else if (v.startsWith(QLatin1String("Delimited("), Qt::CaseInsensitive) &&
               v.endsWith(QLatin1Char(')')) && v.size() > 11) {
        layout.kind = TextLayout::Kind::Delimited;
        // "Delimited(" is 10 characters long, so for "Delimited(;)" with its 12 this takes 12 - 11
        // = 1 character from position 10. "Delimited()" has only 11 and goes to the error below.
        layout.delimiter = v.mid(10, v.size() - 11);
    } else {
        badLayout(fileName, line);
    }
}

// "name type [Width n]"; a name may stand within double quotes.
TextLayout::Column columnOf(const QString& value, const QString& fileName, const QString& line) {
    // "Data doc" in quotes followed by Date Width 10 gives the name Data doc, the type Date and
    // the width 10. Without the quotes the name would end at its first blank.
    TextLayout::Column c;
    QString rest = value.trimmed();
    if (rest.startsWith(QLatin1Char('"'))) {
        const qsizetype close = rest.indexOf(QLatin1Char('"'), 1);
        if (close < 0)
            badLayout(fileName, line);
        c.name = rest.mid(1, close - 1);
        rest = rest.mid(close + 1).trimmed();
    } else {
        const qsizetype blank = rest.indexOf(QLatin1Char(' '));
        c.name = blank < 0 ? rest : rest.left(blank);
        rest = blank < 0 ? QString() : rest.mid(blank + 1).trimmed();
    }
    const QStringList words = rest.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (qsizetype i = 0; i < words.size(); ++i) {
        if (words[i].compare(QLatin1String("Width"), Qt::CaseInsensitive) == 0) {
            bool ok = false;
            // value() gives an empty string past the end of the list, so a closing "Width" without
            // a number fails the conversion and raises.
            c.width = words.value(i + 1).toInt(&ok);
            if (!ok || c.width <= 0 || c.width > 65535)
                badLayout(fileName, line);
            // Steps over the number, which would otherwise be taken for the type in "Cod Width 5
            // Text".
            ++i;
        } else if (c.type.isEmpty()) {
            // The first word left over is the type; later ones are passed over without an error.
            c.type = words[i];
        }
    }
    if (c.name.isEmpty())
        badLayout(fileName, line);
    return c;
}

} // namespace

QString findSchemaIni(const QString& folder) {
    const QDir dir(folder);
    if (QFile::exists(dir.filePath(IniName)))
        return dir.filePath(IniName);
    // Where file names are case-sensitive the test above misses spellings such as schema.ini, so
    // the folder is searched as well. An empty result means there is none.
    const QStringList found = dir.entryList(QDir::Files | QDir::Hidden);
    for (const QString& name : found)
        if (name.compare(IniName, Qt::CaseInsensitive) == 0)
            return dir.filePath(name);
    return {};
}

TextLayout parseTextLayout(const QString& schemaIniText, const QString& fileName) {
    TextLayout layout;
    // At most five digits, so the number always fits an int; the range is checked after the match.
    // Col01 and Col1 mean the same column.
    static const QRegularExpression colKey(QStringLiteral("^Col(\\d{1,5})$"),
                                           QRegularExpression::CaseInsensitiveOption);
    bool inSection = false;
    for (QString line : schemaIniText.split(QLatin1Char('\n'))) {
        // Trimming also takes the CR that splitting at LF leaves behind.
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            // Set anew at each heading. If the file's section comes twice, both are read into the
            // same layout and later keys replace earlier ones.
            inSection = line.mid(1, line.size() - 2).trimmed().compare(fileName, Qt::CaseInsensitive) == 0;
            continue;
        }
        if (!inSection)
            continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Reached only within the file's own section, so odd lines in other sections raise
        // nothing. A line that starts with '=' has no key and is refused too.
        if (eq <= 0)
            badLayout(fileName, line);
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        auto is = [&](const char* word) {
            return key.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
        };
        if (is("Format")) {
            applyFormat(layout, value, fileName, line);
        } else if (is("ColNameHeader")) {
            // Any value but True or 1 means no header line.
            layout.header =
                value.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || value == QLatin1String("1");
        } else if (is("CharacterSet")) {
            layout.codePage = codePageOf(value);
        } else if (is("DecimalSymbol")) {
            layout.decimalSymbol = value.left(1);
        } else if (is("DateTimeFormat")) {
            layout.dateTimeFormat = value;
        } else if (is("MaxScanRows")) {
            // Text that is no number reads as 0, and a negative number is raised to 0.
            layout.maxScanRows = qMax(0, value.toInt());
        } else if (const auto m = colKey.match(key); m.hasMatch()) {
            const int number = m.captured(1).toInt();
            if (number < 1 || number > 16384)
                badLayout(fileName, line);
            layout.columns.insert(number, columnOf(value, fileName, line));
        }
        // Other keys of the text driver (TextDelimiter, CurrencySymbol, ...) change nothing here.
    }
    if (layout.kind == TextLayout::Kind::Delimited && layout.delimiter.isEmpty())
        badLayout(fileName, QStringLiteral("Format=Delimited()"));
    if (layout.kind == TextLayout::Kind::Fixed) {
        // Fixed fields are told apart by their widths alone, so a layout without columns, or with
        // one column lacking its Width, cannot be used.
        if (layout.columns.isEmpty())
            badLayout(fileName, QStringLiteral("Format=FixedLength without ColN lines"));
        for (const TextLayout::Column& c : std::as_const(layout.columns))
            if (c.width <= 0)
                badLayout(fileName, QStringLiteral("Col ") + c.name + QStringLiteral(" without Width"));
    }
    return layout;
}

void writeSchemaIni(const QString& folder, const QString& fileName, const QString& body) {
    // An existing file is written under the spelling it has, so a case-sensitive folder does not
    // end up with two.
    QString path = findSchemaIni(folder);
    if (path.isEmpty())
        path = QDir(folder).filePath(IniName);
    // For a_Nou.txt the file starts with the line [a_Nou.txt], followed by the body as given.
    // Sections of other files in the folder are not carried over.
    const QByteArray text = "[" + fileName.toUtf8() + "]\r\n" + body.toUtf8() + "\r\n";
    QSaveFile file(path);
    // The tests run in this order, so after a short write commit is not reached and the earlier
    // file stays.
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit())
        fail(err::PathFileAccess,
             QStringLiteral("Path/File access error: %1").arg(QDir::toNativeSeparators(path)));
}

} // namespace qo::platform::readers

/*
 * Converts a tariff XML file into numbered SQL scripts in four steps, each feeding the next:
 * readSource loads the bytes, parseTariff checks them and builds a Tariff, tariffScripts renders
 * that as script texts in memory, and writeScripts saves them. Each refusal is thrown as an Error,
 * and nothing reaches the disk before the last step, so a file refused while parsing or rendering
 * leaves the output folder untouched. Rows are kept in maps sorted by code while parsing, which
 * fixes the order of the generated INSERT rows and the grouping of chapters into scripts.
 */
#include "server/tools/tariff_conversion.h"

#include "platform/core/error.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QSaveFile>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <zlib.h>

#include <algorithm>

namespace qo::server::tariff {

namespace {

const QString Source = QStringLiteral("Tarif");
constexpr int MaxTextLength = 1000; // the description columns' size
// Caps one INSERT statement, not one script: a level of 1200 rows becomes statements of 500, 500
// and 200 rows in the same file.
constexpr int RowsPerInsert = 500;
constexpr int MaxRowsPerScript = 2500; // 8-digit codes: whole chapters up to about this many rows

[[noreturn]] void fail(const QString& text) {
    throw Error(err::EngineError, text, Source);
}

// The units' descriptions in the list's own words; a unit the file brings that is not here stops the
// conversion, so that someone writes its description.
const QHash<QString, QString>& unitDescriptions() {
    // Keys are matched exactly, including case and inner spaces, against the unit text that
    // cleanText returns, so a new entry must be spelled as the file spells it.
    static const QHash<QString, QString> texts{
        {QStringLiteral("p/st"), QStringLiteral("Numar de bucati")},
        {QStringLiteral("100 p/st"), QStringLiteral("Suta de bucati")},
        {QStringLiteral("1.000 p/st"), QStringLiteral("Mie de bucati")},
        {QStringLiteral("m"), QStringLiteral("Metru")},
        {QStringLiteral("m2"), QStringLiteral("Metru patrat")},
        {QStringLiteral("m3"), QStringLiteral("Metru cub")},
        {QStringLiteral("1.000 m3"), QStringLiteral("Mie de metri cubi")},
        {QStringLiteral("l"), QStringLiteral("Litru")},
        {QStringLiteral("l alc. 100%"), QStringLiteral("Litru de alcool pur (100%)")},
        {QStringLiteral("pa"), QStringLiteral("Numar de perechi")},
        {QStringLiteral("c/k"), QStringLiteral("Carat (1 carat metric = 0,2 g)")},
        {QStringLiteral("ce/el"), QStringLiteral("Numar de celule")},
        {QStringLiteral("ct/l"), QStringLiteral("Capacitate de transport in tone")},
        {QStringLiteral("G"), QStringLiteral("Gram")},
        {QStringLiteral("gi F/S"), QStringLiteral("Gram de izotopi fisionabili")},
        {QStringLiteral("Kg 90% sdt."), QStringLiteral("Kilogram de substanta uscata 90%")},
        {QStringLiteral("Kg N"), QStringLiteral("Kilogram de azot")},
        {QStringLiteral("Kg P2O5"), QStringLiteral("Kilogram de pentaoxid de difosfor")},
        {QStringLiteral("Kg K2O"), QStringLiteral("Kilogram de oxid de potasiu")},
        {QStringLiteral("Kg H2O2"), QStringLiteral("Kilogram de peroxid de hidrogen")},
        {QStringLiteral("Kg KOH"), QStringLiteral("Kilogram de hidroxid de potasiu")},
        {QStringLiteral("Kg NaOH"), QStringLiteral("Kilogram de hidroxid de sodiu")},
        {QStringLiteral("Kg U"), QStringLiteral("Kilogram de uraniu")},
        {QStringLiteral("Kg met. am."), QStringLiteral("Kilogram de metilamine")},
        {QStringLiteral("Kg/net eda"), QStringLiteral("Kilogram greutate neta scursa")},
        {QStringLiteral("TJ"), QStringLiteral("Terajoule (putere calorica superioara)")},
        {QStringLiteral("1.000 KWh"), QStringLiteral("Mie de kilowati-ora")},
    };
    return texts;
}

// Line breaks, tabs and no-break spaces become plain spaces; the ends are trimmed.
QString cleanText(const QString& raw) {
    QString out = raw;
    // Each white-space character is replaced one for one, so a run of two inside the text stays
    // two spaces; only the ends lose theirs.
    for (QChar& c : out)
        if (c.isSpace())
            c = QLatin1Char(' ');
    return out.trimmed();
}

// The cleaned texts of one Item element. A field stays empty when its element is absent or blank,
// and parseTariff decides which of those cases it accepts.
struct Item {
    QString code, name, parent, unit;
};

// The first line (from 1) whose bytes are not UTF-8; 0 when all are. A line feed never stands inside
// a UTF-8 character, so each line is checked on its own.
qint64 firstLineNotUtf8(const QByteArray& bytes) {
    qint64 line = 1;
    // The bound is inclusive so that empty input, or the empty piece after a final line feed,
    // still gets one harmless pass; start then moves past the size and the loop ends.
    for (qsizetype start = 0; start <= bytes.size(); ++line) {
        qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        // A new decoder for each line, so that an error or a half-read character from one line
        // cannot colour the verdict on the next.
        QStringDecoder utf8(QStringConverter::Utf8);
        const QString decoded = utf8.decode(QByteArrayView(bytes).sliced(start, end - start));
        if (utf8.hasError())
            return line;
        start = end + 1;
    }
    return 0;
}

// The parser's own words and the line it stopped on. The parser decodes the whole file before it
// counts lines, so for bytes that are not UTF-8 the line is the one that holds them.
[[noreturn]] void failParsing(const QXmlStreamReader& xml, const QByteArray& bytes) {
    qint64 line = xml.lineNumber();
    // The encoding case is recognised by a word in the parser's message. If that word is not
    // there, or no bad line is found, the parser's own line number stands.
    if (xml.errorString().contains(QLatin1String("encoded")))
        if (const qint64 bad = firstLineNotUtf8(bytes); bad > 0)
            line = bad;
    fail(QStringLiteral("The file is not well-formed XML (line %1): %2").arg(line).arg(xml.errorString()));
}

// The text of the element the reader stands on. An entity the file never defines would read as
// nothing (a row without its text): it stops the conversion.
QString elementText(QXmlStreamReader& xml, const QByteArray& bytes) {
    QString text;
    // Expects the reader on the start tag and leaves it on the matching end tag, which is what
    // lets readItem go on to the next sibling. The text is accumulated because the reader may
    // deliver it in several pieces.
    while (!xml.atEnd()) {
        switch (xml.readNext()) {
        case QXmlStreamReader::Characters:
            text += xml.text();
            break;
        case QXmlStreamReader::EntityReference:
            fail(QStringLiteral("The entity '&%2;' (line %1) is not defined.")
                     .arg(xml.lineNumber())
                     .arg(xml.name()));
        case QXmlStreamReader::EndElement:
            return text;
        case QXmlStreamReader::StartElement:
            fail(QStringLiteral("The element '%2' (line %1) holds other elements.")
                     .arg(xml.lineNumber())
                     .arg(xml.name()));
        default:
            break; // comments and processing instructions
        }
    }
    // Reached only when the input stops before the end tag. The reader also reports atEnd after an
    // error, so malformed input ends the loop here too.
    failParsing(xml, bytes);
}

Item readItem(QXmlStreamReader& xml, const QByteArray& bytes) {
    Item item;
    while (xml.readNextStartElement()) {
        // The name is a view into the reader's own data, valid only until the reader moves; each
        // branch therefore finishes comparing before it reads on.
        const auto tag = xml.name();
        if (tag == QLatin1String("Code"))
            item.code = cleanText(elementText(xml, bytes));
        else if (tag == QLatin1String("NameRo"))
            item.name = cleanText(elementText(xml, bytes));
        else if (tag == QLatin1String("parentCode"))
            item.parent = cleanText(elementText(xml, bytes));
        else if (tag == QLatin1String("RefCode"))
            item.unit = cleanText(elementText(xml, bytes));
        else
            xml.skipCurrentElement();
    }
    // readNextStartElement returns false both at the Item's end tag and on an error, so the two
    // have to be told apart here; otherwise a half-read item would pass as complete.
    if (xml.hasError())
        failParsing(xml, bytes);
    return item;
}

enum class Kind { Section, Chapter, Heading, Subheading, Code };

// Classifies by shape alone: "XVI" is a section, "01" a chapter, "0101" a heading, "010121" a
// subheading and "01012100" a declarable code. An odd length such as "01012", or an empty code,
// gives false and leaves `kind` unset, so callers must test the result first. The Roman pattern
// checks the letters and their number, not that they form a proper numeral.
bool kindOf(const QString& code, Kind& kind) {
    static const QRegularExpression roman(QStringLiteral("^[IVXLC]{1,5}$"));
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    if (roman.match(code).hasMatch()) {
        kind = Kind::Section;
        return true;
    }
    if (!digits.match(code).hasMatch())
        return false;
    switch (code.size()) {
    case 2:
        kind = Kind::Chapter;
        return true;
    case 4:
        kind = Kind::Heading;
        return true;
    case 6:
        kind = Kind::Subheading;
        return true;
    case 8:
        kind = Kind::Code;
        return true;
    }
    return false;
}

using Level = QMap<QString, TariffRow>; // by code

// Gives every row of `children` its parent by prefix; a parent missing from `parents` is made from its
// first child (by code), whose text it takes. Returns how many were made.
int linkByPrefix(Level& children, Level& parents, int prefix) {
    // Children are visited in code order, so the first one lacking a parent supplies its text and
    // its later siblings find the parent already there. With prefix 6, "01012100" looks for
    // "010121". A made parent has no parent of its own yet; the caller fills that in when it links
    // the next level.
    int added = 0;
    for (TariffRow& row : children) {
        row.parent = row.code.left(prefix);
        if (!parents.contains(row.parent)) {
            parents.insert(row.parent, TariffRow{row.parent, row.description, QString(), QString()});
            ++added;
        }
    }
    return added;
}

// Empty text becomes NULL rather than '', so a code without a supplementary unit gets a NULL in
// that column. Apostrophes are doubled: d'or is written as 'd''or'.
QString literal(const QString& text) {
    if (text.isEmpty())
        return QStringLiteral("NULL");
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

// INSERT statements of at most RowsPerInsert rows each, one row a line.
QString inserts(const QString& head, const QStringList& rows) {
    QString out;
    // No rows means no statement at all, so the result is empty rather than a VALUES without a
    // list. The last row of each batch ends in a semicolon, the others in a comma.
    for (qsizetype from = 0; from < rows.size(); from += RowsPerInsert) {
        out += head + QStringLiteral(" VALUES\n");
        const qsizetype to = std::min<qsizetype>(rows.size(), from + RowsPerInsert);
        for (qsizetype i = from; i < to; ++i)
            out += QStringLiteral("    ") + rows[i] +
                   (i + 1 < to ? QStringLiteral(",\n") : QStringLiteral(";\n"));
    }
    return out;
}

// Pads to four digits, so 7 gives "0007"; a longer number is kept whole.
QString number(int n) {
    return QStringLiteral("%1").arg(n, 4, 10, QLatin1Char('0'));
}

// Everything returned is SQL comment lines followed by a blank one, so statements can be appended
// directly after it.
QString header(const Tariff& tariff, const QString& what, qsizetype rows, const QString& sourceName) {
    return QStringLiteral(
               "-- The customs tariff of %1 (Combined Nomenclature, Romanian texts): %2, %3 rows.\n"
               "-- Written by qo_convert_tariff from %4; change the converter or its source and "
               "rerun it\n-- (README) rather than editing this file.\n\n")
        .arg(tariff.year)
        .arg(what)
        .arg(rows)
        .arg(sourceName);
}

} // namespace

QByteArray readSource(const QString& path) {
    if (!path.endsWith(QLatin1String(".gz"))) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            throw Error(err::FileNotFound, QStringLiteral("Cannot read '%1'.").arg(path), Source);
        return f.readAll();
    }
    gzFile gz = gzopen(QFile::encodeName(path).constData(), "rb");
    if (!gz)
        throw Error(err::FileNotFound, QStringLiteral("Cannot read '%1'.").arg(path), Source);
    QByteArray out;
    char buffer[1 << 16];
    // gzread returns the count of bytes read, 0 at the end and a negative value on failure, so the
    // last value tells a finished file from a broken one. The handle is closed before fail, which
    // leaves by an exception and would otherwise leak it.
    int got;
    while ((got = gzread(gz, buffer, sizeof buffer)) > 0)
        out.append(buffer, got);
    const bool broken = got < 0;
    gzclose(gz);
    if (broken)
        fail(QStringLiteral("'%1' is not a readable gzip file.").arg(path));
    return out;
}

Tariff parseTariff(const QByteArray& bytes) {
    QXmlStreamReader xml(bytes);
    const bool started = xml.readNextStartElement();
    // Tested before the root's name, so that malformed XML is reported in the parser's words and
    // not as a wrong kind of file.
    if (xml.hasError())
        failParsing(xml, bytes);
    if (!started || xml.name() != QLatin1String("InsNomenclature"))
        fail(QStringLiteral("The file is not a nomenclature of the statistics institute."));
    Tariff tariff;
    QString id;
    QList<TariffRow> sections;
    Level chapters, headings, subheadings, codes;
    // Needed because inserting into a Level replaces an existing row silently; without this check
    // a repeated code would just lose its first text.
    QHash<QString, bool> seen;
    while (xml.readNextStartElement()) {
        const auto tag = xml.name();
        if (tag == QLatin1String("Id")) {
            id = xml.readElementText().trimmed();
            continue;
        }
        if (tag == QLatin1String("Version")) {
            // Text that is not a number gives 0, which the year check after the loop refuses.
            tariff.year = xml.readElementText().trimmed().toInt();
            continue;
        }
        if (tag != QLatin1String("Item")) {
            xml.skipCurrentElement();
            continue;
        }
        const Item item = readItem(xml, bytes);
        // Has to come before kindOf, which would reject these codes and stop the conversion.
        if (item.code.startsWith(QLatin1Char('@')))
            continue; // a grouping text between levels
        Kind kind;
        if (!kindOf(item.code, kind))
            fail(QStringLiteral("Item '%1': not a tariff code.").arg(item.code));
        if (seen.contains(item.code))
            fail(QStringLiteral("Item '%1' appears twice.").arg(item.code));
        seen.insert(item.code, true);
        // Exactly 1000 characters still pass. Refusing here keeps the text from being cut or
        // rejected later by the column.
        if (item.name.size() > MaxTextLength)
            fail(QStringLiteral("Item '%1': the text is longer than %2 characters.")
                     .arg(item.code)
                     .arg(MaxTextLength));
        if (!item.unit.isEmpty() && kind != Kind::Code)
            fail(QStringLiteral("Item '%1': a supplementary unit on a code that is not declarable.")
                     .arg(item.code));
        // The parent is left empty on purpose: the prefix links fill it once all the items are
        // known. Only a chapter takes its parent from the item, since a two-digit code says
        // nothing about its Roman section.
        const TariffRow row{item.code, item.name, QString(), item.unit};
        switch (kind) {
        case Kind::Section:
            sections.append(row);
            break;
        case Kind::Chapter:
            chapters.insert(row.code, TariffRow{row.code, row.description, item.parent, QString()});
            break;
        case Kind::Heading:
            headings.insert(row.code, row);
            break;
        case Kind::Subheading:
            subheadings.insert(row.code, row);
            break;
        case Kind::Code:
            codes.insert(row.code, row);
            break;
        }
    }
    if (xml.hasError())
        failParsing(xml, bytes);
    // Checked after the loop because the Id and Version elements may stand anywhere among the
    // items.
    if (id != QLatin1String("CN") || tariff.year < 1988)
        fail(QStringLiteral("The file is not the Combined Nomenclature of a year."));

    // Chapters are matched with sections only now, so the file may list them in either order.
    QHash<QString, bool> sectionCodes;
    for (const TariffRow& s : sections)
        sectionCodes.insert(s.code, true);
    for (const TariffRow& c : chapters)
        if (!sectionCodes.contains(c.parent))
            fail(QStringLiteral("Chapter '%1' names the section '%2', which the file lacks.")
                     .arg(c.code, c.parent));

    // The order matters: subheadings made from codes must exist before the second call, which
    // gives them their headings and makes those that are missing. Headings come last, and a
    // missing chapter is refused instead of made, because its section could not be derived.
    tariff.addedSubheadings = linkByPrefix(codes, subheadings, 6);
    tariff.addedHeadings = linkByPrefix(subheadings, headings, 4);
    for (TariffRow& h : headings) {
        h.parent = h.code.left(2);
        if (!chapters.contains(h.parent))
            fail(QStringLiteral("Heading '%1' has no chapter in the file.").arg(h.code));
    }

    // Scripts of empty levels would replace the shipped ones and leave the codes' scripts behind.
    if (codes.isEmpty())
        fail(QStringLiteral("The file holds no tariff codes: no script is written."));
    tariff.sections = sections;
    tariff.chapters = chapters.values();
    tariff.headings = headings.values();
    tariff.subheadings = subheadings.values();
    tariff.codes = codes.values();
    for (const TariffRow& c : tariff.codes)
        if (!c.unit.isEmpty() && !tariff.units.contains(c.unit))
            tariff.units.append(c.unit);
    tariff.units.sort();
    return tariff;
}

QList<ScriptFile> tariffScripts(const Tariff& tariff, int firstNumber, const QString& sourceName) {
    QList<ScriptFile> out;
    int next = firstNumber;
    const QString year = QString::number(tariff.year);
    // Numbers follow the order of the calls. Starting from 12 for 2024, the units go to
    // 0012_tarif_2024_um.sql, the four upper levels to 0013 through 0016, and the declarable codes
    // from 0017 on. Each level's script thus comes after that of its parents.
    auto add = [&](const QString& what, const QString& text) {
        out.append({number(next++) + QStringLiteral("_tarif_") + year + QLatin1Char('_') + what +
                        QStringLiteral(".sql"),
                    text.toUtf8()});
    };

    QString units = header(tariff,
                           QStringLiteral("the supplementary units its codes use, each added where "
                                          "the list lacks it"),
                           tariff.units.size(), sourceName);
    for (const QString& unit : tariff.units) {
        const auto text = unitDescriptions().constFind(unit);
        if (text == unitDescriptions().constEnd())
            fail(QStringLiteral("The unit '%1' has no description yet: add it to the converter.").arg(unit));
        // Both values go in through one arg call, which fills the placeholders in a single pass,
        // so a percent sign in a unit such as "l alc. 100%" is not taken for another placeholder.
        // The WHERE NOT EXISTS keeps a unit already in the list as it is.
        units += QStringLiteral("INSERT INTO UM (UM_COD, UM_DESC) SELECT %1, %2 WHERE NOT EXISTS "
                                "(SELECT 1 FROM UM WHERE UM_COD = %1);\n")
                     .arg(literal(unit), literal(*text));
    }
    add(QStringLiteral("um"), units);

    // `withParent` must agree with `head`: sections have no third column, the other levels do.
    auto level = [&](const QString& what, const QString& title, const QString& head,
                     const QList<TariffRow>& rows, bool withParent) {
        QStringList lines;
        for (const TariffRow& r : rows)
            lines.append(QLatin1Char('(') + literal(r.code) + QStringLiteral(", ") + literal(r.description) +
                         (withParent ? QStringLiteral(", ") + literal(r.parent) : QString()) +
                         QLatin1Char(')'));
        add(what, header(tariff, title, rows.size(), sourceName) + inserts(head, lines));
    };
    level(QStringLiteral("hs_1"), QStringLiteral("sections"),
          QStringLiteral("INSERT INTO HS_1 (HS1_COD, HS1_DESC)"), tariff.sections, false);
    level(QStringLiteral("hs_2"), QStringLiteral("chapters"),
          QStringLiteral("INSERT INTO HS_2 (HS2_COD, HS2_DESC, HS1_COD)"), tariff.chapters, true);
    level(QStringLiteral("hs_4"), QStringLiteral("headings"),
          QStringLiteral("INSERT INTO HS_4 (HS4_COD, HS4_DESC, HS2_COD)"), tariff.headings, true);
    level(QStringLiteral("hs_6"), QStringLiteral("subheadings"),
          QStringLiteral("INSERT INTO HS_6 (HS6_COD, HS6_DESC, HS4_COD)"), tariff.subheadings, true);

    // The declarable codes, whole chapters to a script.
    QMap<QString, QStringList> byChapter;
    // The twelve-digit column is the code with four zeros added: "01012100" gives "010121000000".
    // The start year is the tariff's and the end year is NULL. Appending in code order keeps each
    // chapter's rows sorted.
    for (const TariffRow& c : tariff.codes)
        byChapter[c.code.left(2)].append(QLatin1Char('(') + literal(c.code) + QStringLiteral(", ") +
                                         literal(c.code + QStringLiteral("0000")) + QStringLiteral(", ") +
                                         literal(c.description) + QStringLiteral(", ") + literal(c.unit) +
                                         QStringLiteral(", ") + year + QStringLiteral(", NULL, ") +
                                         literal(c.parent) + QLatin1Char(')'));
    const QString head =
        QStringLiteral("INSERT INTO HS_8 (HS8_COD, HS12_COD, DESCRIERE, UM_SUPL, AN_START, AN_END, HS6_COD)");
    QStringList group;
    QString first, last;
    // Uses the current `first` and `last` for the script's name and header, then empties the
    // group, which makes the loop set `first` again for the next chapter.
    auto flush = [&] {
        add(QStringLiteral("hs_8_%1_%2").arg(first, last),
            header(tariff, QStringLiteral("the declarable codes of chapters %1 to %2").arg(first, last),
                   group.size(), sourceName) +
                inserts(head, group));
        group.clear();
    };
    for (auto it = byChapter.cbegin(); it != byChapter.cend(); ++it) {
        // The size is tested before the chapter joins, and before `last` changes, so the script is
        // named after the chapters it really holds. With 2000 rows waiting, a chapter of 500 still
        // fits and one of 600 starts a new script. A single chapter above the limit is not split;
        // it gets a script to itself.
        if (!group.isEmpty() && group.size() + it.value().size() > MaxRowsPerScript)
            flush();
        if (group.isEmpty())
            first = it.key();
        last = it.key();
        group += it.value();
    }
    // The loop flushes only when another chapter arrives, so the final group is still waiting
    // here.
    if (!group.isEmpty())
        flush();
    return out;
}

void writeScripts(const QList<ScriptFile>& scripts, const QString& folder) {
    if (!QDir().mkpath(folder))
        throw Error(err::PathFileAccess, QStringLiteral("Cannot make the folder '%1'.").arg(folder), Source);
    for (const ScriptFile& s : scripts) {
        // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
        // write leaves the old script of that name intact. This holds for each file separately:
        // scripts committed before a failure stay in the folder.
        QSaveFile f(folder + QLatin1Char('/') + s.name);
        if (!f.open(QIODevice::WriteOnly) || f.write(s.text) != s.text.size() || !f.commit())
            throw Error(err::PathFileAccess, QStringLiteral("Cannot write '%1'.").arg(f.fileName()), Source);
    }
}

} // namespace qo::server::tariff

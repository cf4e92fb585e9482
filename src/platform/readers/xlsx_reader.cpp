/*
 * Reads one sheet of an .xlsx workbook, a zip archive of XML members, into a recordset. The
 * workbook member gives the sheet's relation id, the relations member turns that id into a member
 * name, and that member holds the cells. Cells refer to texts and styles by index, so the shared
 * strings and the date flags of the styles are loaded before the cells are read. The cells then go
 * to sheetRows() with 0-based positions. Broken zip members raise an error, while broken XML ends
 * the reading of that member and keeps what came before.
 */
#include "platform/readers/xlsx_reader.h"

#include "platform/db/recordset.h"
#include "platform/readers/sheet_rows.h"
#include "platform/readers/source_error.h"

#include <QDate>
#include <QDir>
#include <QSet>
#include <QXmlStreamReader>

#include <QFile>

#include <unzip.h>

#include <cmath>

namespace qo::platform::readers {

namespace {

// No member of a workbook an import reads is larger than this unpacked.
constexpr qint64 MaxMemberBytes = 256LL * 1024 * 1024;

[[noreturn]] void notAWorkbook(const QString& path, const QString& why) {
    fail(err::Unreachable, QStringLiteral("%1 is no Excel workbook the reader can open (%2).")
                               .arg(QDir::toNativeSeparators(path), why));
}

// The workbook's zip archive (minizip, the library the .xlsx writer packs with), closed whatever happens.
class Archive {
public:
    explicit Archive(const QString& path) : path_(path) {
        const QByteArray local = QFile::encodeName(path);
        zip_ = unzOpen64(local.constData());
        if (!zip_)
            notAWorkbook(path, QStringLiteral("not a zip file"));
    }
    ~Archive() {
        if (zip_)
            unzClose(zip_);
    }
    Archive(const Archive&) = delete;
    Archive& operator=(const Archive&) = delete;

    // A member's bytes (its name ignoring case); empty when the workbook has no such member.
    QByteArray member(const QString& name) {
        const QByteArray wanted = name.toUtf8();
        // minizip keeps one current member per archive: locating selects it, and the open, read
        // and close calls below act on it. Members are therefore read one after another.
        if (unzLocateFile(zip_, wanted.constData(), 2) != UNZ_OK) // 2: ignoring case
            return {};
        if (unzOpenCurrentFile(zip_) != UNZ_OK)
            notAWorkbook(path_, name);
        QByteArray bytes;
        char buffer[65536];
        for (;;) {
            const int n = unzReadCurrentFile(zip_, buffer, sizeof buffer);
            if (n < 0) {
                // The member is closed before raising; the archive itself is closed by the
                // destructor as the error passes through.
                unzCloseCurrentFile(zip_);
                notAWorkbook(path_, name);
            }
            if (n == 0)
                break;
            bytes.append(buffer, n);
            // Checked after each chunk against the bytes really unpacked, not a size stated in the
            // archive, so memory use passes the limit by one buffer at most.
            if (bytes.size() > MaxMemberBytes) {
                unzCloseCurrentFile(zip_);
                notAWorkbook(path_, name + QStringLiteral(" is too large"));
            }
        }
        if (unzCloseCurrentFile(zip_) != UNZ_OK) // a damaged member (its check sum)
            notAWorkbook(path_, name);
        return bytes;
    }

private:
    QString path_;
    unzFile zip_ = nullptr;
};

// Column and row of a reference such as "AB12" (0-based); false when it is none.
bool parseReference(QStringView ref, int& column, qint64& row) {
    qsizetype i = 0;
    qint64 c = 0;
    while (i < ref.size() && ref[i].isLetter() && ref[i].unicode() < 128) {
        // Letters are digits from 1 to 26 in base 26. For "AB", A gives 1 and B gives 1 * 26 + 2 =
        // 28, which is returned as column 27.
        c = c * 26 + (ref[i].toUpper().unicode() - 'A' + 1);
        // Column XFD, number 16384, is the last one of an .xlsx sheet. Testing inside the loop
        // also keeps a long run of letters from overflowing c.
        if (c > 16384)
            return false;
        ++i;
    }
    if (i == 0 || i == ref.size())
        return false;
    bool ok = false;
    // All that follows the letters must be a number, so "AB12" gives row 11 while "A1B" is
    // refused. The outputs are written only once both parts have passed.
    const qint64 r = ref.mid(i).toLongLong(&ok);
    if (!ok || r < 1 || r > 1048576)
        return false;
    column = int(c - 1);
    row = r - 1;
    return true;
}

// Looks for a day or year letter that is a real placeholder. Quoted text, bracketed parts and
// escaped characters are passed over, so the d in "[Red]0.00" does not count, while "dd.mm.yyyy"
// is a date at its first letter. The letter m alone decides nothing, since it stands for months as
// well as minutes; "hh:mm" therefore stays a number.
bool isDateFormatCode(const QString& code) {
    bool quoted = false, bracket = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == QLatin1Char('"'))
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == QLatin1Char('['))
            bracket = true;
        else if (c == QLatin1Char(']'))
            bracket = false;
        else if (bracket)
            continue;
        else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*'))
            ++i; // the next character is shown as it is
        else if (c == QLatin1Char('d') || c == QLatin1Char('D') || c == QLatin1Char('y') ||
                 c == QLatin1Char('Y'))
            return true;
    }
    return false;
}

// For each cell style (xf index), whether it shows a date.
QList<bool> dateStyles(const QByteArray& styles) {
    QSet<int> dateFormats;
    for (int id = 14; id <= 22; ++id)
        dateFormats.insert(id);
    for (int id = 45; id <= 47; ++id)
        dateFormats.insert(id);
    QList<bool> result;
    QXmlStreamReader x(styles);
    bool inCellXfs = false;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            const auto name = x.name();
            if (name == QLatin1String("numFmt")) {
                const int id = x.attributes().value(QLatin1String("numFmtId")).toInt();
                const QString code = x.attributes().value(QLatin1String("formatCode")).toString();
                // A code that shows a date adds its id, even below 164. A code that does not can
                // only withdraw ids from 164 up, where custom formats begin, so the built-in date
                // ids stay in the set.
                if (isDateFormatCode(code))
                    dateFormats.insert(id);
                else if (id >= 164)
                    dateFormats.remove(id);
            } else if (name == QLatin1String("cellXfs")) {
                // xf elements also occur under cellStyleXfs; counting those would shift the
                // indexes that cells refer to.
                inCellXfs = true;
            } else if (name == QLatin1String("xf") && inCellXfs) {
                // The position in the list is the style index of a cell. The number formats must
                // have been read by now, which holds because numFmts stands before cellXfs in a
                // styles member.
                result << dateFormats.contains(x.attributes().value(QLatin1String("numFmtId")).toInt());
            }
        } else if (x.isEndElement() && x.name() == QLatin1String("cellXfs")) {
            inCellXfs = false;
        }
    }
    return result;
}

// Gives the shared texts in file order, since cells name them by position. A formatted text is
// split into runs, each with its own t element, and the runs are joined. Phonetic hints (rPh) also
// contain t elements and are skipped, or the reading aid would be appended to the text.
QStringList sharedStrings(const QByteArray& bytes) {
    QStringList strings;
    QXmlStreamReader x(bytes);
    QString current;
    int phonetic = 0;
    bool inItem = false;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            if (x.name() == QLatin1String("si")) {
                inItem = true;
                current.clear();
            } else if (x.name() == QLatin1String("rPh")) {
                ++phonetic;
            } else if (x.name() == QLatin1String("t") && inItem && phonetic == 0) {
                current += x.readElementText(QXmlStreamReader::IncludeChildElements);
            }
        } else if (x.isEndElement()) {
            if (x.name() == QLatin1String("si")) {
                // Empty items are added too; leaving one out would move the index of each later
                // text.
                strings << current;
                inItem = false;
            } else if (x.name() == QLatin1String("rPh")) {
                --phonetic;
            }
        }
    }
    return strings;
}

QVariant serialDate(double serial) {
    // Numbers outside the range of dates stay plain numbers, which also keeps NaN and infinity
    // away from the integer conversion below.
    if (!std::isfinite(serial) || serial < 0 || serial > 2958466)
        return serial;
    // Serial 1 is 1900-01-01, counted from 31 December 1899. Serial 61 is 1900-03-01, counted from
    // 30 December to leave out the false day. Serial 60, the false day itself, also gives 1 March.
    const qint64 days = qint64(std::floor(serial));
    // The 1900 system counts a 29 February 1900 that never was.
    const QDate base = days < 61 ? QDate(1899, 12, 31) : QDate(1899, 12, 30);
    const QDate date = base.addDays(days);
    const double fraction = serial - double(days);
    if (fraction <= 0)
        return date;
    // Rounded to whole seconds, since a time of day is seldom exact as a binary fraction. For
    // 44562.5 the half day is 43200 seconds, giving noon on 2022-01-01. A fraction that rounds up
    // to 86400 seconds moves on to the next midnight.
    const qint64 seconds = std::llround(fraction * 86400.0);
    return QDateTime(date, QTime(0, 0)).addSecs(seconds);
}

// The sheet's member name, by its name in the workbook (ignoring case); "" when there is none.
QString sheetMember(const QByteArray& workbook, const QByteArray& relations, const QString& sheet) {
    QString id;
    {
        QXmlStreamReader x(workbook);
        while (!x.atEnd() && id.isEmpty()) {
            if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QLatin1String("sheet") &&
                x.attributes().value(QLatin1String("name")).compare(sheet, Qt::CaseInsensitive) == 0) {
                // The relation id is written with a namespace prefix, usually r:id. Comparing the
                // local name finds it whatever the prefix is, and does not match sheetId.
                for (const QXmlStreamAttribute& a : x.attributes())
                    if (a.name() == QLatin1String("id"))
                        id = a.value().toString();
                if (id.isEmpty())
                    return {};
            }
        }
    }
    if (id.isEmpty())
        return {};
    QXmlStreamReader x(relations);
    while (!x.atEnd()) {
        if (x.readNext() == QXmlStreamReader::StartElement && x.name() == QLatin1String("Relationship") &&
            x.attributes().value(QLatin1String("Id")) == id) {
            QString target = x.attributes().value(QLatin1String("Target")).toString();
            // A target with a leading slash counts from the archive's root, and zip member names
            // carry no such slash. Other targets are relative to xl/, so "worksheets/sheet1.xml"
            // becomes "xl/worksheets/sheet1.xml".
            if (target.startsWith(QLatin1Char('/')))
                return target.mid(1);
            return QStringLiteral("xl/") + target;
        }
    }
    return {};
}

// Walks the sheet once and keeps the cells that have a value. Row and cell references are optional
// in the format, so row and nextColumn carry the position on when one is missing or unreadable.
std::vector<SheetCell> readCells(const QByteArray& sheetXml, const QStringList& strings,
                                 const QList<bool>& dates) {
    std::vector<SheetCell> cells;
    QXmlStreamReader x(sheetXml);
    qint64 row = -1;
    int nextColumn = 0;
    while (!x.atEnd()) {
        x.readNext();
        if (!x.isStartElement())
            continue;
        if (x.name() == QLatin1String("row")) {
            bool ok = false;
            const qint64 r = x.attributes().value(QLatin1String("r")).toLongLong(&ok);
            // A row without a usable number follows the previous one; starting from -1, the first
            // such row becomes row 0.
            row = ok && r >= 1 && r <= 1048576 ? r - 1 : row + 1;
            nextColumn = 0;
            continue;
        }
        if (x.name() != QLatin1String("c"))
            continue;
        const QXmlStreamAttributes a = x.attributes();
        // The default is the column after the previous cell. After a cell at "C5", a cell without
        // a reference lands in column 3, that is D.
        int column = nextColumn;
        qint64 cellRow = row < 0 ? 0 : row;
        if (const auto ref = a.value(QLatin1String("r")); !ref.isEmpty())
            if (!parseReference(ref, column, cellRow)) {
                column = nextColumn;
                cellRow = row < 0 ? 0 : row;
            }
        // Cells that run on past the last column without references are held at that column.
        if (column > 16383)
            column = 16383;
        nextColumn = column + 1;
        const QString type = a.value(QLatin1String("t")).toString();
        const int style = a.value(QLatin1String("s")).toInt();
        QString value;
        bool hasValue = false;
        // Reads on to the cell's end tag, so that formulas and other children are passed over and
        // the outer loop resumes behind the cell.
        while (!x.atEnd()) {
            x.readNext();
            if (x.isEndElement() && x.name() == QLatin1String("c"))
                break;
            if (x.isStartElement() && (x.name() == QLatin1String("v") || x.name() == QLatin1String("is"))) {
                // v holds a stored value and "is" an inline text, whose formatted runs are nested
                // elements; including the children joins them.
                value += x.readElementText(QXmlStreamReader::IncludeChildElements);
                hasValue = true;
            }
        }
        if (!hasValue)
            continue;
        QVariant v;
        if (type == QLatin1String("s")) {
            bool ok = false;
            const int index = value.trimmed().toInt(&ok);
            // An index outside the shared strings, as when the workbook has no such member, drops
            // the cell instead of failing the import.
            if (!ok || index < 0 || index >= strings.size())
                continue;
            v = strings[index];
        } else if (type == QLatin1String("inlineStr") || type == QLatin1String("str")) {
            v = value;
        } else if (type == QLatin1String("b")) {
            v = value.trimmed() == QLatin1String("1");
        } else if (type == QLatin1String("e")) {
            continue; // an error value reads as Null
        } else if (type == QLatin1String("d")) {
            // ISO dates written as text. One at midnight becomes a plain date, as serialDate()
            // does for a whole number, and one that does not parse stays text.
            const QDateTime t = QDateTime::fromString(value.trimmed(), Qt::ISODate);
            v = t.isValid() ? QVariant(t.time() == QTime(0, 0) ? QVariant(t.date()) : QVariant(t))
                            : QVariant(value);
        } else {
            bool ok = false;
            // Cells of no special type are numbers, and the style decides between number and date.
            // A cell without a style attribute reads as style 0, and a style beyond the list shows
            // a plain number.
            const double number = value.trimmed().toDouble(&ok);
            if (!ok)
                v = value;
            else if (style >= 0 && style < dates.size() && dates[style])
                v = serialDate(number);
            else
                v = number;
        }
        if (v.typeId() == QMetaType::QString && v.toString().isEmpty())
            continue;
        cells.push_back({cellRow, column, v});
    }
    return cells; // a damaged sheet gives what was read before the damage
}

} // namespace

std::shared_ptr<db::Recordset> readXlsxSheet(const QString& path, const QString& sheet) {
    // Checked first, so that a file that cannot be read is told apart from one that is no
    // workbook.
    requireReadableFile(path);
    Archive zip(path);
    const QByteArray workbook = zip.member(QStringLiteral("xl/workbook.xml"));
    if (workbook.isEmpty())
        notAWorkbook(path, QStringLiteral("no xl/workbook.xml"));
    const QString name =
        sheetMember(workbook, zip.member(QStringLiteral("xl/_rels/workbook.xml.rels")), sheet);
    // An unknown sheet name, a missing relation and an absent or empty sheet member all end in the
    // same error. It is raised before the shared strings and styles are unpacked.
    const QByteArray sheetXml = name.isEmpty() ? QByteArray() : zip.member(name);
    if (name.isEmpty() || sheetXml.isEmpty())
        fail(err::SourceTableMissing,
             QStringLiteral("The workbook %1 has no sheet '%2'.").arg(QDir::toNativeSeparators(path), sheet));
    // Either of these members may be absent. Without styles, date cells come out as their serial
    // numbers.
    const QStringList strings = sharedStrings(zip.member(QStringLiteral("xl/sharedStrings.xml")));
    const QList<bool> dates = dateStyles(zip.member(QStringLiteral("xl/styles.xml")));
    return sheetRows(readCells(sheetXml, strings, dates), QDir::toNativeSeparators(path));
}

} // namespace qo::platform::readers

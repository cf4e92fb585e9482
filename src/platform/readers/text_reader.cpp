/*
 * Reads a delimited or fixed-width text file into a typed recordset. The layout is settled first,
 * because it decides how bytes are decoded, lines split and columns typed. The decoded text is
 * then cut into lines and the lines into cells, nearly all of them views rather than copies, so
 * the text and the store of rebuilt fields must stay alive and unchanged until the last row is
 * appended. Column kinds come from the description or from a scan of the cells, and the final pass
 * converts each cell by its column's kind.
 */
#include "platform/readers/text_reader.h"

#include "platform/core/text_files.h"
#include "platform/db/recordset.h"
#include "platform/readers/schema_ini.h"
#include "platform/readers/source_error.h"
#include "platform/readers/text_decode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QStringEncoder>

#include <charconv>
#include <deque>
#include <optional>
#include <vector>

namespace qo::platform::readers {

namespace {

// The kind of a column picks both its field type and the parser its values go through.
enum class Kind { Text, Integer, Double, Date, Boolean };

constexpr std::size_t MaxColumns = 16384;
// A double, like the product compared with it, so the check cannot wrap around on huge counts.
constexpr double MaxTextCells = 50'000'000;

using db::FieldInfo;
namespace ado = db::ado;

// Gives nullopt both for no word and for an unknown one; the caller tells them apart by looking at
// the word itself.
std::optional<Kind> kindOfWord(const QString& word) {
    const QString w = word.toLower();
    if (w.isEmpty())
        return std::nullopt;
    if (w == QLatin1String("text") || w == QLatin1String("char") || w == QLatin1String("memo") ||
        w == QLatin1String("longchar"))
        return Kind::Text;
    if (w == QLatin1String("integer") || w == QLatin1String("short") || w == QLatin1String("long") ||
        w == QLatin1String("byte"))
        return Kind::Integer;
    if (w == QLatin1String("single") || w == QLatin1String("double") || w == QLatin1String("float") ||
        w == QLatin1String("currency") || w == QLatin1String("decimal") || w == QLatin1String("numeric"))
        return Kind::Double;
    if (w == QLatin1String("datetime") || w == QLatin1String("date"))
        return Kind::Date;
    if (w == QLatin1String("bit") || w == QLatin1String("boolean"))
        return Kind::Boolean;
    return std::nullopt;
}

// Copies the number into plain ASCII with a dot as decimal point, then parses it without regard to
// the locale. With a decimal comma, "-12,5" becomes "-12.5". Group separators, exponents and a
// second decimal symbol make it no number.
std::optional<double> readNumber(QStringView s, QChar decimal) {
    s = s.trimmed();
    // Each character writes at most one byte, so 60 characters fit the buffer of 64.
    if (s.isEmpty() || s.size() > 60)
        return std::nullopt;
    char buffer[64];
    int n = 0;
    bool digits = false, point = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            buffer[n++] = char(c.unicode());
            digits = true;
        } else if ((c == QLatin1Char('-') || c == QLatin1Char('+')) && i == 0) {
            // A leading plus is accepted but not copied, because from_chars does not take one.
            if (c == QLatin1Char('-'))
                buffer[n++] = '-';
        } else if (c == decimal && !point) {
            buffer[n++] = '.';
            point = true;
        } else {
            return std::nullopt;
        }
    }
    // Refuses a lone sign or decimal symbol.
    if (!digits)
        return std::nullopt;
    double value = 0;
    const auto r = std::from_chars(buffer, buffer + n, value);
    if (r.ec != std::errc() || r.ptr != buffer + n)
        return std::nullopt;
    return value;
}

// The whole trimmed text must be an integer: "12.0" gives nullopt, and the caller then keeps it as
// text.
std::optional<qint64> readInteger(QStringView s) {
    bool ok = false;
    const qint64 v = s.trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

// Tries the declared format first, as a date and then as a date with time, and falls back on the
// built-in formats even when one was declared. The time of day is dropped. With the built-in
// formats "03/04/2024" is 3 April, day first. A null date means that nothing matched.
QDate readDate(QStringView s, const QString& qtFormat) {
    const QString text = s.trimmed().toString();
    if (!qtFormat.isEmpty()) {
        const QDate d = QDate::fromString(text, qtFormat);
        if (d.isValid())
            return d;
        const QDateTime t = QDateTime::fromString(text, qtFormat);
        if (t.isValid())
            return t.date();
    }
    for (const char* f : {"yyyy-MM-dd", "dd.MM.yyyy", "dd/MM/yyyy", "yyyy-MM-dd HH:mm:ss"}) {
        const QDateTime t = QDateTime::fromString(text, QLatin1String(f));
        if (t.isValid())
            return t.date();
    }
    return {};
}

// The text driver's date words: m month, n minutes.
QString qtDateFormat(const QString& jet) {
    // "dd.mm.yyyy hh:nn" becomes "dd.MM.yyyy hh:mm"; left as it was, Qt would read the month as
    // minutes.
    QString f;
    for (const QChar c : jet) {
        if (c == QLatin1Char('m'))
            f += QLatin1Char('M');
        else if (c == QLatin1Char('n'))
            f += QLatin1Char('m');
        else
            f += c;
    }
    return f;
}

// Fields of one delimited line, as views into the text or into `store` (a quoted field with doubled
// quotes or text after its closing quote): a field opening with a double quote runs to the closing one
// ("" stands for one quote); a delimiter that ends the line closes the last field and opens none.
void splitDelimited(QStringView line, QStringView delimiter, std::vector<QStringView>& fields,
                    std::deque<QString>& store) {
    const auto find = [&](qsizetype from) {
        return delimiter.size() == 1 ? line.indexOf(delimiter[0], from) : line.indexOf(delimiter, from);
    };
    qsizetype i = 0;
    const qsizetype n = line.size();
    for (;;) {
        // Quotes have a meaning only at the very start of a field; further in they are ordinary
        // characters.
        if (i < n && line[i] == QLatin1Char('"')) {
            const qsizetype open = ++i;
            QString built;
            bool plain = true;
            while (i < n) {
                if (line[i] == QLatin1Char('"')) {
                    // The first doubled quote ends the use of a plain view: what was read so far
                    // is copied, and later characters are added one by one. The field "a""b" gives
                    // a"b.
                    if (i + 1 < n && line[i + 1] == QLatin1Char('"')) {
                        if (plain)
                            built = line.mid(open, i - open).toString();
                        plain = false;
                        built += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    break;
                }
                if (!plain)
                    built += line[i];
                ++i;
            }
            const qsizetype close = i;
            if (i < n)
                ++i; // past the closing quote
            // The search starts after the closing quote, so delimiters inside the quotes do not
            // split the field. When no closing quote is found, the field takes the rest of the
            // line.
            const qsizetype at = find(i);
            const qsizetype stop = at < 0 ? n : at;
            // Nothing stands between the closing quote and the delimiter, so a view is enough.
            // Otherwise the tail is joined on: "ab"cd gives abcd.
            if (plain && stop == i) {
                fields.push_back(line.mid(open, close - open));
            } else {
                if (plain)
                    built = line.mid(open, close - open).toString();
                built += line.mid(i, stop - i);
                // The view pushed next points into this stored string, and a deque leaves its
                // earlier strings in place as it grows.
                store.push_back(std::move(built));
                fields.push_back(store.back());
            }
            i = stop;
        } else {
            const qsizetype at = find(i);
            const qsizetype stop = at < 0 ? n : at;
            fields.push_back(line.mid(i, stop - i));
            i = stop;
        }
        if (i >= n)
            return;
        i += delimiter.size(); // past the delimiter
        // "a,b," therefore gives two fields, while "a,,b" gives three with an empty one in the
        // middle.
        if (i >= n)
            return;
    }
}

// Cuts by the widths in column order and trims each piece. Widths 5 and 3 on "ABCDEFG" give
// "ABCDE" and "FG". A line that ends early still yields one field for each described column, so
// fixed rows all have the same count.
void splitFixed(QStringView line, const TextLayout& layout, std::vector<QStringView>& fields) {
    qsizetype at = 0;
    for (const TextLayout::Column& c : layout.columns) {
        fields.push_back(at < line.size() ? line.mid(at, c.width).trimmed() : QStringView());
        at += c.width;
    }
}

} // namespace

std::shared_ptr<db::Recordset> readTextFile(const QString& path, bool decimalCommaLocale) {
    requireReadableFile(path);
    const QFileInfo info(path);
    TextLayout layout;
    // Without a Schema.ini the default layout stands.
    if (const QString ini = findSchemaIni(info.path()); !ini.isEmpty())
        layout = parseTextLayout(textfiles::readText(ini), info.fileName());

    QByteArray bytes;
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            fail(err::PathFileAccess,
                 QStringLiteral("Path/File access error: %1").arg(QDir::toNativeSeparators(path)));
        bytes = file.readAll();
    }
    const QString text = decodeBytes(bytes, layout.codePage);
    // Frees the raw bytes early. The decoded text must stay, since lines and cells point into it.
    bytes.clear();

    // Lines, without the empty ones (the header line excepted).
    std::vector<QStringView> lines;
    {
        qsizetype start = 0;
        bool first = true;
        while (start < text.size()) {
            qsizetype end = text.indexOf(QLatin1Char('\n'), start);
            const qsizetype next = end < 0 ? text.size() : end + 1;
            if (end < 0)
                end = text.size();
            qsizetype stop = end;
            // Takes off one CR, so lines ending in CR LF and in LF alone read the same.
            if (stop > start && text[stop - 1] == QLatin1Char('\r'))
                --stop;
            // An empty first line is kept when a header is expected; dropping it would turn the
            // first data line into the header.
            if (stop > start || (first && layout.header))
                lines.emplace_back(QStringView(text).mid(start, stop - start));
            first = false;
            start = next;
        }
    }

    const bool fixed = layout.kind == TextLayout::Kind::Fixed;
    // Every field of every line as a view, row after row.
    std::vector<QStringView> cells;
    // Positions rather than pointers, because `cells` may move its storage while it grows.
    std::vector<std::pair<std::size_t, std::size_t>> rows; // first cell, count
    rows.reserve(lines.size());
    std::deque<QString> store;
    std::vector<QStringView> header;
    std::size_t columns = fixed ? std::size_t(layout.columns.size()) : 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::size_t first = cells.size();
        if (fixed)
            splitFixed(lines[i], layout, cells);
        else
            splitDelimited(lines[i], layout.delimiter, cells, store);
        const std::size_t count = cells.size() - first;
        if (i == 0 && layout.header) {
            // An empty header line gives no names, so undescribed columns fall back to F1, F2 and
            // so on.
            if (!lines[i].isEmpty())
                header.assign(cells.begin() + qsizetype(first), cells.end());
            // Takes the header's fields out again, leaving just data in `cells`.
            cells.resize(first);
        } else {
            rows.emplace_back(first, count);
        }
        // The widest line sets the number of columns, the header line included.
        columns = qMax(columns, count);
    }
    // A description may reach past the data: Col7 in a file of three fields makes seven columns,
    // the last four null. The map is sorted, so its last key is the highest number.
    if (!fixed && !layout.columns.isEmpty())
        columns = qMax(columns, std::size_t(layout.columns.lastKey()));
    if (columns > MaxColumns || double(columns) * double(rows.size()) > MaxTextCells)
        fail(err::Unreachable,
             QStringLiteral("The text file %1 is too large to read (%2 lines of %3 columns).")
                 .arg(QDir::toNativeSeparators(path))
                 .arg(rows.size())
                 .arg(columns));

    // Names and kinds of the columns.
    QList<FieldInfo> infos;
    std::vector<Kind> kinds(columns, Kind::Text);
    const QList<TextLayout::Column> described = layout.columns.values();
    // The section's symbol wins over the locale, and just its first character counts.
    const QChar decimal = !layout.decimalSymbol.isEmpty() ? layout.decimalSymbol[0]
                          : decimalCommaLocale            ? QLatin1Char(',')
                                                          : QLatin1Char('.');
    const QString dateFormat = qtDateFormat(layout.dateTimeFormat);
    for (std::size_t c = 0; c < columns; ++c) {
        const TextLayout::Column* d = nullptr;
        // Fixed columns go by their position among the described ones, delimited ones by their
        // ColN number, which may have gaps.
        if (fixed)
            d = &described[qsizetype(c)];
        else if (auto it = layout.columns.constFind(int(c + 1)); it != layout.columns.cend())
            d = &it.value();
        // A described column never takes its name from the header line: if its own name is empty
        // it becomes F<n>.
        QString name = d ? d->name : c < header.size() ? header[c].trimmed().toString() : QString();
        if (name.isEmpty())
            name = QStringLiteral("F%1").arg(c + 1);
        std::optional<Kind> kind = d ? kindOfWord(d->type) : std::nullopt;
        // A missing type word leads to the scan below, but an unknown one stops the import.
        if (d && !d->type.isEmpty() && !kind)
            fail(err::Unreachable,
                 QStringLiteral("Schema.ini: the column %1 of '%2' has the unknown type %3.")
                     .arg(name, info.fileName(), d->type));
        if (!kind) {
            // Numbers when every scanned value is one, else text.
            bool any = false, allNumbers = true;
            const std::size_t scan =
                layout.maxScanRows == 0 ? rows.size() : qMin(rows.size(), std::size_t(layout.maxScanRows));
            // Missing and blank cells say nothing about the type and are skipped, though their
            // rows count towards the scan limit. With a decimal comma, "1", "" and "2,5" make a
            // number column. A column with no value in the scanned rows becomes text.
            for (std::size_t r = 0; r < scan && allNumbers; ++r) {
                if (c >= rows[r].second || cells[rows[r].first + c].trimmed().isEmpty())
                    continue;
                any = true;
                allNumbers = readNumber(cells[rows[r].first + c], decimal).has_value();
            }
            kind = any && allNumbers ? Kind::Double : Kind::Text;
        }
        kinds[c] = *kind;
        FieldInfo f;
        f.name = name;
        switch (*kind) {
        case Kind::Text:
            f.adoType = ado::VarChar;
            f.definedSize = 255;
            break;
        case Kind::Integer:
            f.adoType = ado::Integer;
            f.definedSize = 4;
            break;
        case Kind::Double:
            f.adoType = ado::Double;
            f.definedSize = 8;
            break;
        case Kind::Date:
            f.adoType = ado::Date;
            f.definedSize = 8;
            break;
        case Kind::Boolean:
            f.adoType = ado::Boolean;
            f.definedSize = 2;
            break;
        }
        infos.append(f);
    }

    db::RecordsetBuilder builder(infos);
    builder.reserve(qsizetype(rows.size()));
    QStringEncoder toUtf8(QStringConverter::Utf8);
    QByteArray utf8;
    auto appendText = [&](QStringView value) {
        // One UTF-16 unit takes at most three bytes in UTF-8 (a surrogate pair takes four for its
        // two units), so the result fits. The buffer is reused from value to value.
        utf8.resize(value.size() * 3);
        char* end = toUtf8.appendToBuffer(utf8.data(), value);
        builder.appendText(utf8.constData(), int(end - utf8.constData()));
    };
    for (const auto& [first, count] : rows) {
        for (std::size_t c = 0; c < columns; ++c) {
            // Lines shorter than the widest one are filled up with nulls.
            if (c >= count) {
                builder.appendNull();
                continue;
            }
            const QStringView value = cells[first + c];
            // Blanks alone are null in a typed column, while a text column keeps them and turns
            // just a zero-length value into null.
            if (kinds[c] != Kind::Text && value.trimmed().isEmpty()) {
                builder.appendNull();
                continue;
            }
            // A branch that has appended its value continues with the next column; a break means
            // the value did not parse and leads to the text fallback after the switch. Each cell
            // must append exactly once, or the later values of the row would shift into the wrong
            // fields.
            switch (kinds[c]) {
            case Kind::Text:
                if (value.isEmpty())
                    builder.appendNull();
                else
                    appendText(value);
                continue;
            case Kind::Double:
                if (const auto v = readNumber(value, decimal)) {
                    builder.appendDouble(*v);
                    continue;
                }
                break;
            case Kind::Integer:
                if (const auto v = readInteger(value)) {
                    builder.appendInt(*v);
                    continue;
                }
                break;
            case Kind::Date:
                if (const QDate d = readDate(value, dateFormat); d.isValid()) {
                    builder.appendDate(d);
                    continue;
                }
                break;
            case Kind::Boolean: {
                // Case is ignored, and both 1 and -1 are true. Other numbers, such as 2, are
                // neither true nor false and stay text.
                const QString v = value.trimmed().toString().toLower();
                if (v == QLatin1String("true") || v == QLatin1String("1") || v == QLatin1String("-1") ||
                    v == QLatin1String("yes")) {
                    builder.appendValue(true);
                    continue;
                }
                if (v == QLatin1String("false") || v == QLatin1String("0") || v == QLatin1String("no")) {
                    builder.appendValue(false);
                    continue;
                }
                break;
            }
            }
            appendText(value); // a value that does not read in its column's type keeps its text
        }
        builder.endRow();
    }
    return builder.finish();
}

} // namespace qo::platform::readers

/*
 * Keeps a fetched result set in memory by column and lays edits over it. While filling, the append
 * calls convert a cell to the column's form and write it at row rows_; a value that does not fit
 * makes toVariants rewrite the whole column as QVariants before it is stored. endRow advances
 * rows_, so a row needs one cell in each column before that call. Reading goes through value,
 * which looks at the row's edit record before the columns, while savedValue and acceptedValue skip
 * the newer layers. Sorting compares raw slots unless one of the two rows has an edit record.
 */
#include "platform/db/rowstore.h"

#include "platform/core/values.h"
#include "platform/db/decimalcell.h"

#include <QDateTime>

#include <algorithm>
#include <bit>
#include <limits>

namespace qo::platform::db {

namespace {

// A hash equal for names that differ only in case, made without building the folded text.
std::size_t foldedHash(const QString& name) {
    std::size_t h = 1469598103934665603ULL;
    for (const QChar ch : name) {
        h ^= ch.toCaseFolded().unicode();
        h *= 1099511628211ULL;
    }
    return h;
}

} // namespace

QDate isoDay(const char* utf8, int bytes) {
    if (bytes < 10)
        return {};
    // Read digit by digit in the engines' own form; any other separators as Qt reads them.
    const auto number = [utf8](int from, int count) {
        int value = 0;
        for (int k = from; k < from + count; ++k) {
            if (utf8[k] < '0' || utf8[k] > '9')
                return -1;
            value = value * 10 + (utf8[k] - '0');
        }
        return value;
    };
    QDate day;
    if (utf8[4] == '-' && utf8[7] == '-') {
        const int y = number(0, 4), m = number(5, 2), d = number(8, 2);
        if (y > 0 && m > 0 && d > 0)
            day = QDate(y, m, d);
    }
    if (!day.isValid())
        day = QDate::fromString(QLatin1StringView(utf8, 10), Qt::ISODate);
    if (!day.isValid() || bytes == 10)
        return day;
    const QLatin1StringView rest(utf8 + 11, bytes - 11);
    if (utf8[10] != ' ' && utf8[10] != 'T')
        return {};
    // What follows the day must be a time of zeros: "2024-03-05 00:00:00.000" gives the day, while
    // "2024-03-05 10:30:00" gives an invalid one at the '1', which keeps a time of day from being
    // dropped silently.
    for (const char ch : rest)
        if (ch != '0' && ch != ':' && ch != '.')
            return {};
    return day;
}

// fields_ is declared before visible_ and so is already filled when visible_ copies it. The two
// lists stay equal until hideLastField shortens visible_, while columns_ keeps one entry for each
// entry of fields_.
RowStore::RowStore(QList<FieldInfo> fields) : fields_(std::move(fields)), visible_(fields_) {
    columns_.resize(std::size_t(fields_.size()));
    for (int i = 0; i < fieldCount(); ++i) {
        columns_[std::size_t(i)].kind = kindOf(fields_[i].adoType);
        byName_.emplace(foldedHash(fields_[i].name), i);
    }
}

RowStore::Kind RowStore::kindOf(int adoType) {
    switch (adoType) {
    case ado::SmallInt:
    case ado::Integer:
    case ado::TinyInt:
    case ado::BigInt:
        return Kind::Int;
    case ado::Boolean:
        return Kind::Bool;
    case ado::Single:
    case ado::Double:
        return Kind::Double;
    case ado::Currency:
    case ado::Numeric:
        return Kind::Decimal;
    case ado::Date:
        return Kind::Date;
    case ado::LongVarBinary:
        return Kind::Bytes;
    default:
        return Kind::Text;
    }
}

// Looks only at the entries with the same folded hash, and compares the names because different
// names can share one. The multimap promises no useful order, so the lowest matching index is
// kept.
int RowStore::fieldIndex(const QString& name) const {
    int found = -1;
    const auto [first, last] = byName_.equal_range(foldedHash(name));
    for (auto it = first; it != last; ++it)
        if ((found < 0 || it->second < found) &&
            fields_[it->second].name.compare(name, Qt::CaseInsensitive) == 0)
            found = it->second;
    return found;
}

bool RowStore::isNull(qsizetype row, int column) const {
    if (!edits_.empty() && edits_.contains(row))
        return values::isEmptyOrNull(value(row, column));
    return nullAt(columns_[std::size_t(column)], row);
}

// Gives a Null that still carries the type of the field. A column already turned into variants no
// longer tells its type by its kind, so the kind is derived again from the declared type.
QVariant RowStore::nullOf(int column) const {
    switch (columns_[std::size_t(column)].kind == Kind::Variant ? kindOf(fields_[column].adoType)
                                                                : columns_[std::size_t(column)].kind) {
    case Kind::Int:
        return values::null(fields_[column].adoType == ado::BigInt ? QMetaType::fromType<qint64>()
                                                                   : QMetaType::fromType<int>());
    case Kind::Bool:
        return values::null(QMetaType::fromType<bool>());
    case Kind::Double:
        return values::null(QMetaType::fromType<double>());
    case Kind::Decimal:
        return values::null(decimalMetaType());
    case Kind::Date:
        return values::null(QMetaType::fromType<QDate>());
    case Kind::Bytes:
        return values::null(QMetaType::fromType<QByteArray>());
    default:
        return values::null(QMetaType::fromType<QString>());
    }
}

// A cell starts where the one before it ends. With the cells "ab", Null and "c" the slots are 2, 2
// and 3, so row 2 reads the single byte at offset 2.
QString RowStore::textAt(const Column& c, qsizetype row) const {
    const std::uint64_t begin = row == 0 ? 0 : c.slots[std::size_t(row - 1)];
    const std::uint64_t end = c.slots[std::size_t(row)];
    return QString::fromUtf8(c.arena.constData() + begin, qsizetype(end - begin));
}

QByteArray RowStore::bytesAt(const Column& c, qsizetype row) const {
    const std::uint64_t begin = row == 0 ? 0 : c.slots[std::size_t(row - 1)];
    const std::uint64_t end = c.slots[std::size_t(row)];
    return QByteArray(c.arena.constData() + begin, qsizetype(end - begin));
}

QVariant RowStore::typedValue(const Column& c, int column, qsizetype row) const {
    if (nullAt(c, row))
        return nullOf(column);
    const std::uint64_t bits = c.kind == Kind::Variant ? 0 : c.slots[std::size_t(row)];
    switch (c.kind) {
    case Kind::Int: {
        const auto v = std::bit_cast<qint64>(bits);
        if (fields_[column].adoType != ado::BigInt && v >= std::numeric_limits<int>::min() &&
            v <= std::numeric_limits<int>::max())
            return QVariant(int(v));
        return QVariant(v);
    }
    case Kind::Bool:
        return QVariant(bits != 0);
    case Kind::Double:
        return QVariant(std::bit_cast<double>(bits));
    case Kind::Decimal:
        return decimalCell(std::bit_cast<double>(bits), fields_[column]);
    case Kind::Date:
        return QVariant(QDate::fromJulianDay(std::bit_cast<qint64>(bits)));
    case Kind::Text:
        return QVariant(textAt(c, row));
    case Kind::Bytes:
        return QVariant(bytesAt(c, row));
    case Kind::Variant:
        return c.variants[std::size_t(row)];
    }
    return {};
}

QVariant RowStore::fetchedValue(qsizetype row, int column) const {
    return typedValue(columns_[std::size_t(column)], column, row);
}

// Searches from the newest layer down: pending, batched, saved, then the fetched cell. An entry
// counts by being present, so a field set to Null hides the older value below it.
QVariant RowStore::value(qsizetype row, int column) const {
    if (!edits_.empty())
        if (const auto it = edits_.find(row); it != edits_.end()) {
            const RowEdit& e = it->second;
            if (const auto p = e.pending.constFind(column); p != e.pending.constEnd())
                return *p;
            if (const auto b = e.batched.constFind(column); b != e.batched.constEnd())
                return *b;
            if (!e.saved.isEmpty())
                return e.saved[column];
        }
    return fetchedValue(row, column);
}

// setSavedValue fills the saved list for all visible fields at once, so a list that is not empty
// can be indexed by column without a further check.
QVariant RowStore::savedValue(qsizetype row, int column) const {
    if (!edits_.empty())
        if (const auto it = edits_.find(row); it != edits_.end() && !it->second.saved.isEmpty())
            return it->second.saved[column];
    return fetchedValue(row, column);
}

QVariant RowStore::acceptedValue(qsizetype row, int column) const {
    if (!edits_.empty())
        if (const auto it = edits_.find(row); it != edits_.end())
            if (const auto b = it->second.batched.constFind(column); b != it->second.batched.constEnd())
                return *b;
    return savedValue(row, column);
}

void RowStore::setSavedValue(qsizetype row, int column, const QVariant& value) {
    RowEdit& e = editOf(row);
    // The first change copies the fetched cells of the whole row, because readers take a list that
    // is not empty as complete.
    if (e.saved.isEmpty())
        for (int c = 0; c < fieldCount(); ++c)
            e.saved.append(fetchedValue(row, c));
    e.saved[column] = value;
}

const RowStore::RowEdit* RowStore::edit(qsizetype row) const {
    const auto it = edits_.find(row);
    return it == edits_.end() ? nullptr : &it->second;
}

// Merely asking for a record creates one, after which isNull and compare take their slower path
// for this row. The reference survives the adding of other records but ends with dropEdit for this
// row.
RowStore::RowEdit& RowStore::editOf(qsizetype row) {
    return edits_[row];
}

void RowStore::dropEdit(qsizetype row) {
    edits_.erase(row);
}

bool RowStore::isRemoved(qsizetype row) const {
    const RowEdit* e = edit(row);
    return e && e->removed;
}

bool RowStore::isHidden(qsizetype row) const {
    const RowEdit* e = edit(row);
    return e && (e->removed || e->deleted);
}

std::vector<qsizetype> RowStore::editedRows() const {
    std::vector<qsizetype> rows;
    rows.reserve(edits_.size());
    for (const auto& [row, e] : edits_)
        rows.push_back(row);
    std::sort(rows.begin(), rows.end());
    return rows;
}

void RowStore::hideLastField() {
    if (visible_.size() != fields_.size() || fields_.isEmpty())
        return;
    const int last = int(fields_.size()) - 1;
    visible_.removeLast();
    // Matched by index and not by name, as an earlier field may have the same name and must stay
    // findable.
    const auto [first, end] = byName_.equal_range(foldedHash(fields_[last].name));
    for (auto it = first; it != end; ++it)
        if (it->second == last) {
            byName_.erase(it);
            break;
        }
}

QVariant RowStore::rowIdentity(qsizetype row) const {
    // Differing sizes are the sign that the last column is hidden. The value is read from the
    // fetched cells directly, since a saved list made after hiding has no entry for that column.
    if (visible_.size() == fields_.size() || row >= rows_)
        return {};
    return fetchedValue(row, int(fields_.size()) - 1);
}

qsizetype RowStore::appendRow() {
    // Runs over columns_ and not over the visible fields, so that a hidden column grows too.
    // appendNull writes at rows_, which is why the count goes up only afterwards.
    for (int c = 0; c < int(columns_.size()); ++c)
        appendNull(c);
    const qsizetype row = rows_++;
    editOf(row).isNew = true;
    return row;
}

namespace {

// Orders two cell values of any type: Nulls first, numbers before text, text ignoring case.
int compareValues(const QVariant& x, const QVariant& y) {
    const auto order = [](auto p, auto q) { return p < q ? -1 : (q < p ? 1 : 0); };
    const bool nx = values::isEmptyOrNull(x), ny = values::isEmptyOrNull(y);
    if (nx || ny)
        return int(ny) - int(nx);
    if (values::isNumber(x) && values::isNumber(y))
        return order(decimalToDouble(x), decimalToDouble(y));
    if (values::isNumber(x) != values::isNumber(y))
        return values::isNumber(x) ? -1 : 1;
    if (x.metaType().id() == QMetaType::QDate && y.metaType().id() == QMetaType::QDate)
        return order(x.toDate(), y.toDate());
    return x.toString().compare(y.toString(), Qt::CaseInsensitive);
}

} // namespace

int RowStore::compare(qsizetype a, qsizetype b, int column) const {
    if (!edits_.empty() && (edits_.contains(a) || edits_.contains(b)))
        return compareValues(value(a, column), value(b, column));
    const Column& c = columns_[std::size_t(column)];
    const bool na = nullAt(c, a), nb = nullAt(c, b);
    if (na || nb)
        return int(nb) - int(na);
    const auto order = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
    switch (c.kind) {
    case Kind::Int:
    case Kind::Bool:
    case Kind::Date:
        // Read as signed numbers, because the bits of -1 taken as unsigned would sort after every
        // positive value. Bool slots hold 0 or 1 and dates a day number, so the same comparison
        // serves them.
        return order(std::bit_cast<qint64>(c.slots[std::size_t(a)]),
                     std::bit_cast<qint64>(c.slots[std::size_t(b)]));
    case Kind::Double:
    case Kind::Decimal:
        return order(std::bit_cast<double>(c.slots[std::size_t(a)]),
                     std::bit_cast<double>(c.slots[std::size_t(b)]));
    case Kind::Text:
        return textAt(c, a).compare(textAt(c, b), Qt::CaseInsensitive);
    case Kind::Bytes:
        return order(bytesAt(c, a), bytesAt(c, b));
    case Kind::Variant: {
        const QVariant& x = c.variants[std::size_t(a)];
        const QVariant& y = c.variants[std::size_t(b)];
        if (values::isNumber(x) && values::isNumber(y))
            return order(decimalToDouble(x), decimalToDouble(y));
        if (values::isNumber(x) != values::isNumber(y)) // numbers before text
            return values::isNumber(x) ? -1 : 1;
        return x.toString().compare(y.toString(), Qt::CaseInsensitive);
    }
    }
    return 0;
}

qsizetype RowStore::memoryBytes() const {
    qsizetype bytes = qsizetype(sizeof(RowStore)) + qsizetype(columns_.capacity() * sizeof(Column));
    for (const Column& c : columns_) {
        bytes += qsizetype(c.slots.capacity() * sizeof(std::uint64_t));
        bytes += qsizetype(c.nulls.capacity() * sizeof(std::uint64_t));
        bytes += c.arena.capacity();
        bytes += qsizetype(c.variants.capacity() * sizeof(QVariant));
        for (const QVariant& v : c.variants)
            if (v.metaType().id() == QMetaType::QString)
                bytes += v.toString().capacity() * 2;
    }
    return bytes;
}

void RowStore::reserve(qsizetype rows) {
    for (Column& c : columns_) {
        if (c.kind == Kind::Variant)
            c.variants.reserve(std::size_t(rows));
        else
            c.slots.reserve(std::size_t(rows));
        c.nulls.reserve(std::size_t(rows / 64 + 1));
    }
}

void RowStore::squeeze() {
    for (Column& c : columns_) {
        // Shrinking may copy the whole buffer, so it is done only when the spare room is more than
        // an eighth of the used size: 800 used bytes keep a capacity of 900 but not of 901.
        if (c.arena.capacity() > c.arena.size() + c.arena.size() / 8)
            c.arena.squeeze();
        if (c.slots.capacity() > c.slots.size() + c.slots.size() / 8)
            c.slots.shrink_to_fit();
    }
}

// Row 70 is bit 6 of word 1. One new word at a time is enough because cells arrive in row order,
// with none skipped in a column. New words start at zero and a false isNull leaves the bit as it
// is, so a set bit is never cleared here.
void RowStore::setNull(Column& c, qsizetype row, bool isNull) {
    const auto word = std::size_t(row >> 6);
    if (word >= c.nulls.size())
        c.nulls.push_back(0);
    if (isNull)
        c.nulls[word] |= std::uint64_t(1) << (row & 63);
}

// The null bit goes to rows_ while the slot goes to the end of the vector. They describe the same
// cell only if the column has had exactly one cell for each finished row.
void RowStore::pushSlot(int column, std::uint64_t bits) {
    Column& c = columns_[std::size_t(column)];
    setNull(c, rows_, false);
    c.slots.push_back(bits);
}

void RowStore::appendNull(int column) {
    Column& c = columns_[std::size_t(column)];
    setNull(c, rows_, true);
    // A Null still takes a place, so that later cells stay at their row index. In text and blob
    // columns it repeats the current arena end, which makes it zero bytes long and gives the next
    // cell its right start.
    if (c.kind == Kind::Variant)
        c.variants.push_back(nullOf(column));
    else
        c.slots.push_back(c.kind == Kind::Text || c.kind == Kind::Bytes ? std::uint64_t(c.arena.size()) : 0);
}

void RowStore::toVariants(int column) {
    Column& c = columns_[std::size_t(column)];
    if (c.kind == Kind::Variant)
        return;
    std::vector<QVariant> cells;
    cells.reserve(std::max(c.slots.capacity(), c.slots.size() + 1));
    // typedValue reads the slots by the old kind, so the kind changes only after the loop. The
    // null bits are kept as they are, and Null cells become typed Nulls.
    for (qsizetype row = 0; row < qsizetype(c.slots.size()); ++row)
        cells.push_back(typedValue(c, column, row));
    c.variants = std::move(cells);
    c.slots = {};
    c.arena = {};
    c.kind = Kind::Variant;
}

void RowStore::appendVariant(int column, const QVariant& value) {
    if (!value.isValid() || value.isNull()) {
        appendNull(column);
        return;
    }
    Column& c = columns_[std::size_t(column)];
    if (c.kind == Kind::Variant) {
        setNull(c, rows_, false);
        c.variants.push_back(value);
        return;
    }
    // Dispatch goes by the type of the value, and the called method then decides whether the
    // column can hold it. Unsigned 64-bit numbers are left out of the integer branch because the
    // upper half of their range does not fit qint64.
    const int id = value.metaType().id();
    if (id == QMetaType::Bool)
        appendInt(column, value.toBool() ? 1 : 0);
    else if (values::isIntegerMetaType(id) && id != QMetaType::ULongLong)
        appendInt(column, value.toLongLong());
    else if (id == QMetaType::Double || id == QMetaType::Float)
        appendDouble(column, value.toDouble());
    else if (id == QMetaType::QString) {
        const QByteArray utf8 = value.toString().toUtf8();
        appendText(column, utf8.constData(), int(utf8.size()));
    } else if (id == QMetaType::QDate)
        appendDate(column, value.toDate());
    else if (id == QMetaType::QDateTime && value.toDateTime().time() == QTime(0, 0))
        appendDate(column, value.toDateTime().date());
    else if (id == QMetaType::QByteArray) {
        const QByteArray bytes = value.toByteArray();
        appendBytes(column, bytes.constData(), bytes.size());
    } else if (const auto d = c.kind == Kind::Decimal ? decimalAsDouble(value) : std::nullopt)
        pushSlot(column, std::bit_cast<std::uint64_t>(*d));
    else {
        // After the change the kind is Variant, so the second call stores the value at once and
        // cannot recurse further. A QDateTime with a time other than midnight ends here, which
        // keeps its time.
        toVariants(column);
        appendVariant(column, value);
    }
}

void RowStore::appendInt(int column, qint64 value) {
    switch (columns_[std::size_t(column)].kind) {
    case Kind::Int:
        return pushSlot(column, std::bit_cast<std::uint64_t>(value));
    case Kind::Bool:
        return pushSlot(column, value != 0 ? 1 : 0);
    case Kind::Double:
    case Kind::Decimal:
        return pushSlot(column, std::bit_cast<std::uint64_t>(double(value)));
    default:
        toVariants(column);
        return appendVariant(column, QVariant(value));
    }
}

void RowStore::appendDouble(int column, double value) {
    switch (columns_[std::size_t(column)].kind) {
    case Kind::Double:
    case Kind::Decimal:
        return pushSlot(column, std::bit_cast<std::uint64_t>(value));
    case Kind::Bool:
        return pushSlot(column, value != 0 ? 1 : 0);
    case Kind::Int:
        // A whole number fits an integer column: 3.0 is stored as 3, while 2.5 falls through and
        // turns the column into variants. The range is tested first because converting a double
        // outside the qint64 range is undefined; NaN fails that test too.
        if (value >= -9.2e18 && value <= 9.2e18 && double(qint64(value)) == value)
            return pushSlot(column, std::bit_cast<std::uint64_t>(qint64(value)));
        [[fallthrough]];
    default:
        toVariants(column);
        return appendVariant(column, QVariant(value));
    }
}

void RowStore::appendText(int column, const char* utf8, int bytes) {
    Column& c = columns_[std::size_t(column)];
    switch (c.kind) {
    case Kind::Text:
    case Kind::Bytes:
        c.arena.append(utf8, bytes);
        return pushSlot(column, std::uint64_t(c.arena.size()));
    case Kind::Date: {
        const QDate day = isoDay(utf8, bytes);
        if (day.isValid())
            return pushSlot(column, std::bit_cast<std::uint64_t>(day.toJulianDay()));
        break;
    }
    case Kind::Int:
    case Kind::Bool: {
        bool ok = false;
        const qint64 v = QByteArray::fromRawData(utf8, bytes).trimmed().toLongLong(&ok);
        if (ok)
            return appendInt(column, v);
        break;
    }
    case Kind::Double: {
        bool ok = false;
        const double v = QByteArray::fromRawData(utf8, bytes).trimmed().toDouble(&ok);
        if (ok)
            return appendDouble(column, v);
        break;
    }
    case Kind::Decimal:
        if (const auto v = decimalTextAsDouble(QByteArrayView(utf8, bytes)))
            return appendDouble(column, *v);
        break;
    case Kind::Variant:
        setNull(c, rows_, false);
        c.variants.push_back(textCell(column, utf8, bytes));
        return;
    }
    // Reached when the text does not convert. "2024-03-05 10:30:00" in a date column fails in
    // isoDay, the column becomes variants, and the second call stores the QDateTime that textCell
    // makes of it.
    toVariants(column);
    appendText(column, utf8, bytes);
}

QVariant RowStore::textCell(int column, const char* utf8, int bytes) const {
    const QByteArray trimmed = QByteArray::fromRawData(utf8, bytes).trimmed();
    bool ok = false;
    // The declared type is asked again, since the kind of the column is Variant by now. Text that
    // does not parse as that type is returned as a string, so no cell is refused.
    switch (kindOf(fields_[column].adoType)) {
    case Kind::Decimal:
        if (QVariant exact = decimalFromText(QByteArrayView(utf8, bytes), fields_[column]); exact.isValid())
            return exact;
        break;
    case Kind::Date: {
        if (const QDate day = isoDay(utf8, bytes); day.isValid())
            return QVariant(day);
        QString text = QString::fromUtf8(utf8, bytes);
        if (text.size() > 10 && text[10] == u' ')
            text[10] = u'T';
        if (const QDateTime at = QDateTime::fromString(text, Qt::ISODateWithMs); at.isValid())
            return QVariant(at);
        break;
    }
    case Kind::Int:
    case Kind::Bool:
        if (const qint64 v = trimmed.toLongLong(&ok); ok)
            return QVariant(v);
        break;
    case Kind::Double:
        if (const double v = trimmed.toDouble(&ok); ok)
            return QVariant(v);
        break;
    default:
        break;
    }
    return QVariant(QString::fromUtf8(utf8, bytes));
}

void RowStore::appendDate(int column, QDate value) {
    if (!value.isValid())
        return appendNull(column);
    if (columns_[std::size_t(column)].kind == Kind::Date)
        return pushSlot(column, std::bit_cast<std::uint64_t>(value.toJulianDay()));
    toVariants(column);
    appendVariant(column, QVariant(value));
}

void RowStore::appendBytes(int column, const char* data, qsizetype bytes) {
    Column& c = columns_[std::size_t(column)];
    if (c.kind == Kind::Bytes) {
        c.arena.append(data, bytes);
        // An empty blob has the same end offset as the cell before it, just as a Null has; the
        // cleared null bit tells them apart.
        return pushSlot(column, std::uint64_t(c.arena.size()));
    }
    toVariants(column);
    setNull(columns_[std::size_t(column)], rows_, false);
    columns_[std::size_t(column)].variants.push_back(QVariant(QByteArray(data, bytes)));
}

} // namespace qo::platform::db

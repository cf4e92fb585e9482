/*
 * Turns the text typed for one field into a predicate over rows. fromTyped() chooses the
 * comparison by the field's ADO type and parses the text once, up front, so unusable text is
 * refused before any row is read. The returned predicate owns the parsed value and a FieldRef,
 * which finds the cell by name and remembers its position between rows. The match mode affects
 * only the text comparison; numbers, flags and dates are compared for equality.
 */
#include "platform/db/criteria.h"

#include "platform/core/error.h"
#include "platform/core/values.h"
#include "platform/db/field_value.h"
#include "platform/numbers/date_text.h"
#include "platform/numbers/decimal.h"
#include "platform/numbers/number_format.h"
#include "platform/numbers/number_text.h"

#include <QDateTime>

namespace qo::platform::db {

namespace {

// A field found by name, looked up once per row storage.
class FieldRef {
public:
    explicit FieldRef(QString name) : name_(std::move(name)) {}

    // The row's cell, or an invalid variant when the row has no such field.
    QVariant cellOf(const Row& row) {
        // The storage's address alone could be a new storage's after the old one is freed.
        if (&row.rows() != rows_ || index_ < 0 || index_ >= row.fieldCount() ||
            row.field(index_).name.compare(name_, Qt::CaseInsensitive) != 0) {
            rows_ = &row.rows();
            // A missing field leaves -1, so the search is repeated for the next row.
            index_ = row.fieldIndex(name_);
        }
        return index_ < 0 ? QVariant() : row.value(index_);
    }

private:
    QString name_;
    // Only compared, never dereferenced, so it may outlive the storage it points to.
    const RowStore* rows_ = nullptr;
    int index_ = -1;
};

// Words are tried before numbers; any number other than zero means true, so "2" is true and "0" is
// false. Other text gives nullopt.
std::optional<bool> typedFlag(const QString& typed, const QLocale& locale) {
    const QString word = typed.trimmed().toCaseFolded();
    static const QStringList yes = {QStringLiteral("true"), QStringLiteral("da"), QStringLiteral("yes")};
    static const QStringList no = {QStringLiteral("false"), QStringLiteral("nu"), QStringLiteral("no")};
    if (yes.contains(word))
        return true;
    if (no.contains(word))
        return false;
    if (const auto n = numbers::parseLocaleNumber(typed, locale))
        return !n->isZero();
    return std::nullopt;
}

std::optional<Decimal> cellNumber(const QVariant& cell) {
    try {
        // A cell that cannot be converted counts as no match instead of ending the whole search
        // with an error.
        return Decimal::fromVariant(cell);
    } catch (const Error&) {
        return std::nullopt;
    }
}

} // namespace

std::optional<Predicate> Criterion::fromTyped(const FieldInfo& field, const QString& typed, TextMatch op,
                                              const QLocale& locale) {
    FieldRef ref(field.name);
    if (isNumericType(field.adoType)) {
        const auto wanted = numbers::parseLocaleNumber(typed, locale);
        if (!wanted)
            return std::nullopt;
        // The lambda is mutable because cellOf() updates the remembered position; each copy of the
        // predicate keeps its own.
        return Predicate([ref, want = *wanted](const Row& row) mutable {
            const auto n = cellNumber(ref.cellOf(row));
            return n && *n == want;
        });
    }
    switch (field.adoType) {
    case ado::Boolean: {
        const auto wanted = typedFlag(typed, locale);
        if (!wanted)
            return std::nullopt;
        return Predicate([ref, want = *wanted](const Row& row) mutable {
            const QVariant cell = ref.cellOf(row);
            // An empty cell matches neither true nor false, so searching for "no" does not find
            // unset flags.
            return !values::isEmptyOrNull(cell) && values::flag(cell) == want;
        });
    }
    case ado::Date: {
        const auto wanted = numbers::parseUserDate(typed, locale);
        if (!wanted)
            return std::nullopt;
        return Predicate([ref, want = *wanted](const Row& row) mutable {
            const QVariant cell = ref.cellOf(row);
            if (values::isEmptyOrNull(cell))
                return false;
            // The time of day is ignored: a cell of 5 March 14:30 matches 5 March.
            if (cell.metaType().id() == QMetaType::QDateTime)
                return cell.toDateTime().date() == want;
            return cell.toDate() == want;
        });
    }
    default:
        // This branch refuses nothing. The text is used untrimmed, and an empty one matches every
        // cell that is not empty.
        return Predicate([ref, typed, op, locale](const Row& row) mutable {
            const QVariant cell = ref.cellOf(row);
            if (values::isEmptyOrNull(cell))
                return false;
            const QString text =
                cell.metaType().id() == QMetaType::QString ? cell.toString() : numbers::vbStr(cell, locale);
            // Typing "an" finds "Ana" in both modes, but "Dan" only with Contains.
            return op == TextMatch::BeginsWith ? text.startsWith(typed, Qt::CaseInsensitive)
                                               : text.contains(typed, Qt::CaseInsensitive);
        });
    }
}

} // namespace qo::platform::db

/*
 * Converts between field values and the text of grid cells, and maps database errors to the grid's
 * own codes. displayText and editText turn a value into text for showing and for editing;
 * valueFromTyped goes the other way, guided by the field's ADO type. Its failures come back as a
 * code in TypedValue rather than as an exception.
 */
#include "platform/grid/cell_text.h"

#include "platform/core/values.h"
#include "platform/db/field_value.h"
#include "platform/numbers/date_text.h"
#include "platform/numbers/decimal.h"
#include "platform/numbers/number_format.h"
#include "platform/numbers/number_text.h"

namespace qo::platform::grid {

namespace {

// Gives a Null the same C++ type that valueFromTyped stores for a real value, such as int for
// Boolean and Decimal for Currency. Unlisted types fall back to QString.
QMetaType nullTypeOf(int adoType) {
    using namespace db::ado;
    switch (adoType) {
    case SmallInt:
    case Integer:
    case TinyInt:
    case Boolean:
        return QMetaType::fromType<int>();
    case BigInt:
        return QMetaType::fromType<qlonglong>();
    case Single:
    case Double:
        return QMetaType::fromType<double>();
    case Currency:
    case Numeric:
        return QMetaType::fromType<Decimal>();
    case Date:
        return QMetaType::fromType<QDate>();
    case LongVarBinary:
        return QMetaType::fromType<QByteArray>();
    default:
        return QMetaType::fromType<QString>();
    }
}

} // namespace

int dataErrorOf(const ErrorInfo& error, DataOperation operation) {
    switch (error.number) {
    case err::ConstraintRefused:
        // The same refusal by a constraint reads differently by operation: a delete gives
        // DeleteRefused, and writing a row or setting a value gives RowRefused.
        return operation == DataOperation::DeleteRow ? dataerr::DeleteRefused : dataerr::RowRefused;
    case err::OptimisticConflict:
        return dataerr::RowChanged;
    case err::FieldValue:
    case err::TypeMismatch:
    case err::Overflow:
        return dataerr::CannotConvert;
    default:
        return operation == DataOperation::DeleteRow ? dataerr::DeleteRefused : dataerr::Other;
    }
}

QString displayText(const QVariant& value, const GridColumn& column, const QLocale& locale) {
    if (column.checkBox || values::isEmptyOrNull(value))
        return {};
    // A number format applies to numbers only; a text value in a formatted column falls through to
    // vbStr.
    if (!column.numberFormat.isEmpty() && values::isNumber(value))
        return numbers::vbFormat(value, column.numberFormat, locale);
    return numbers::vbStr(value, locale);
}

QString editText(const QVariant& value, const QLocale& locale) {
    if (values::isEmptyOrNull(value))
        return {};
    return numbers::vbStr(value, locale);
}

bool isTicked(const QVariant& value) {
    return values::flag(value);
}

TypedValue valueFromTyped(const QString& text, const db::FieldInfo& field, bool emptyStoresNull,
                          const QLocale& locale) {
    using namespace db::ado;
    TypedValue out;
    const int type = field.adoType;
    if (db::isTextType(type)) {
        // Only a truly empty text counts here: blanks typed into a text field are kept as text.
        // Without emptyStoresNull the empty string itself is stored.
        if (text.isEmpty() && emptyStoresNull) {
            out.value = values::null();
            return out;
        }
        // The two long text types are exempt from the size check, and a definedSize of 0 or less
        // means no limit. With size 5, "abcdef" gives TooLong and is not cut.
        if (field.definedSize > 0 && text.size() > field.definedSize && type != LongVarChar &&
            type != LongVarWChar) {
            out.dataError = dataerr::TooLong;
            return out;
        }
        out.value = text;
        return out;
    }
    // For types other than text, blank input becomes a typed Null whatever emptyStoresNull says.
    if (text.trimmed().isEmpty()) {
        out.value = values::null(nullTypeOf(type));
        return out;
    }
    switch (type) {
    case SmallInt:
    case Integer:
    case TinyInt:
    case BigInt:
    case Boolean:
    case Single:
    case Double:
    case Currency:
    case Numeric: {
        const auto number = numbers::parseLocaleNumber(text, locale);
        if (!number) {
            out.dataError = dataerr::CannotConvert;
            return out;
        }
        // The Decimal conversions can throw Error; the catch below turns that into CannotConvert,
        // so the caller sees one kind of failure.
        try {
            // Any non-zero number is stored as 1, so typing -1 or 5 gives the same ticked value.
            if (type == Boolean)
                out.value = number->isZero() ? 0 : 1;
            else if (type == Single || type == Double)
                out.value = number->toDouble();
            else if (type == Currency || type == Numeric)
                out.value = QVariant::fromValue(*number);
            else {
                // Ranges are checked after rounding to a whole number. 40000 fits Integer but not
                // SmallInt, and 256 is refused for TinyInt. The value stays 64-bit until the
                // checks pass, so narrowing to int cannot lose digits.
                const qint64 whole = number->round(0).toInt64();
                const bool fits = type == BigInt || (whole >= INT_MIN && whole <= INT_MAX);
                if (!fits || (type == TinyInt && (whole < 0 || whole > 255)) ||
                    (type == SmallInt && (whole < -32768 || whole > 32767))) {
                    out.dataError = dataerr::CannotConvert;
                    return out;
                }
                out.value = type == BigInt ? QVariant(qlonglong(whole)) : QVariant(int(whole));
            }
        } catch (const Error&) {
            out.dataError = dataerr::CannotConvert;
        }
        return out;
    }
    case Date: {
        const auto day = numbers::parseUserDate(text.trimmed(), locale);
        if (!day)
            out.dataError = dataerr::CannotConvert;
        else
            out.value = *day;
        return out;
    }
    // Types without a typed form, such as LongVarBinary, accept only blank input, which was
    // handled above.
    default:
        out.dataError = dataerr::CannotConvert;
        return out;
    }
}

} // namespace qo::platform::grid

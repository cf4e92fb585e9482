/*
 * Converts a value to the type a field holds, or throws an error that names the field.
 * convertForField() sends empty values to nullForField() and picks a converter by ADO type. The
 * number converters go through an exact Decimal first, so text, flags and numbers meet the same
 * checks. storedForm() is a separate step: conversion leaves a decimal's extra digits in place,
 * and storedForm() rounds them to the column's scale. No state is kept between calls.
 */
#include "platform/db/field_value.h"

#include "platform/core/error.h"
#include "platform/core/values.h"
#include "platform/db/decimalcell.h"
#include "platform/numbers/date_text.h"
#include "platform/numbers/decimal.h"
#include "platform/numbers/number_format.h"
#include "platform/numbers/number_text.h"

#include <QDateTime>
#include <QLocale>

#include <cmath>
#include <optional>

namespace qo::platform::db {

namespace {

// Being noreturn, it lets a converter end on a refusal without returning a value, and lets callers
// read an optional straight after the check that refuses an empty one.
[[noreturn]] void refuse(const FieldInfo& field, const QString& why) {
    throw Error(err::FieldValue,
                QStringLiteral("Field '%1' cannot take this value: %2.").arg(field.name, why),
                QStringLiteral("Recordset"));
}

bool isText(const QVariant& v) {
    return v.metaType().id() == QMetaType::QString;
}

// A number from a variant: numbers as they are, text under the workstation's conventions (a text
// those conventions leave ambiguous is none).
std::optional<Decimal> numberOf(const QVariant& value) {
    if (isText(value))
        return numbers::parseLocaleNumber(value.toString().trimmed(), QLocale());
    if (value.metaType().id() == QMetaType::Bool)
        return Decimal(value.toBool() ? -1 : 0); // the old True is -1
    if (!values::isNumber(value))
        return std::nullopt;
    return Decimal::fromVariant(value);
}

// The value's number; a value that is no number, or too large, is refused for the field.
std::optional<Decimal> numberOrRefuse(const FieldInfo& field, const QVariant& value) {
    std::optional<Decimal> d;
    try {
        d = numberOf(value);
    } catch (const Error&) {
        // Thrown anew as the field's own refusal, so that the message names the field.
        refuse(field, QStringLiteral("out of range"));
    }
    if (!d)
        refuse(field, QStringLiteral("not a number"));
    // The result holds a value whenever this returns, which is why callers dereference it
    // unchecked.
    return d;
}

// Rounds first and checks the range afterwards: for a SMALLINT, 32767.4 becomes 32767 and passes,
// while 32767.5 goes to the even 32768 and is refused.
QVariant wholeNumber(const FieldInfo& field, const QVariant& value) {
    const std::optional<Decimal> d = numberOrRefuse(field, value);
    qint64 v = 0;
    try {
        v = d->toInt64(); // halves to even, as the old conversions did
    } catch (const Error&) {
        refuse(field, QStringLiteral("out of range"));
    }
    // The limits of a 32-bit int are the default and serve INTEGER; the branches replace them for
    // the other whole types.
    qint64 low = std::numeric_limits<int>::min(), high = std::numeric_limits<int>::max();
    if (field.adoType == ado::SmallInt)
        low = -32768, high = 32767;
    else if (field.adoType == ado::TinyInt)
        low = 0, high = 255;
    else if (field.adoType == ado::BigInt)
        low = std::numeric_limits<qint64>::min(), high = std::numeric_limits<qint64>::max();
    if (v < low || v > high)
        refuse(field, QStringLiteral("out of range"));
    // BIGINT keeps 64 bits and the other types become int, matching the types nullForField() gives
    // their Nulls.
    return field.adoType == ado::BigInt ? QVariant(v) : QVariant(int(v));
}

// Text may spell true or false in any case; any other value must read as a number, where zero is
// false and everything else true.
QVariant flagOf(const FieldInfo& field, const QVariant& value) {
    if (isText(value)) {
        const QString text = value.toString().trimmed();
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return QVariant(true);
        if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return QVariant(false);
    }
    std::optional<Decimal> d;
    try {
        d = numberOf(value);
    } catch (const Error&) {
        // A number out of range counts as no number here, so it gets the same yes/no refusal as
        // unreadable text.
        d.reset();
    }
    if (!d)
        refuse(field, QStringLiteral("not a yes/no value"));
    return QVariant(!d->isZero());
}

QVariant decimalOf(const FieldInfo& field, const QVariant& value) {
    const std::optional<Decimal> d = numberOrRefuse(field, value);
    // A precision of 0 means that none is known, and the digit check is then left out.
    if (field.precision > 0) {
        // The whole part must fit the column's precision less its scale.
        const Decimal whole = d->abs().round(0, Decimal::Rounding::HalfAwayFromZero);
        int wholeDigits = 0; // none for 0
        for (Decimal::Magnitude m = whole.normalized().magnitude(); m != 0; m /= 10)
            ++wholeDigits;
        if (wholeDigits > field.precision - field.scale)
            refuse(field, QStringLiteral("out of range"));
    }
    // Digits beyond the field's scale are still there; storedForm() is what rounds them off.
    return QVariant::fromValue(*d);
}

QVariant doubleOf(const FieldInfo& field, const QVariant& value) {
    // Done for doubles too, although their own bits are returned below: a value that numberOf()
    // cannot turn into a Decimal is refused whatever its type.
    const std::optional<Decimal> d = numberOrRefuse(field, value);
    // A double keeps its own bits; text and decimals go through their exact value.
    const int id = value.metaType().id();
    if (id == QMetaType::Double || id == QMetaType::Float)
        return QVariant(value.toDouble());
    return QVariant(d->toDouble());
}

QVariant dateOf(const FieldInfo& field, const QVariant& value) {
    const int id = value.metaType().id();
    if (id == QMetaType::QDate && value.toDate().isValid())
        return QVariant(value.toDate());
    if (id == QMetaType::QDateTime && value.toDateTime().isValid()) {
        const QDateTime at = value.toDateTime();
        // A time of exactly midnight gives a plain date, the same type as the field's typed Null;
        // any other time, such as 00:00:01, keeps the date and time together.
        return at.time() == QTime(0, 0) ? QVariant(at.date()) : QVariant(at);
    }
    if (isText(value))
        if (const auto day = numbers::parseUserDate(value.toString().trimmed(), QLocale()))
            return QVariant(*day);
    // Invalid dates and date-times end here as well, since they pass none of the tests above.
    refuse(field, QStringLiteral("not a date"));
}

// Dates, numbers and flags are written out under the workstation's locale; other types rely on
// Qt's own conversion to a string, and those without one are refused.
QVariant textOf(const FieldInfo& field, const QVariant& value) {
    QString text;
    const int id = value.metaType().id();
    if (isText(value))
        text = value.toString();
    else if (id == QMetaType::QDate || id == QMetaType::QDateTime || values::isNumber(value) ||
             id == QMetaType::Bool)
        text = numbers::vbStr(value, QLocale());
    else if (value.canConvert<QString>())
        text = value.toString();
    else
        refuse(field, QStringLiteral("not text"));
    // The length limit holds for these four types; the long text types have none, and a defined
    // size of 0 means that no limit is known.
    const bool bounded = field.adoType == ado::VarChar || field.adoType == ado::VarWChar ||
                         field.adoType == ado::Char || field.adoType == ado::WChar;
    if (bounded && field.definedSize > 0 && text.size() > field.definedSize)
        refuse(field, QStringLiteral("longer than %1 characters").arg(field.definedSize));
    return QVariant(text);
}

} // namespace

bool isTextType(int adoType) {
    switch (adoType) {
    case ado::Char:
    case ado::WChar:
    case ado::VarChar:
    case ado::VarWChar:
    case ado::LongVarChar:
    case ado::LongVarWChar:
        return true;
    default:
        return false;
    }
}

bool isNumericType(int adoType) {
    switch (adoType) {
    case ado::SmallInt:
    case ado::Integer:
    case ado::Single:
    case ado::Double:
    case ado::Currency:
    case ado::DecimalType:
    case ado::TinyInt:
    case ado::BigInt:
    case ado::Numeric:
        return true;
    default:
        return false;
    }
}

// The Null carries the type that the field's values have, so code that looks at a variant's type
// sees the same one with or without a value.
QVariant nullForField(const FieldInfo& field) {
    switch (field.adoType) {
    case ado::SmallInt:
    case ado::Integer:
    case ado::TinyInt:
        return values::null(QMetaType::fromType<int>());
    case ado::BigInt:
        return values::null(QMetaType::fromType<qint64>());
    case ado::Boolean:
        return values::null(QMetaType::fromType<bool>());
    case ado::Single:
    case ado::Double:
        return values::null(QMetaType::fromType<double>());
    case ado::Currency:
    case ado::Numeric:
        return values::null(decimalMetaType());
    case ado::Date:
        return values::null(QMetaType::fromType<QDate>());
    case ado::LongVarBinary:
        return values::null(QMetaType::fromType<QByteArray>());
    default:
        return values::null(QMetaType::fromType<QString>());
    }
}

QVariant convertForField(const FieldInfo& field, const QVariant& value) {
    // Settled before the switch, so the converters below can assume that there is a value.
    if (values::isEmptyOrNull(value))
        return nullForField(field);
    switch (field.adoType) {
    case ado::SmallInt:
    case ado::Integer:
    case ado::TinyInt:
    case ado::BigInt:
        return wholeNumber(field, value);
    case ado::Boolean:
        return flagOf(field, value);
    case ado::Single:
    case ado::Double:
        return doubleOf(field, value);
    case ado::Currency:
    case ado::Numeric:
        return decimalOf(field, value);
    case ado::Date:
        return dateOf(field, value);
    case ado::LongVarBinary:
        if (value.metaType().id() == QMetaType::QByteArray)
            return value;
        // Text given to a binary field is kept as its UTF-8 bytes.
        if (isText(value))
            return QVariant(value.toString().toUtf8());
        refuse(field, QStringLiteral("not binary data"));
    default:
        return textOf(field, value);
    }
}

QVariant storedForm(const FieldInfo& field, const QVariant& value) {
    // Without a known precision the scale means nothing either, so the value is left unrounded.
    if ((field.adoType != ado::Numeric && field.adoType != ado::Currency) || values::isEmptyOrNull(value) ||
        field.precision <= 0)
        return value;
    const auto d = Decimal::fromVariant(value);
    if (!d)
        return value;
    // Halves go away from zero: at scale 2, 0.125 becomes 0.13 and -0.125 becomes -0.13.
    return QVariant::fromValue(d->round(field.scale, Decimal::Rounding::HalfAwayFromZero));
}

} // namespace qo::platform::db

#pragma once

#include <QString>
#include <QVariant>

// Values with the semantics the program relies on: Empty (never assigned) is an invalid variant,
// Null (the database's missing value) is a valid variant whose isNull() is true, "" is a value.
namespace qo::platform::values {

inline bool isEmpty(const QVariant& v) {
    return !v.isValid();
}
bool isNull(const QVariant& v);
inline bool isEmptyOrNull(const QVariant& v) {
    return isEmpty(v) || isNull(v);
}

// A Null of the given type (text by default).
QVariant null(QMetaType type = QMetaType::fromType<QString>());

// Compares two values the way the program's "=" does: Empty equals Empty, Null equals nothing
// (not even Null), numbers compare by value, texts exactly.
bool sameValue(const QVariant& a, const QVariant& b);

// Is the value a number (integer, floating point or the exact decimal)?
bool isNumber(const QVariant& v);

// Built-in whole-number and floating-point types, by meta-type id.
bool isIntegerMetaType(int id);
bool isFloatMetaType(int id);

// A flag read as "non-zero is true"; Empty, Null and "" are false.
bool flag(const QVariant& v);

// Check boxes: 0 cleared, 1 ticked, 2 grey, against Qt's 0, 2, 1.
int toVbCheck(Qt::CheckState state);
Qt::CheckState fromVbCheck(int value);

// Line breaks: controls carry CR LF, Qt editors "\n".
QString toCrLf(const QString& text);
QString fromCrLf(const QString& text);

} // namespace qo::platform::values

/*
 * Gives QVariant the comparison and truth rules of the program, and translates check states and
 * line breaks between its conventions and Qt's. The rules rest on telling an invalid variant
 * (Empty) from a valid one without a value (Null), so the functions test for these before they
 * look at types. They hold no state.
 */
#include "platform/core/values.h"

namespace qo::platform::values {

bool isNull(const QVariant& v) {
    // QVariant::isNull() is true for an invalid variant as well, so isValid() is what keeps Empty
    // apart from Null.
    return v.isValid() && v.isNull();
}

QVariant null(QMetaType type) {
    return QVariant(type);
}

bool isIntegerMetaType(int id) {
    switch (id) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

bool isFloatMetaType(int id) {
    return id == QMetaType::Double || id == QMetaType::Float;
}

bool isNumber(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return false;
    const int id = v.metaType().id();
    if (isIntegerMetaType(id) || isFloatMetaType(id))
        return true;
    // The decimal type is recognised by its registered name, so this file needs no header of it.
    return QString::fromLatin1(v.metaType().name()) == QLatin1String("qo::Decimal");
}

bool sameValue(const QVariant& a, const QVariant& b) {
    // Empty is settled before Null, so Empty against Null is false, while Empty against Empty is
    // true.
    if (isEmpty(a) || isEmpty(b))
        return isEmpty(a) && isEmpty(b);
    if (a.isNull() || b.isNull())
        return false;
    if (a.metaType() == b.metaType())
        return a == b;
    if (isNumber(a) && isNumber(b)) {
        // A custom number type (the exact decimal) compares only with its own kind: convert the
        // other side to it through the registered conversions.
        const bool aBuiltin = a.metaType().id() < QMetaType::User;
        const bool bBuiltin = b.metaType().id() < QMetaType::User;
        if (aBuiltin != bBuiltin) {
            QVariant x = a, y = b;
            // Only the built-in side is converted; a value the decimal type cannot take makes the
            // two unequal.
            if (aBuiltin ? !x.convert(b.metaType()) : !y.convert(a.metaType()))
                return false;
            return x == y;
        }
        return QVariant::compare(a, b) == QPartialOrdering::Equivalent;
    }
    // Remaining pairs of different types compare as text: the integer 5 equals "5" but not "5.0".
    return a.toString() == b.toString();
}

bool flag(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return false;
    if (v.metaType().id() == QMetaType::Bool)
        return v.toBool();
    if (v.metaType().id() == QMetaType::QString) {
        bool ok = false;
        // Text counts by its numeric value: " 1 " is true, while "0.0" and "yes" are false.
        const double d = v.toString().trimmed().toDouble(&ok);
        return ok && d != 0.0;
    }
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok && d != 0.0;
}

int toVbCheck(Qt::CheckState state) {
    switch (state) {
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    default:
        return 0;
    }
}

Qt::CheckState fromVbCheck(int value) {
    switch (value) {
    case 1:
        return Qt::Checked;
    case 2:
        return Qt::PartiallyChecked;
    // Values other than 1 and 2 read as cleared.
    default:
        return Qt::Unchecked;
    }
}

QString toCrLf(const QString& text) {
    QString s = text;
    // Existing pairs are folded first, or their LF would be expanded again and give CR CR LF. A
    // lone CR stays as it is, unlike in textfiles::toCrLf().
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    s.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    return s;
}

QString fromCrLf(const QString& text) {
    QString s = text;
    s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    return s;
}

} // namespace qo::platform::values

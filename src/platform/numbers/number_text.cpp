#include "platform/numbers/number_text.h"

#include "platform/core/error.h"

#include <cmath>

namespace qo::platform::numbers {

namespace {

bool isValBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n';
}

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Spaces that stand for a locale's blank group separator, which users type as a plain space.
bool isBlankGroup(const QString& group) {
    return group == QStringLiteral("\u00A0") || group == QStringLiteral("\u202F") ||
           group == QStringLiteral(" ");
}

} // namespace

double vbVal(const QString& text) {
    QString number; // the leading number without blanks, in invariant form
    qsizetype i = 0;
    const qsizetype n = text.size();
    auto skipBlanks = [&] {
        while (i < n && isValBlank(text[i]))
            ++i;
    };
    skipBlanks();
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        number += text[i];
        ++i;
    }
    bool anyDigit = false;
    bool seenPoint = false;
    for (skipBlanks(); i < n; ++i, skipBlanks()) {
        const QChar c = text[i];
        if (isDigit(c)) {
            anyDigit = true;
            number += c;
        } else if (c == u'.' && !seenPoint) {
            seenPoint = true;
            number += c;
        } else {
            break;
        }
    }
    if (!anyDigit)
        return 0.0;
    if (i < n && (text[i] == u'e' || text[i] == u'E' || text[i] == u'd' || text[i] == u'D')) {
        qsizetype j = i + 1;
        auto skip = [&] {
            while (j < n && isValBlank(text[j]))
                ++j;
        };
        skip();
        QString exponent = QStringLiteral("e");
        if (j < n && (text[j] == u'+' || text[j] == u'-')) {
            exponent += text[j];
            ++j;
        }
        bool expDigit = false;
        for (skip(); j < n && isDigit(text[j]); ++j, skip()) {
            expDigit = true;
            exponent += text[j];
        }
        if (expDigit)
            number += exponent;
    }
    bool ok = false;
    const double value = QLocale::c().toDouble(number, &ok);
    // The syntax was checked above, so a refusal is a value out of range: too small reads 0, too
    // large is an overflow.
    if (!std::isfinite(value))
        throw Error::standard(err::Overflow, QStringLiteral("Val"));
    if (!ok)
        return 0.0;
    return value == 0.0 ? 0.0 : value;
}

std::optional<Decimal> parseLocaleNumber(const QString& text, const QLocale& locale) {
    const QString decimalPoint = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    const bool blankGroup = isBlankGroup(group);
    const QString s = text.trimmed();
    QString number; // invariant form for the exact reader
    qsizetype i = 0;
    const qsizetype n = s.size();
    if (i < n && (s[i] == u'+' || s[i] == u'-')) {
        number += s[i] == u'-' ? QStringLiteral("-") : QString();
        ++i;
        while (i < n && s[i].isSpace())
            ++i;
    }
    bool wholeDigits = false;
    bool fractionDigits = false;
    // Group separators stand between groups of three digits, after a first group of one to three.
    int separators = 0;
    int groupDigits = 0;
    for (; i < n; ++i) {
        const bool separator =
            wholeDigits &&
            ((!group.isEmpty() && QStringView(s).mid(i).startsWith(group)) || (blankGroup && s[i] == u' '));
        if (isDigit(s[i])) {
            wholeDigits = true;
            number += s[i];
            ++groupDigits;
        } else if (separator) {
            if (groupDigits > 3 || (separators > 0 && groupDigits != 3))
                return std::nullopt;
            ++separators;
            groupDigits = 0;
            if (!blankGroup || s[i] != u' ')
                i += group.size() - 1;
        } else {
            break;
        }
    }
    if (separators > 0 && groupDigits != 3)
        return std::nullopt;
    const bool hasDecimalPoint = i < n && QStringView(s).mid(i).startsWith(decimalPoint);
    // A single "." in a comma locale (or "," in a point locale) reads as the other convention's
    // decimal point just as well: "4.975" could be 4975 or 4,975. Such a text is refused rather than
    // read a thousand times too large.
    if (separators == 1 && !hasDecimalPoint && (group == u"." || group == u","))
        return std::nullopt;
    if (hasDecimalPoint) {
        i += decimalPoint.size();
        number += u'.';
        for (; i < n && isDigit(s[i]); ++i) {
            fractionDigits = true;
            number += s[i];
        }
    }
    if (!wholeDigits && !fractionDigits)
        return std::nullopt;
    if (i < n && (s[i] == u'e' || s[i] == u'E')) {
        number += u'e';
        ++i;
        if (i < n && (s[i] == u'+' || s[i] == u'-'))
            number += s[i++];
        bool expDigit = false;
        for (; i < n && isDigit(s[i]); ++i) {
            expDigit = true;
            number += s[i];
        }
        if (!expDigit)
            return std::nullopt;
    }
    if (i != n)
        return std::nullopt;
    return Decimal::fromString(number);
}

qint64 vbRoundInt(double value) {
    if (!std::isfinite(value) || value >= 9223372036854775808.0 || value < -9223372036854775808.0)
        throw Error::standard(err::Overflow, QStringLiteral("CLng"));
    const double lower = std::floor(value);
    const double fraction = value - lower; // exact for every double
    double result = lower;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(lower, 2.0) != 0.0))
        result = lower + 1.0;
    if (result >= 9223372036854775808.0)
        throw Error::standard(err::Overflow, QStringLiteral("CLng"));
    return static_cast<qint64>(result);
}

} // namespace qo::platform::numbers

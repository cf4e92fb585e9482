/*
 * Reads grid cells, whose values may be null, text, flags or numbers, as blanks, numbers or truth
 * values. The readings differ on purpose for an empty cell: number gives 0 for Null while truth
 * gives true, so one cannot stand in for the other.
 */
#include "documents/lines_grid_steps.h"

#include "platform/core/error.h"
#include "platform/core/values.h"
#include "platform/numbers/decimal.h"
#include "platform/numbers/number_format.h"
#include "platform/numbers/number_text.h"
#include "reference/grid_code_lookup.h"

#include <QLocale>

namespace qo::documents::lines {

bool blank(const QVariant& value) {
    // Text is not trimmed: a cell holding only spaces is not blank.
    return platform::values::isEmptyOrNull(value) ||
           (value.metaType().id() == QMetaType::QString && value.toString().isEmpty());
}

double number(const QVariant& value) {
    if (blank(value))
        return 0;
    // Text is handled before Decimal::fromVariant so that the locale decides: with a decimal
    // comma, "2,5" gives 2.5.
    if (value.metaType().id() == QMetaType::QString) {
        if (const auto d = platform::numbers::parseLocaleNumber(value.toString(), QLocale()))
            return d->toDouble();
        throw Error::standard(err::TypeMismatch, QStringLiteral("GridContinut"));
    }
    // A true flag counts as -1, as in Visual Basic, so sums over flags come out negative.
    if (value.metaType().id() == QMetaType::Bool)
        return value.toBool() ? -1 : 0;
    if (const auto d = Decimal::fromVariant(value))
        return d->toDouble();
    throw Error::standard(err::TypeMismatch, QStringLiteral("GridContinut"));
}

bool truth(const QVariant& value) {
    if (platform::values::isEmptyOrNull(value))
        return true;
    if (value.metaType().id() == QMetaType::Bool)
        return value.toBool();
    if (value.metaType().id() == QMetaType::QString) {
        const QString text = value.toString().trimmed();
        if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
    }
    // A number 0 is false and -1 is true; a value that gives no number is true.
    const auto d = Decimal::fromVariant(value);
    return !d || !d->isZero();
}

void closeLeftoverPickList() {
    reference::Close_Leftover_Pick_List();
}

} // namespace qo::documents::lines

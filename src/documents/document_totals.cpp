/*
 * Turns the totals of a document's header row into footer texts. Document_Total reads a field and
 * leaves the value Empty when reading fails; the text functions count such a blank total as 0 and
 * write the number by the default locale. Value_Footer_Text gives none rather than a partial sum
 * when a term cannot be read.
 */
#include "documents/document_totals.h"

#include "core/value_tests.h"
#include "platform/core/error.h"
#include "platform/core/values.h"
#include "platform/db/header_lines.h"
#include "platform/db/recordset.h"
#include "platform/numbers/decimal.h"
#include "platform/numbers/number_format.h"
#include "platform/numbers/number_text.h"

#include <QLocale>

namespace qo::documents {

QVariant Document_Total(const platform::db::HeaderLines* document, const char* field) {
    QVariant value;
    guarded(
        [&] {
            if (!document)
                return;
            const auto& header = document->parent();
            // A field can be read only on a current row; before the first or past the last row the
            // value stays Empty.
            if (!header->bof() && !header->eof())
                value = header->value(QLatin1String(field));
        },
        [](const ErrorInfo&) {});
    return value;
}

QString Footer_Number_Text(const QVariant& total) {
    return platform::numbers::vbStr(core::Value_Or_Default(total, 0), QLocale());
}

std::optional<QString> Value_Footer_Text(const QVariant& totalValue, const QStringList& additionalSums) {
    const QLocale locale;
    try {
        Decimal sum;
        if (!platform::values::isEmptyOrNull(totalValue)) {
            const auto total = Decimal::fromVariant(totalValue);
            if (!total)
                return std::nullopt;
            sum = *total;
        }
        // A total of 100 with the sums "20", "" and "5" gives 125; an "x" among them gives none.
        for (const QString& text : additionalSums) {
            if (text.isEmpty())
                continue;
            const auto value = platform::numbers::parseLocaleNumber(text, locale);
            if (!value)
                return std::nullopt;
            sum += *value;
        }
        return platform::numbers::vbStr(QVariant::fromValue(sum), locale);
    } catch (const Error&) {
        return std::nullopt; // beyond the decimal range
    }
}

} // namespace qo::documents

/*
 * Chains four equality conditions onto one SqlFilter, pairing each argument with its fixed column
 * name, so callers pass values only and the columns are named in one place.
 */
#include "core/document_filters.h"

namespace qo::core {

platform::db::SqlFilter purchaseDocumentFilter(const QString& number, const QDate& documentDate,
                                               const QDate& receptionDate, const QString& supplier) {
    platform::db::SqlFilter f;
    f.textEquals(QStringLiteral("Document_Numar"), number)
        .dateEquals(QStringLiteral("Document_Data"), documentDate)
        .dateEquals(QStringLiteral("Document_Intern_Data"), receptionDate)
        .textEquals(QStringLiteral("Cod_Furnizor"), supplier);
    return f;
}

} // namespace qo::core

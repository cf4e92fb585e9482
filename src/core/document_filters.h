#pragma once

#include "platform/db/sql_filter.h"

#include <QDate>
#include <QString>

namespace qo::core {

// The filter of one purchase document by its key: number, document date, reception date and
// supplier code, over Intrari_Antet, Intrari_Continut and the views that carry the same columns.
// Empty values (an empty number and supplier, invalid dates) give the filter of a document not
// stored yet, which selects none.
platform::db::SqlFilter purchaseDocumentFilter(const QString& number, const QDate& documentDate,
                                               const QDate& receptionDate, const QString& supplier);

} // namespace qo::core

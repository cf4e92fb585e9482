#pragma once

#include "documents/register_query.h"

#include <QList>
#include <QString>

namespace qo::purchases {

// The purchase register's query: the nineteen columns of Lista_Intrari, then the period filter, then the
// order. The parts are the texts the register hands over in Register_Sql and Register_Order.
QString registerSelect();
// Newest reception date first, then newest document date, then document number descending, then supplier.
QString registerDefaultOrder();
// The purchase register's columns, in query order.
const QList<documents::RegisterColumn>& registerColumns();

} // namespace qo::purchases

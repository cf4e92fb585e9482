#pragma once

#include "platform/db/field.h"

#include <QMetaType>
#include <QVariant>

#include <optional>

namespace qo::platform::db {

// Decimal columns (ADO 6 and 131) are kept as doubles in the row storage; these functions turn a
// stored double into the value a field reads and back.

// The value of a decimal cell, rounded to the field's scale when the catalogue gives its precision.
QVariant decimalCell(double stored, const FieldInfo& field);

// The type of a decimal field's values (and of its typed Null).
QMetaType decimalMetaType();

// A decimal value as the double the storage keeps.
double decimalToDouble(const QVariant& value);

// Invariant text of a decimal (PostgreSQL's numeric): the double to store, or nullopt when a double
// would lose digits of it or it is no number (the cell is then kept as given).
std::optional<double> decimalTextAsDouble(QByteArrayView text);

} // namespace qo::platform::db

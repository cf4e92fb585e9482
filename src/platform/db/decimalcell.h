#pragma once

#include "platform/db/field.h"

#include <QByteArrayView>
#include <QMetaType>
#include <QVariant>

#include <optional>

namespace qo::platform::db {

// Decimal columns (ADO 6 and 131) are kept as doubles in the row storage (SQLite keeps them as REAL);
// these functions turn a stored double into the exact decimal a field reads, and back.

// The value of a decimal cell: a qo::Decimal at the field's scale when the catalogue gives the
// field's precision, else the double's 15-significant-digit value.
QVariant decimalCell(double stored, const FieldInfo& field);

// The type of a decimal field's values (and of its typed Null).
QMetaType decimalMetaType();

// A decimal value as the double the storage keeps.
double decimalToDouble(const QVariant& value);

// A qo::Decimal variant as the double to store, when the double gives back the same value.
std::optional<double> decimalAsDouble(const QVariant& value);

// Invariant text of a decimal (PostgreSQL's numeric): the double to store when the double gives
// back the same value, else nullopt.
std::optional<double> decimalTextAsDouble(QByteArrayView text);

// The same text as an exact qo::Decimal in a variant, at the field's scale when the catalogue gives
// its precision; an invalid variant when it is no number.
QVariant decimalFromText(QByteArrayView text, const FieldInfo& field);

} // namespace qo::platform::db

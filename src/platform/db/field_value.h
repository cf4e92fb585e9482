#pragma once

#include "platform/db/field.h"

#include <QVariant>

namespace qo::platform::db {

// The value a field of the given type holds for a value set by code or typed into a bound control:
// Empty and Null give the field's typed Null; numbers, flags, dates and text convert as the old
// provider did (text under the workstation's number and date conventions, numbers through
// numbers::parseLocaleNumber).
// Raises 0x80040E21 when the value does not convert, does not fit the type's range, or is a text
// longer than a CHAR(n)/VARCHAR(n) field.
QVariant convertForField(const FieldInfo& field, const QVariant& value);

// The typed Null of a field.
QVariant nullForField(const FieldInfo& field);

// True for the text types (CHAR, VARCHAR, TEXT and their national forms).
bool isTextType(int adoType);
// True for the number types: whole, floating, currency and decimal (SMALLINT to NUMERIC); not flags.
bool isNumericType(int adoType);

// A decimal value rounded to the field's scale, as the column keeps it; other values unchanged.
QVariant storedForm(const FieldInfo& field, const QVariant& value);

} // namespace qo::platform::db

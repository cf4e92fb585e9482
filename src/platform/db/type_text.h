#pragma once

#include "platform/db/field.h"

#include <QString>

namespace qo::platform::db {

// The ADO type, size, precision and scale of a declared SQL type ("VARCHAR(50)", "NUMERIC(18,2)",
// "CODE(10)", "FLAG", "DATE", ...), written into `field`. Unknown words give long text.
void applyDeclaredType(const QString& declaredType, FieldInfo& field);

} // namespace qo::platform::db

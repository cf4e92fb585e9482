#pragma once

#include "platform/db/sql_filter.h"

#include <QString>

namespace qo::login {

// Nomenclature kind of an item of the nomenclature editor; 0 when the item opens none.
int nomenclatureKindOf(const QString& control);

// The import-structure filter an item sets (a destination, or empty for every structure); `set` false
// when the item sets none.
struct ImportFilter {
    bool set = false;
    platform::db::SqlFilter filter;
};
ImportFilter importFilterOf(const QString& control);

} // namespace qo::login

#pragma once

#include <QString>

namespace qo::login {

// Nomenclature kind of an item of the nomenclature editor; 0 when the item opens none.
int nomenclatureKindOf(const QString& control);

// The import-structure filter an item sets; nullopt-like: `set` false when it sets none.
struct ImportFilter {
    bool set = false;
    QString filter;
};
ImportFilter importFilterOf(const QString& control);

} // namespace qo::login

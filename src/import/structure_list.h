#pragma once

#include <memory>

namespace qo::platform::db {
class Recordset;
}
namespace qo::platform::grid {
class MultiColumnCombo;
}

namespace qo::import {

// The import structures the menu's destination allows (`Import_Model_Filter`), read-only, with the header
// values the reading and package windows take from the chosen one; null without a company connection.
std::shared_ptr<platform::db::Recordset> Open_Structure_List();

// The structure combo over that list: name and destination shown, the other values kept as hidden columns.
void Set_Up_Structure_Combo(platform::grid::MultiColumnCombo& combo,
                            const std::shared_ptr<platform::db::Recordset>& list);

} // namespace qo::import

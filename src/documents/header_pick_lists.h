#pragma once

#include <QString>

#include <functional>
#include <vector>

namespace qo::platform::binding {
class Binder;
}
namespace qo::platform::grid {
class MultiColumnCombo;
}

namespace qo::documents {

// The pick lists of a document header's combos (purchases and export invoices alike).
struct PickListColumn {
    const char* caption;
    int widthTwips;
};

// One list: the combos it feeds (a second combo shares the very recordset of the first), its query and
// connection, the captions and widths of its leading columns (any further column hidden), the list width
// and, where flags follow, the first of the columns shown as centred check boxes.
struct HeaderPickList {
    std::vector<const char*> combos;
    QString sql;
    bool onCompany = false;
    std::vector<PickListColumn> shown;
    int listWidthTwips = 5000;
    int checkBoxesFrom = -1;
};

inline const std::vector<PickListColumn> CodeAndName{{"Cod", 1000}, {"Denumire", 3500}};

// Reads each list once, read-only, and gives it to its combos in the settings' row colours; `combo`
// finds a combo by name (none is skipped). A combo bound through `binder` leaves its field while its
// list changes, so the row keeps its code. Raises when the list's database is closed.
void Fill_Header_Pick_Lists(const std::vector<HeaderPickList>& lists,
                            const std::function<platform::grid::MultiColumnCombo*(const char*)>& combo,
                            platform::binding::Binder* binder);

} // namespace qo::documents

#pragma once

#include <QPointer>
#include <QString>
#include <QVariantList>

namespace qo::platform::grid {
class Grid;
}

// What a window hands the search dialog FRM_cautare before opening it.
namespace qo::reference {

struct SearchRequest {
    QString sql;           // the query the grid shows, "?" for each parameter
    QVariantList params;   // bound to sql, in order
    bool updatable = true; // the rows found may be edited (else read-only)
    bool onCommonDb = true;
    QPointer<platform::grid::Grid> grid;
    QString field; // the bare field name searched
};

// Hands the request to the search dialog.
// TO MERGE: this is the one place that writes the search request. Until the Search_* variables of the
// shared state land, the request is kept here (lastSearchRequest()); once they do, this function sets
// Search_Source_Sql, Search_Params, the cursor/lock choice, Search_On_Common_Db, Search_Grid and
// Search_Field from it instead.
void Set_Search_Request(const SearchRequest& request);
const SearchRequest& lastSearchRequest();
// Drops the rows of the last search (what the window does when it unloads).
void Release_Search_Result();

} // namespace qo::reference

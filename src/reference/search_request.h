#pragma once

#include "core/shared_state.h"
#include "reference/search_query.h"

#include <QString>
#include <QVariantList>

namespace qo::platform::forms {
class Form;
}
namespace qo::platform::grid {
class Grid;
}

// The search request (Search_* of the shared state) as the list windows fill it and the search dialog
// runs it.
namespace qo::reference {

// The list a window shows in its grid, as the search takes it over: the window's own query and values
// (never an earlier search result), the database it runs on and how its rows were opened.
struct SearchSource {
    QString sql;
    QVariantList params;
    bool onCommonDb = true;
    core::RecordsetAccess access = core::RecordsetAccess::ReadOnly;
};

// True for the field types searched as text: fixed or variable length, narrow or wide, short or long.
bool isTextType(int adoType);

// Runs the search request for the typed text and option on the request's database. When rows are found
// they become Search_Recordset (opened read-only or updatable as the request says), Search_Grid shows
// them and the result is true; when none are, nothing changes and the result is false. A query the
// server refuses raises, with nothing changed.
bool Execute_Search(const QString& typed, SearchOption option);

// The "Cautare" click of a list window: fills the search request from `source` and the grid's current
// column, warns when that column does not hold text ("In aceasta coloana cautarea nu se poate realiza,
// rezultate obtinute inexacte", titled "Mesaj") and goes on, then shows the search dialog modal with
// the caption "Caut in coloana: [<field>]". Returns once the dialog has closed: true when the grid now
// shows a search result (Search_Recordset), false when it was left as it was.
bool Open_Search_Dialog(platform::grid::Grid& grid, const SearchSource& source,
                        platform::forms::Form* owner = nullptr);

} // namespace qo::reference

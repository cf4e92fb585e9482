#pragma once

#include <memory>

namespace qo::platform::db {
class Connection;
class HeaderLines;
class Recordset;
class SqlFilter;
} // namespace qo::platform::db
namespace qo::platform::grid {
class Grid;
}

namespace qo::purchases {

// One purchase document as the taxation window shows it: its header row (28 columns, for reference) with
// the totals Total_LEI, Total_Taxe, Total_Altele and Total_TVA over its lines, and its lines with their
// tax columns in position order. The filter names the document by its four key values, bound. A
// read-only document takes no edits; otherwise each line is written back when it is updated.
std::unique_ptr<platform::db::HeaderLines> Open_Taxation_Document(const platform::db::Connection& connection,
                                                                  const platform::db::SqlFilter& filter,
                                                                  bool readOnly);

// The lines grid of the taxation window: rates and tax amounts can be changed unless `documentMode` is 0
// (view only); lines are never added nor deleted. Every shown column is drawn in blue, the rate and tax
// columns on white; the key columns are hidden; footers under the value and tax amount columns.
void Format_Taxation_Grid(platform::grid::Grid& grid, int documentMode);

// The four footers from the totals of the header's current row, 0 for a total that is Null.
void Show_Taxation_Totals(platform::grid::Grid& grid, const platform::db::Recordset* header);

} // namespace qo::purchases

#pragma once

#include "core/reference_tables.h"

#include <QString>

namespace qo::platform::forms {
class Form;
}

// Writing the grids of a window the menu has just loaded: the columns of a reference list or of a
// level of the customs tariff. A control the window does not have is an error (424, "Object required").
namespace qo::core::target {

using qo::platform::forms::Form;

// The grid's column captions and widths (twips; "rest" from the grid's width as the window's load left
// it). On the program's grid they become the columns' own caption and width, so they stay through a
// rebinding; a column the grid does not have is left out.
void setGridColumns(Form* form, const QString& grid, const QList<GridColumn>& columns);
// The description column wraps its text; every row gets the height (twips).
void setGridWrapAndRowHeight(Form* form, const QString& grid, int wrapColumn, int rowHeightTwips);

// What an opener of a reference list writes once the list window is loaded: its caption and the
// captions and widths of ListaDate's columns.
void writeReferenceList(Form* form, const ReferenceList& list);
// What an opener of the tariff browser writes once it is loaded: caption, the captions and widths of
// Grid_HS's columns, the wrapping description column, the row height, and the link button CmdLink.
void writeTariffLevel(Form* form, const TariffLevel& level, int rowHeightTwips);

} // namespace qo::core::target

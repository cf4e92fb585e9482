#pragma once

namespace qo::line_views {

// Registers the month pickers of the period line views and the view windows they open.
void registerLineViewForms();

} // namespace qo::line_views

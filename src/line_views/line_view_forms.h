#pragma once

namespace qo::line_views {

// Registers the month pickers of the period line views and the view windows they open (stand-ins until
// the view windows are built: they clear Period_Filter when they unload).
void registerLineViewForms();

} // namespace qo::line_views

#pragma once

namespace qo::intrastat {

// Registers the windows of the Intrastat declaration with the window registry: the month take-over, the
// choice of a month taken over, the declaration editor and the windows it opens.
void registerIntrastatForms();

} // namespace qo::intrastat

#pragma once

namespace qo::reports {

// Registers the report viewer's window.
void registerReportForms();

} // namespace qo::reports

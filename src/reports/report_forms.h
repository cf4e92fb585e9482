#pragma once

namespace qo::reports {

// Registers the report viewer and the two registers' report choosers.
void registerReportForms();

} // namespace qo::reports

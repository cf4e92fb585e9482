#pragma once

namespace qo::reports {

// Registers the report viewer's window and the query builder's.
void registerReportForms();

} // namespace qo::reports

#pragma once

namespace qo::reports {

// Registers the report viewer, the two registers' report choosers and the query builder.
void registerReportForms();

} // namespace qo::reports

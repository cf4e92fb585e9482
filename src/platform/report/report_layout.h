#pragma once

#include "platform/report/report_definition.h"

#include <QHash>
#include <QVariant>

#include <functional>

namespace qo::platform::db {
class Recordset;
}

namespace qo::platform::report {

// A loaded report as the layout reads it: its definition, its rows (may be null) and where the values
// its fields show are noted (by lower-case field name; the last one shown wins).
struct ReportSource {
    const ReportDefinition* definition = nullptr;
    const db::Recordset* data = nullptr;
    QHash<QString, QVariant>* shown = nullptr;
};

// Finds the loaded report of an engine a sub-report field shows.
using SourceOf = std::function<ReportSource(const ReportEngine*)>;

// Lays a report out on the pages of the paper: "Header" once at the start, "Page Header" and "Page
// Footer" on every page (the footer at the bottom), a group's header and footer around each run of
// rows with the same group value, "Detail" once per row, "Footer" once at the end. A section that does
// not fit the rest of a page starts the next one; one taller than a page is split between its fields.
// Sub-report fields show the other engine's "Header", rows linked to the current row and "Footer".
PageModel layoutReport(const ReportSource& report, const SourceOf& sourceOf, const QPageLayout& paper);

} // namespace qo::platform::report

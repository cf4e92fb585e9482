#pragma once

#include <QString>

namespace qo::platform::db {
class Connection;
}

namespace qo::server {

// Points every report of the catalogue (Reports.XML_PATH, no condition) at the folder, passed bound. The
// installation, the settings dialog and the updater keep the catalogue this way.
void pointReportCatalogue(platform::db::Connection& common, const QString& folder);

} // namespace qo::server

/*
 * Sets one folder on all reports; Return_Report joins it to XML_FILE without a separator.
 */
#include "server/report_catalogue.h"

#include "platform/db/connection.h"

namespace qo::server {

void pointReportCatalogue(platform::db::Connection& common, const QString& folder) {
    common.execute(QStringLiteral("UPDATE Reports SET XML_PATH = ?"), {folder});
}

} // namespace qo::server

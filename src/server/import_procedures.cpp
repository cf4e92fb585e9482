#include "server/import_procedures.h"

#include "platform/db/procedures.h"

namespace qo::server {

void registerImportProcedures(platform::db::ProcedureRegistry& registry) {
    (void)registry;
}

void registerImportProcedures() {
    registerImportProcedures(platform::db::ProcedureRegistry::program());
}

qint64 completeTakenOverUnits(platform::db::Connection&, bool, const std::optional<QDate>&,
                              const std::optional<QDate>&) {
    return 0;
}

} // namespace qo::server

/*
 * Gives three procedure names an empty body without parameters in the registry, so a call by name
 * finds a procedure and changes nothing.
 */
#include "server/login_procedures.h"

#include "platform/db/procedures.h"

namespace qo::server {

using namespace platform::db;

void registerLoginProcedures(ProcedureRegistry& registry) {
    for (const char* name :
         {"Grant_Creare_Role_DoarCitire", "Grant_ReadOnly_DoarCitire_SP", "Grant_ReadOnly_DoarCitire_Table"})
        registry.registerProcedure(QLatin1String(name), {{}, false}, [](ProcedureContext&) {});
}

void registerLoginProcedures() {
    registerLoginProcedures(ProcedureRegistry::program());
}

} // namespace qo::server

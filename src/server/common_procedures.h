#pragma once

namespace qo::platform::db {
class ProcedureRegistry;
}

namespace qo::server {

// Registers the server procedures of the common database:
// - Return_Error (1 IN source, 2 IN error number, 3 OUT explanation): the explanation stored in
//   Erori_Explicatii for that source and number, or Null when there is none.
void registerCommonProcedures(platform::db::ProcedureRegistry& registry);

// The same on the program's registry.
void registerCommonProcedures();

} // namespace qo::server

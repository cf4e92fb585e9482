#pragma once

#include "platform/db/recordset.h"

#include <memory>

namespace qo::core {

// A disconnected copy of a read-only recordset (a procedure's result, a snapshot) whose rows and
// fields can all be edited, in a grid or by code. The copy holds the source's visible rows in their
// current order, has no connection, and its edits never reach the source or a database. The source
// is read as it stands and is not changed; a closed source raises 3704.
std::shared_ptr<platform::db::Recordset>
Make_Updatable_Copy(const std::shared_ptr<platform::db::Recordset>& source);

} // namespace qo::core

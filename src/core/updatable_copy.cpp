/*
 * Turns a null source into the closed-object error before asking the recordset for its own
 * detached copy.
 */
#include "core/updatable_copy.h"

#include "platform/core/error.h"

namespace qo::core {

std::shared_ptr<platform::db::Recordset>
Make_Updatable_Copy(const std::shared_ptr<platform::db::Recordset>& source) {
    if (!source)
        throw Error::standard(err::ObjectClosed, QStringLiteral("Make_Updatable_Copy"));
    return source->detachedCopy();
}

} // namespace qo::core

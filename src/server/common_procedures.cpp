/*
 * Provides the common database's Return_Error as program code instead of a stored procedure.
 * Registration declares the parameters and attaches returnError, which looks the explanation up
 * through the calling context's connection and answers in the output parameter.
 */
#include "server/common_procedures.h"

#include "platform/core/values.h"
#include "platform/db/connection.h"
#include "platform/db/procedures.h"

namespace qo::server {

using namespace platform::db;

namespace {

// Parameters are addressed by their position in the registered list, from 1, so reordering that
// list means changing the numbers here. A row whose explanation is Null is answered like a missing
// row.
void returnError(ProcedureContext& ctx) {
    const QVariant explanation =
        ctx.connection().scalar(QStringLiteral("SELECT Explicatie FROM Erori_Explicatii "
                                               "WHERE Sursa = ? AND Nr_Eroare = ?"),
                                {ctx.in(1).toString(), ctx.in(2).toInt()});
    // The caller starts the output at 0: a missing explanation must come back as Null, not stay 0.
    ctx.setOut(3, platform::values::isEmptyOrNull(explanation) ? platform::values::null()
                                                               : QVariant(explanation.toString()));
}

} // namespace

void registerCommonProcedures(ProcedureRegistry& registry) {
    registry.registerProcedure(
        QStringLiteral("Return_Error"),
        {{{QStringLiteral("@Sursa"), ado::VarChar, ParameterDirection::In, 50},
          {QStringLiteral("@Nr_Eroare"), ado::SmallInt, ParameterDirection::In},
          {QStringLiteral("@Explicatie"), ado::VarChar, ParameterDirection::Out, 1000}},
         false},
        returnError);
}

// Use the other overload to fill a separate registry; this one changes the registry shared by the
// whole program.
void registerCommonProcedures() {
    registerCommonProcedures(ProcedureRegistry::program());
}

} // namespace qo::server

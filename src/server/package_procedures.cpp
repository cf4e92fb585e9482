/*
 * Closes the import of a whole package in two steps. First completeTakenOverUnits works on the
 * taken-over lines, then calculateEach picks the open documents that still hold a 'PRELUAT' line
 * without Valoare_Stat and calls their value calculation by name. The calls go through the
 * connection's procedures, so Intrari_Calcul_Valori and Iesiri_Calcul_Valori have to be registered
 * there too.
 */
#include "server/package_procedures.h"

#include "platform/db/connection.h"
#include "platform/db/procedures.h"
#include "platform/db/recordset.h"
#include "server/import_procedures.h"

namespace qo::server {

using platform::db::ProcedureContext;
using platform::db::ProcedureRegistry;

namespace {

// Runs a value calculation for each row of `documents`, the row's values being its parameters.
void calculateEach(ProcedureContext& ctx, const QString& sql, const QString& procedure) {
    platform::db::Connection& db = ctx.connection();
    const auto documents = db.query(sql);
    // The rows are all copied before the first call, because Intrari_Calcul_Valori writes the same
    // Valoare_Stat that the query tests.
    QList<QVariantList> calls;
    for (documents->moveFirst(); !documents->eof(); documents->moveNext()) {
        // Parameters count from 1, so slot 0 holds an empty value and column c lands at c + 1: the
        // fifth column becomes parameter 5.
        QVariantList values{QVariant()};
        for (int c = 0; c < documents->fieldCount(); ++c)
            values << documents->value(c);
        calls << values;
    }
    for (QVariantList& values : calls)
        db.procedures().call(db, procedure, values);
}

void packageIn(ProcedureContext& ctx) {
    completeTakenOverUnits(ctx.connection(), true);
    // The column order is the parameter order of Intrari_Calcul_Valori: the four key values, then
    // Factura_TVA as its flag, Null being passed as 0.
    calculateEach(
        ctx,
        QStringLiteral("SELECT a.Document_Numar, a.Document_Data, a.Document_Intern_Data, a.Cod_Furnizor, "
                       "COALESCE(a.Factura_TVA, 0) FROM Intrari_Antet a WHERE a.Validat = 0 AND EXISTS "
                       "(SELECT 1 FROM Intrari_Continut l WHERE l.Document_Numar = a.Document_Numar AND "
                       "l.Document_Data = a.Document_Data AND l.Document_Intern_Data = "
                       "a.Document_Intern_Data AND l.Cod_Furnizor = a.Cod_Furnizor AND l.Preluat = "
                       "'PRELUAT' AND l.Valoare_Stat IS NULL) ORDER BY a.Document_Numar, a.Document_Data"),
        QStringLiteral("Intrari_Calcul_Valori"));
}

void packageOut(ProcedureContext& ctx) {
    completeTakenOverUnits(ctx.connection(), false);
    // Here the key has two parts, so the mode, percent and exemption are parameters 3 to 5.
    calculateEach(
        ctx,
        QStringLiteral("SELECT a.Document_Numar, a.Document_Data, a.Mod_Calcul, a.Proc_TVA, "
                       "COALESCE(a.Scutit_TVA, 0) FROM Factura_Export_Antet a WHERE a.Inchisa = 0 AND "
                       "EXISTS (SELECT 1 FROM Factura_Export_Continut l WHERE l.Document_Numar = "
                       "a.Document_Numar AND l.Document_Data = a.Document_Data AND l.Preluat = 'PRELUAT' "
                       "AND l.Valoare_Stat IS NULL) ORDER BY a.Document_Numar, a.Document_Data"),
        QStringLiteral("Iesiri_Calcul_Valori"));
}

} // namespace

void registerPackageProcedures(ProcedureRegistry& registry) {
    registry.registerProcedure(QStringLiteral("HS_Supl_Preluare_Pachet_IN"), {{}, true}, packageIn);
    registry.registerProcedure(QStringLiteral("HS_Supl_Preluate_Pachet_OUT"), {{}, true}, packageOut);
}

void registerPackageProcedures() {
    registerPackageProcedures(ProcedureRegistry::program());
}

} // namespace qo::server

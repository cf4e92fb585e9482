/*
 * Spreads a materials value over the lines of one export invoice and registers the procedure that
 * does so. It relies on the shared document helpers for the key, the lock check and the line
 * access, and adds its own choice of weights. The weights come from the per-unit values that the
 * procedure later overwrites, so they are all computed before the first update.
 */
#include "server/export_materials_procedure.h"

#include "platform/db/procedures.h"
#include "server/document_procedures.h"
#include "server/procedure_values.h"

#include <vector>

namespace qo::server {

using namespace platform::db;
using namespace procvalues;

namespace {

using documents::Line;

// A line's materials value per unit (Unitar_Valoare_2), blank as 0.
const QStringList PerUnit{QStringLiteral("Unitar_Valoare_2")};

Decimal perUnitOf(const Line& line) {
    // Field 0 of the further columns is the one named in PerUnit, so the lines must have been read
    // with that list. QList::value gives an empty QVariant when the list is shorter.
    return orZero(numberOf(line.more.value(0)));
}

Decimal sumOf(const std::vector<Decimal>& weights) {
    Decimal sum;
    for (const Decimal& w : weights)
        sum += w;
    return sum;
}

// The first basis whose weights do not add up to 0: quantity times materials per unit, net mass,
// value. When none, the last (the spread then shares equally).
std::vector<Decimal> weightsOf(const std::vector<Line>& lines) {
    std::vector<Decimal> materials, nets, values;
    for (const Line& l : lines) {
        materials.push_back(orZero(l.quantity) * perUnitOf(l));
        nets.push_back(l.net);
        values.push_back(l.value);
    }
    // The test is on the sum, so weights of 5 and -5 are passed over just like blanks.
    if (!sumOf(materials).isZero())
        return materials;
    if (!sumOf(nets).isZero())
        return nets;
    return values;
}

void redistribuieMateriale(ProcedureContext& ctx) {
    const documents::DocumentKind& kind = documents::exportInvoices();
    const documents::DocumentKey key = documents::readKey(ctx, kind);
    // Parameter 3 is the first one after the two key columns of an export invoice.
    const Decimal total =
        numberParameter(ctx, 3).value_or(Decimal()).round(2, Decimal::Rounding::HalfAwayFromZero);
    const std::optional<documents::Header> header = documents::readHeader(ctx, kind, key);
    if (!header)
        return;
    documents::refuseLocked(ctx, kind, *header);

    const std::vector<Line> lines = documents::readLines(ctx, kind, key, PerUnit);
    // For 100 over lines with quantities 2 and 4 at 3 and 1 per unit, the weights are 6 and 4, the
    // shares 60 and 40, and the new per-unit values 30 and 10.
    const std::vector<Decimal> shares = spread(total, weightsOf(lines), 2);
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        // The assignments differ from line to line: without a quantity, the old per-unit value is
        // left in place.
        QString assignments = QStringLiteral("Valoare_2 = ?");
        QVariantList values{stored(shares[i], 4)};
        if (l.quantity && !l.quantity->isZero()) {
            assignments += QStringLiteral(", Unitar_Valoare_2 = ?");
            values << stored(shares[i] / *l.quantity, 6);
        }
        documents::updateLine(ctx, kind, key, l, assignments, values);
    }
}

} // namespace

void registerExportMaterialsProcedure(ProcedureRegistry& registry) {
    registry.registerProcedure(QStringLiteral("Iesiri_Redistribuie_Materiale"),
                               {documents::keyParameters(documents::exportInvoices())
                                    << ProcedureParameter{QStringLiteral("@Valoare_Materiale"), ado::Numeric,
                                                          ParameterDirection::In},
                                true},
                               redistribuieMateriale);
}

void registerExportMaterialsProcedure() {
    registerExportMaterialsProcedure(ProcedureRegistry::program());
}

} // namespace qo::server

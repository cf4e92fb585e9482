#include "server/export_materials_procedure.h"

#include "platform/core/values.h"
#include "platform/db/connection.h"
#include "platform/db/procedures.h"
#include "platform/db/recordset.h"
#include "server/procedure_values.h"

#include <vector>

namespace qo::server {

using namespace platform::db;
using namespace procvalues;

namespace {

const QString KeyWhere = QStringLiteral(" WHERE Document_Numar = ? AND Document_Data = ?");

struct Line {
    int position = 0;
    std::optional<Decimal> quantity;
    Decimal perUnit; // Unitar_Valoare_2, blank as 0
    Decimal net;
    Decimal value;
};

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
        materials.push_back(orZero(l.quantity) * l.perUnit);
        nets.push_back(l.net);
        values.push_back(l.value);
    }
    if (!sumOf(materials).isZero())
        return materials;
    if (!sumOf(nets).isZero())
        return nets;
    return values;
}

void redistribuieMateriale(ProcedureContext& ctx) {
    const std::optional<QDate> date = dateParameter(ctx, 2);
    const Decimal total =
        numberParameter(ctx, 3).value_or(Decimal()).round(2, Decimal::Rounding::HalfAwayFromZero);
    if (!date)
        return;
    const QVariantList params{ctx.in(1).toString(), *date};
    Connection& c = ctx.connection();

    // The header, locked for the rest of the transaction (SQLite holds the write lock already).
    QString sql = QStringLiteral("SELECT Inchisa FROM Factura_Export_Antet") + KeyWhere;
    if (!ctx.dialect().isSqlite())
        sql += QStringLiteral(" FOR UPDATE");
    const auto header = c.query(sql, params);
    if (header->recordCount() == 0)
        return;
    if (platform::values::flag(header->value(0)))
        ctx.fail(QStringLiteral("Factura este inchisa si nu mai poate fi modificata."));

    const auto rs = c.query(QStringLiteral("SELECT Pozitia, Cantitate, Unitar_Valoare_2, Net, Valoare FROM "
                                           "Factura_Export_Continut") +
                                KeyWhere + QStringLiteral(" ORDER BY Pozitia"),
                            params);
    std::vector<Line> lines;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext())
        lines.push_back({rs->value(0).toInt(), numberOf(rs->value(1)), orZero(numberOf(rs->value(2))),
                         orZero(numberOf(rs->value(3))), orZero(numberOf(rs->value(4)))});

    const std::vector<Decimal> shares = spread(total, weightsOf(lines), 2);
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        QString assignments = QStringLiteral("Valoare_2 = ?");
        QVariantList values{stored(shares[i], 4)};
        if (l.quantity && !l.quantity->isZero()) {
            assignments += QStringLiteral(", Unitar_Valoare_2 = ?");
            values << stored(shares[i] / *l.quantity, 6);
        }
        values << params << l.position;
        c.execute(QStringLiteral("UPDATE Factura_Export_Continut SET ") + assignments + KeyWhere +
                      QStringLiteral(" AND Pozitia = ?"),
                  values);
    }
}

} // namespace

void registerExportMaterialsProcedure(ProcedureRegistry& registry) {
    registry.registerProcedure(
        QStringLiteral("Iesiri_Redistribuie_Materiale"),
        {{{QStringLiteral("@Document_Numar"), ado::VarChar, ParameterDirection::In, 30},
          {QStringLiteral("@Document_Data"), ado::Date, ParameterDirection::In},
          {QStringLiteral("@Valoare_Materiale"), ado::Numeric, ParameterDirection::In}},
         true},
        redistribuieMateriale);
}

void registerExportMaterialsProcedure() {
    registerExportMaterialsProcedure(ProcedureRegistry::program());
}

} // namespace qo::server

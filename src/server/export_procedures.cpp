#include "server/export_procedures.h"

#include "platform/db/connection.h"
#include "platform/db/procedures.h"
#include "platform/db/transaction.h"
#include "server/document_procedures.h"
#include "server/procedure_values.h"

#include <vector>

namespace qo::server {

using namespace platform::db;
using namespace procvalues;
using namespace documents;

namespace {

// The further columns of a line: the materials value (Valoare_2), the base value (Valoare_1) and the
// calculation mode, as stored.
const QStringList LineColumns{QStringLiteral("Valoare_2"), QStringLiteral("Valoare_1"),
                              QStringLiteral("Mod_Calcul_Valoare")};

Decimal materialsOf(const Line& line) {
    return orZero(numberOf(line.more.value(0)));
}

// The base of the statistical value by the calculation mode: "12" the goods and the materials, "2" the
// materials (the goods when there are none), any other the goods.
Decimal baseValue(const QString& mode, const Line& line) {
    const Decimal materials = materialsOf(line);
    if (mode == QLatin1String("12"))
        return line.value + materials;
    if (mode == QLatin1String("2"))
        return materials.isZero() ? line.value : materials;
    return line.value;
}

// The base each line holds now: the stored one, else the one of its stored mode.
Decimal heldBase(const Line& line) {
    if (const auto base = numberOf(line.more.value(1)))
        return *base;
    return baseValue(line.more.value(2).toString().trimmed(), line);
}

// Silences the line trigger on one connection for the guard's lifetime and gives the flag back as it
// was. Build it before the work's own transaction: when the work fails, that transaction is rolled back
// first, so the flag is given back on a usable session (a PostgreSQL rollback would restore the
// session setting but not the connection's own record of it).
class TriggerSilence {
public:
    explicit TriggerSilence(Connection& c) : c_(c), before_(c.flag(QLatin1String(SuppressLineTriggerFlag))) {
        c_.setFlag(QLatin1String(SuppressLineTriggerFlag), true);
    }
    ~TriggerSilence() {
        try {
            c_.setFlag(QLatin1String(SuppressLineTriggerFlag), before_);
        } catch (...) {
            // The session is gone: its settings went with it.
        }
    }
    TriggerSilence(const TriggerSilence&) = delete;
    TriggerSilence& operator=(const TriggerSilence&) = delete;

private:
    Connection& c_;
    bool before_;
};

void calculValori(ProcedureContext& ctx) {
    const DocumentKind& kind = exportInvoices();
    const DocumentKey key = readKey(ctx, kind);
    QString mode = ctx.in(3).toString().trimmed();
    if (mode.isEmpty())
        mode = QStringLiteral("1");
    const std::optional<Decimal> vatPercent = numberParameter(ctx, 4);
    const bool exempt = flagParameter(ctx, 5);

    Connection& c = ctx.connection();
    const TriggerSilence silence(c);
    Transaction work(c);
    const std::optional<Header> header = readHeader(ctx, kind, key);
    if (!header)
        return;
    const std::vector<Line> lines = readLines(ctx, kind, key, LineColumns);
    std::vector<Decimal> base;
    std::vector<std::optional<Decimal>> lei;
    base.reserve(lines.size());
    lei.reserve(lines.size());
    for (const Line& l : lines) {
        base.push_back(baseValue(mode, l));
        lei.push_back(inLei(*header, base.back()));
    }
    const std::vector<Decimal> cost = costs(*header, lines, base);
    const std::vector<Decimal> added = addedCosts(ctx, kind, key, lines, lei);

    const QString sql = lineUpdateSql(
        ctx, kind,
        QStringLiteral("Mod_Calcul_Valoare = ?, Valoare_1 = ?, Valoare_Lei = ?, PretUnitar_Valuta_Cost = "
                       "?, TVA = ?, Valoare_Adaos_Lei = ?, Valoare_Stat = ?"));
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        std::optional<Decimal> vat;
        if (exempt)
            vat = Decimal();
        else if (vatPercent)
            vat = l.value * *vatPercent / Decimal(100);
        updateLine(ctx, sql, key, l,
                   {mode, stored(base[i], 4), stored(lei[i], 2), stored(unitCost(l, cost[i]), 12),
                    stored(vat, 4), stored(added[i], 2),
                    stored(statisticalValue(header->rate, cost[i], added[i]), 2)});
    }
    work.commit();
}

} // namespace

void registerExportProcedures(ProcedureRegistry& registry) {
    registry.registerProcedure(
        QStringLiteral("Iesiri_Calcul_Valori"),
        {keyParameters(exportInvoices())
             << ProcedureParameter{QStringLiteral("@Mod_Calcul"), ado::VarChar, ParameterDirection::In, 2}
             << ProcedureParameter{QStringLiteral("@Proc_TVA"), ado::Numeric, ParameterDirection::In}
             << ProcedureParameter{QStringLiteral("@Scutit_TVA"), ado::SmallInt, ParameterDirection::In},
         true},
        calculValori);
    registerRedistributions(registry, exportInvoices(), QStringLiteral("Iesiri_Redistribuie_Net"),
                            QStringLiteral("Iesiri_Redistribuie_Transport"), {LineColumns, heldBase});
}

void registerExportProcedures() {
    registerExportProcedures(ProcedureRegistry::program());
}

} // namespace qo::server

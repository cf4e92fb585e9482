#include "server/export_procedures.h"

#include "platform/core/values.h"
#include "platform/db/connection.h"
#include "platform/db/procedures.h"
#include "platform/db/recordset.h"
#include "platform/db/transaction.h"
#include "server/procedure_values.h"

#include <vector>

namespace qo::server {

using namespace platform::db;
using namespace procvalues;

namespace {

using Rounding = Decimal::Rounding;

const QString KeyWhere = QStringLiteral(" WHERE Document_Numar = ? AND Document_Data = ?");

// Parameters 1 and 2 of every invoice procedure.
struct InvoiceKey {
    QString number;
    std::optional<QDate> date;

    QVariantList params() const { return {number, *date}; }
};

InvoiceKey keyOf(const ProcedureContext& ctx) {
    return {ctx.in(1).toString(), dateParameter(ctx, 2)};
}

struct Header {
    bool closed = false;
    std::optional<Decimal> rate; // only a rate above 0 values anything in lei
    Decimal headerSums;          // Adauga_valoare_1..3 + Scade_valoare (typed negative), in the currency
};

struct Line {
    int position = 0;
    std::optional<Decimal> quantity;
    Decimal value;     // Valoare, blank as 0
    Decimal materials; // Valoare_2, blank as 0
    Decimal net;
    std::optional<Decimal> lei;
    Decimal addedLei;
    std::optional<Decimal> base; // Valoare_1 as stored
    QString mode;                // Mod_Calcul_Valoare as stored
};

// The invoice's header, locked for the rest of the transaction (SQLite holds the write lock already).
// nullopt when there is no such invoice.
std::optional<Header> readHeader(ProcedureContext& ctx, const InvoiceKey& key) {
    if (!key.date)
        return std::nullopt;
    QString sql = QStringLiteral("SELECT Inchisa, Curs_Schimb, Adauga_valoare_1, Adauga_valoare_2, "
                                 "Adauga_valoare_3, Scade_valoare FROM Factura_Export_Antet") +
                  KeyWhere;
    if (!ctx.dialect().isSqlite())
        sql += QStringLiteral(" FOR UPDATE");
    const auto rs = ctx.connection().query(sql, key.params());
    if (rs->recordCount() == 0)
        return std::nullopt;
    Header h;
    h.closed = platform::values::flag(rs->value(0));
    h.rate = numberOf(rs->value(1));
    if (h.rate && *h.rate <= Decimal())
        h.rate.reset();
    for (int i = 2; i <= 5; ++i)
        h.headerSums += orZero(numberOf(rs->value(i)));
    return h;
}

std::vector<Line> readLines(ProcedureContext& ctx, const InvoiceKey& key) {
    const auto rs = ctx.connection().query(
        QStringLiteral("SELECT Pozitia, Cantitate, Valoare, Valoare_2, Net, Valoare_Lei, Valoare_Adaos_Lei, "
                       "Valoare_1, Mod_Calcul_Valoare FROM Factura_Export_Continut") +
            KeyWhere + QStringLiteral(" ORDER BY Pozitia"),
        key.params());
    std::vector<Line> lines;
    lines.reserve(size_t(rs->recordCount()));
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
        Line l;
        l.position = rs->value(0).toInt();
        l.quantity = numberOf(rs->value(1));
        l.value = orZero(numberOf(rs->value(2)));
        l.materials = orZero(numberOf(rs->value(3)));
        l.net = orZero(numberOf(rs->value(4)));
        l.lei = numberOf(rs->value(5));
        l.addedLei = orZero(numberOf(rs->value(6)));
        l.base = numberOf(rs->value(7));
        l.mode = rs->value(8).toString().trimmed();
        lines.push_back(l);
    }
    return lines;
}

void updateLine(ProcedureContext& ctx, const InvoiceKey& key, const Line& line, const QString& assignments,
                QVariantList values) {
    values << key.params() << line.position;
    ctx.connection().execute(QStringLiteral("UPDATE Factura_Export_Continut SET ") + assignments + KeyWhere +
                                 QStringLiteral(" AND Pozitia = ?"),
                             values);
}

void refuseClosed(const ProcedureContext& ctx, const Header& header) {
    if (header.closed)
        ctx.fail(QStringLiteral("Factura este inchisa si nu mai poate fi modificata."));
}

// The base of the statistical value by the calculation mode: "12" the goods and the materials, "2" the
// materials (the goods when there are none), any other the goods.
Decimal baseValue(const QString& mode, const Line& line) {
    if (mode == QLatin1String("12"))
        return line.value + line.materials;
    if (mode == QLatin1String("2"))
        return line.materials.isZero() ? line.value : line.materials;
    return line.value;
}

// Each line's cost in the currency: its base value and its share of the header's sums, spread by value.
std::vector<Decimal> costs(const Header& header, const std::vector<Line>& lines,
                           const std::vector<Decimal>& base) {
    std::vector<Decimal> weights;
    weights.reserve(lines.size());
    for (const Line& l : lines)
        weights.push_back(l.value);
    std::vector<Decimal> out = spread(header.headerSums, weights, 4);
    for (size_t i = 0; i < lines.size(); ++i)
        out[i] += base[i];
    return out;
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

std::vector<Decimal> nets(const std::vector<Line>& lines) {
    std::vector<Decimal> out;
    out.reserve(lines.size());
    for (const Line& l : lines)
        out.push_back(l.net);
    return out;
}

void calculValori(ProcedureContext& ctx) {
    const InvoiceKey key = keyOf(ctx);
    QString mode = ctx.in(3).toString().trimmed();
    if (mode.isEmpty())
        mode = QStringLiteral("1");
    const std::optional<Decimal> vatPercent = numberParameter(ctx, 4);
    const bool exempt = flagParameter(ctx, 5);

    Connection& c = ctx.connection();
    const TriggerSilence silence(c);
    Transaction work(c);
    const std::optional<Header> header = readHeader(ctx, key);
    if (!header)
        return;
    const std::vector<Line> lines = readLines(ctx, key);
    std::vector<Decimal> base;
    std::vector<std::optional<Decimal>> lei;
    base.reserve(lines.size());
    lei.reserve(lines.size());
    for (const Line& l : lines) {
        base.push_back(baseValue(mode, l));
        lei.push_back(header->rate
                          ? std::optional((base.back() * *header->rate).round(2, Rounding::HalfAwayFromZero))
                          : std::nullopt);
    }
    const std::vector<Decimal> cost = costs(*header, lines, base);
    std::vector<Decimal> added;
    if (const auto amountLei =
            storedAddedCost(ctx, QStringLiteral("Iesiri_Redistribuie_Total"), KeyWhere, key.params())) {
        added = spreadAddedCost(*amountLei, lei, nets(lines));
    } else {
        added.reserve(lines.size());
        for (const Line& l : lines)
            added.push_back(l.addedLei);
    }

    const QString assignments =
        QStringLiteral("Mod_Calcul_Valoare = ?, Valoare_1 = ?, Valoare_Lei = ?, PretUnitar_Valuta_Cost = ?, "
                       "TVA = ?, Valoare_Adaos_Lei = ?, Valoare_Stat = ?");
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        std::optional<Decimal> unitCost;
        if (l.quantity && !l.quantity->isZero())
            unitCost = cost[i] / *l.quantity;
        std::optional<Decimal> vat;
        if (exempt)
            vat = Decimal();
        else if (vatPercent)
            vat = l.value * *vatPercent / Decimal(100);
        updateLine(ctx, key, l, assignments,
                   {mode, stored(base[i], 4), stored(lei[i], 2), stored(unitCost, 12), stored(vat, 4),
                    stored(added[i], 2), stored(statisticalValue(header->rate, cost[i], added[i]), 2)});
    }
    work.commit();
}

void redistribuieNet(ProcedureContext& ctx) {
    const InvoiceKey key = keyOf(ctx);
    const bool byQuantity = flagParameter(ctx, 3);
    const Decimal total = numberParameter(ctx, 4).value_or(Decimal());
    const std::optional<Header> header = readHeader(ctx, key);
    if (!header)
        return;
    refuseClosed(ctx, *header);
    if (total.isNegative())
        ctx.fail(QStringLiteral("Greutatea totala nu poate fi negativa"));
    const std::vector<Line> lines = readLines(ctx, key);
    std::vector<Decimal> weights;
    for (const Line& l : lines)
        weights.push_back(byQuantity ? orZero(l.quantity) : l.value);
    const std::vector<Decimal> nets = spread(total.round(4, Rounding::HalfAwayFromZero), weights, 4);
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        if (l.quantity && !l.quantity->isZero())
            updateLine(ctx, key, l, QStringLiteral("Net = ?, Net_Unitar = ?"),
                       {stored(nets[i], 4), stored(nets[i] / *l.quantity, 12)});
        else
            updateLine(ctx, key, l, QStringLiteral("Net = ?"), {stored(nets[i], 4)});
    }
}

void redistribuieTransport(ProcedureContext& ctx) {
    const InvoiceKey key = keyOf(ctx);
    const auto places = numberParameter(ctx, 6);
    const int decimals = places ? int(qBound(qint64(0), places->toInt64(), qint64(6))) : 2;
    const Decimal amount =
        numberParameter(ctx, 3).value_or(Decimal()).round(decimals, Rounding::HalfAwayFromZero);
    const QString currency = ctx.in(4).toString().trimmed();
    const Decimal rate = numberParameter(ctx, 5).value_or(Decimal()).round(4, Rounding::HalfAwayFromZero);
    const std::optional<Header> header = readHeader(ctx, key);
    if (!header)
        return;
    refuseClosed(ctx, *header);
    const std::vector<Line> lines = readLines(ctx, key);

    Connection& c = ctx.connection();
    c.execute(QStringLiteral("DELETE FROM Iesiri_Redistribuie_Total") + KeyWhere, key.params());
    std::vector<Decimal> added(lines.size());
    if (!amount.isZero() && !rate.isZero()) {
        c.execute(QStringLiteral("INSERT INTO Iesiri_Redistribuie_Total (Document_Numar, Document_Data, "
                                 "Valoare_Transport, Valoare_Transport_Moneda, Valoare_Transport_Curs) "
                                 "VALUES (?, ?, ?, ?, ?)"),
                  key.params() << QVariant::fromValue(amount) << currency << QVariant::fromValue(rate));
        std::vector<std::optional<Decimal>> lei;
        for (const Line& l : lines)
            lei.push_back(l.lei);
        added = spreadAddedCost((amount * rate).round(2, Rounding::HalfAwayFromZero), lei, nets(lines));
    }
    // The statistical value from the base each line holds now.
    std::vector<Decimal> base;
    for (const Line& l : lines)
        base.push_back(l.base ? *l.base : baseValue(l.mode, l));
    const std::vector<Decimal> cost = costs(*header, lines, base);
    for (size_t i = 0; i < lines.size(); ++i)
        updateLine(ctx, key, lines[i], QStringLiteral("Valoare_Adaos_Lei = ?, Valoare_Stat = ?"),
                   {stored(added[i], 2), stored(statisticalValue(header->rate, cost[i], added[i]), 2)});
}

QList<ProcedureParameter> keyParameters() {
    return {{QStringLiteral("@Document_Numar"), ado::VarChar, ParameterDirection::In, 30},
            {QStringLiteral("@Document_Data"), ado::Date, ParameterDirection::In}};
}

} // namespace

void registerExportProcedures(ProcedureRegistry& registry) {
    registry.registerProcedure(
        QStringLiteral("Iesiri_Calcul_Valori"),
        {keyParameters()
             << ProcedureParameter{QStringLiteral("@Mod_Calcul"), ado::VarChar, ParameterDirection::In, 2}
             << ProcedureParameter{QStringLiteral("@Proc_TVA"), ado::Numeric, ParameterDirection::In}
             << ProcedureParameter{QStringLiteral("@Scutit_TVA"), ado::SmallInt, ParameterDirection::In},
         true},
        calculValori);
    registry.registerProcedure(QStringLiteral("Iesiri_Redistribuie_Net"),
                               {keyParameters() << ProcedureParameter{QStringLiteral("@Dupa_Cantitate"),
                                                                      ado::SmallInt, ParameterDirection::In}
                                                << ProcedureParameter{QStringLiteral("@Net_Total"),
                                                                      ado::Numeric, ParameterDirection::In},
                                true},
                               redistribuieNet);
    registry.registerProcedure(
        QStringLiteral("Iesiri_Redistribuie_Transport"),
        {keyParameters()
             << ProcedureParameter{QStringLiteral("@Valoare"), ado::Numeric, ParameterDirection::In}
             << ProcedureParameter{QStringLiteral("@Moneda"), ado::VarChar, ParameterDirection::In, 3}
             << ProcedureParameter{QStringLiteral("@Curs"), ado::Numeric, ParameterDirection::In}
             << ProcedureParameter{QStringLiteral("@Zecimale"), ado::SmallInt, ParameterDirection::In},
         true},
        redistribuieTransport);
}

void registerExportProcedures() {
    registerExportProcedures(ProcedureRegistry::program());
}

} // namespace qo::server

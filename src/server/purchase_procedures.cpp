#include "server/purchase_procedures.h"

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

using Rounding = Decimal::Rounding;

const QString KeyWhere = QStringLiteral(" WHERE Document_Numar = ? AND Document_Data = ? AND "
                                        "Document_Intern_Data = ? AND Cod_Furnizor = ?");

// Parameters 1 to 4 of every document procedure.
struct DocumentKey {
    QString number;
    std::optional<QDate> date;
    std::optional<QDate> reception;
    QString supplier;

    bool complete() const { return date && reception; }
    QVariantList params() const { return {number, *date, *reception, supplier}; }
};

DocumentKey keyOf(const ProcedureContext& ctx) {
    return {ctx.in(1).toString(), dateParameter(ctx, 2), dateParameter(ctx, 3), ctx.in(4).toString()};
}

struct Header {
    bool validated = false;
    std::optional<Decimal> rate; // only a rate above 0 values anything in lei
    std::optional<Decimal> vatPercent;
    Decimal additionalSums; // Val_1 + Val_2 + Val_3, in the currency
};

struct Line {
    int position = 0;
    std::optional<Decimal> quantity;
    Decimal value; // Valoare_Valuta, blank as 0
    Decimal net;
    std::optional<Decimal> lei;
    Decimal addedLei;
    std::optional<Decimal> vatPercent;
};

// The document's header, locked for the rest of the transaction by a writing procedure (SQLite holds
// the write lock already). nullopt when there is no such document.
std::optional<Header> readHeader(ProcedureContext& ctx, const DocumentKey& key, bool forUpdate) {
    if (!key.complete())
        return std::nullopt;
    QString sql =
        QStringLiteral("SELECT Validat, Curs_Schimb, Proc_TVA, Val_1, Val_2, Val_3 FROM Intrari_Antet") +
        KeyWhere;
    if (forUpdate && !ctx.dialect().isSqlite())
        sql += QStringLiteral(" FOR UPDATE");
    const auto rs = ctx.connection().query(sql, key.params());
    if (rs->recordCount() == 0)
        return std::nullopt;
    Header h;
    h.validated = platform::values::flag(rs->value(0));
    h.rate = numberOf(rs->value(1));
    if (h.rate && *h.rate <= Decimal())
        h.rate.reset();
    h.vatPercent = numberOf(rs->value(2));
    h.additionalSums =
        orZero(numberOf(rs->value(3))) + orZero(numberOf(rs->value(4))) + orZero(numberOf(rs->value(5)));
    return h;
}

std::vector<Line> readLines(ProcedureContext& ctx, const DocumentKey& key) {
    const auto rs = ctx.connection().query(
        QStringLiteral(
            "SELECT Document_Pozitia, Cantitate, Valoare_Valuta, Net, Valoare_Lei, Valoare_Adaos_Lei, "
            "Proc_TVA FROM Intrari_Continut") +
            KeyWhere + QStringLiteral(" ORDER BY Document_Pozitia"),
        key.params());
    std::vector<Line> lines;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
        Line l;
        l.position = rs->value(0).toInt();
        l.quantity = numberOf(rs->value(1));
        l.value = orZero(numberOf(rs->value(2)));
        l.net = orZero(numberOf(rs->value(3)));
        l.lei = numberOf(rs->value(4));
        l.addedLei = orZero(numberOf(rs->value(5)));
        l.vatPercent = numberOf(rs->value(6));
        lines.push_back(l);
    }
    return lines;
}

void updateLine(ProcedureContext& ctx, const DocumentKey& key, const Line& line, const QString& assignments,
                QVariantList values) {
    values << key.params() << line.position;
    ctx.connection().execute(QStringLiteral("UPDATE Intrari_Continut SET ") + assignments + KeyWhere +
                                 QStringLiteral(" AND Document_Pozitia = ?"),
                             values);
}

void refuseValidated(const ProcedureContext& ctx, const Header& header) {
    if (header.validated)
        ctx.fail(QStringLiteral("Documentul este validat si nu mai poate fi modificat."));
}

// Each line's cost in the currency: its value and its share of the supplier's additional sums.
std::vector<Decimal> costs(const Header& header, const std::vector<Line>& lines) {
    std::vector<Decimal> weights;
    for (const Line& l : lines)
        weights.push_back(l.value);
    std::vector<Decimal> out = spread(header.additionalSums, weights, 4);
    for (size_t i = 0; i < lines.size(); ++i)
        out[i] += lines[i].value;
    return out;
}

void returnCurs(ProcedureContext& ctx) {
    const QString currency = ctx.in(1).toString().trimmed();
    const std::optional<QDate> day = dateParameter(ctx, 2);
    QVariant rate = platform::values::null(QMetaType::fromType<Decimal>());
    if (currency.compare(QLatin1String("RON"), Qt::CaseInsensitive) == 0) {
        rate = QVariant::fromValue(Decimal(1));
    } else if (!currency.isEmpty() && day) {
        const auto found = numberOf(ctx.connection().scalar(
            QStringLiteral("SELECT Curs_Schimb FROM Rate_Schimb WHERE Moneda = ? AND Data_Curs <= ? "
                           "ORDER BY Data_Curs DESC LIMIT 1"),
            {currency, *day}));
        // A rate of 0 would value a document at nothing: none is given rather than 0.
        if (found && *found > Decimal())
            rate = QVariant::fromValue(*found);
    }
    ctx.setOut(3, rate);
}

std::vector<Decimal> nets(const std::vector<Line>& lines) {
    std::vector<Decimal> out;
    out.reserve(lines.size());
    for (const Line& l : lines)
        out.push_back(l.net);
    return out;
}

void calculValori(ProcedureContext& ctx) {
    const DocumentKey key = keyOf(ctx);
    const bool withVat = flagParameter(ctx, 5);
    const std::optional<Header> header = readHeader(ctx, key, true);
    if (!header)
        return;
    const std::vector<Line> lines = readLines(ctx, key);
    const std::vector<Decimal> cost = costs(*header, lines);
    std::vector<std::optional<Decimal>> lei;
    for (const Line& l : lines)
        lei.push_back(header->rate
                          ? std::optional((l.value * *header->rate).round(2, Rounding::HalfAwayFromZero))
                          : std::nullopt);
    std::vector<Decimal> added;
    if (const auto amountLei =
            storedAddedCost(ctx, QStringLiteral("Intrari_Redistribuire_Total"), KeyWhere, key.params()))
        added = spreadAddedCost(*amountLei, lei, nets(lines));
    else
        for (const Line& l : lines)
            added.push_back(l.addedLei);

    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        std::optional<Decimal> unitCost;
        if (l.quantity && !l.quantity->isZero())
            unitCost = cost[i] / *l.quantity;
        QString assignments = QStringLiteral(
            "Valoare_Lei = ?, PretUnitar_Valuta_Cost = ?, Valoare_Adaos_Lei = ?, Valoare_Stat = ?");
        QVariantList values{stored(lei[i], 2), stored(unitCost, 12), stored(added[i], 2),
                            stored(statisticalValue(header->rate, cost[i], added[i]), 2)};
        // The VAT in the currency, with the document's percent where the line's is 0; a line without
        // a percent keeps its VAT.
        if (withVat && l.vatPercent) {
            const std::optional<Decimal> percent = l.vatPercent->isZero() ? header->vatPercent : l.vatPercent;
            if (percent) {
                assignments += QStringLiteral(", Valoare_TVA = ?");
                values << stored(l.value * *percent / Decimal(100), 4);
            }
        }
        updateLine(ctx, key, l, assignments, values);
    }
}

void validareDocument(ProcedureContext& ctx) {
    const DocumentKey key = keyOf(ctx);
    if (!key.complete())
        return;
    ctx.connection().execute(QStringLiteral("UPDATE Intrari_Antet SET Validat = 1") + KeyWhere, key.params());
}

void redistribuieNet(ProcedureContext& ctx) {
    const DocumentKey key = keyOf(ctx);
    const bool byQuantity = flagParameter(ctx, 5);
    const Decimal total = numberParameter(ctx, 6).value_or(Decimal());
    const std::optional<Header> header = readHeader(ctx, key, true);
    if (!header)
        return;
    refuseValidated(ctx, *header);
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
    const DocumentKey key = keyOf(ctx);
    const auto places = numberParameter(ctx, 8);
    const int decimals = places ? int(qBound(qint64(0), places->toInt64(), qint64(6))) : 2;
    const Decimal amount =
        numberParameter(ctx, 5).value_or(Decimal()).round(decimals, Rounding::HalfAwayFromZero);
    const QString currency = ctx.in(6).toString().trimmed();
    const Decimal rate = numberParameter(ctx, 7).value_or(Decimal()).round(4, Rounding::HalfAwayFromZero);
    const std::optional<Header> header = readHeader(ctx, key, true);
    if (!header)
        return;
    refuseValidated(ctx, *header);
    const std::vector<Line> lines = readLines(ctx, key);

    Connection& c = ctx.connection();
    c.execute(QStringLiteral("DELETE FROM Intrari_Redistribuire_Total") + KeyWhere, key.params());
    std::vector<Decimal> added(lines.size());
    if (!amount.isZero() && !rate.isZero()) {
        c.execute(
            QStringLiteral("INSERT INTO Intrari_Redistribuire_Total (Document_Numar, Document_Data, "
                           "Document_Intern_Data, Cod_Furnizor, Valoare_Transport, Valoare_Transport_Moneda, "
                           "Valoare_Transport_Curs) VALUES (?, ?, ?, ?, ?, ?, ?)"),
            key.params() << QVariant::fromValue(amount) << currency << QVariant::fromValue(rate));
        std::vector<std::optional<Decimal>> lei;
        for (const Line& l : lines)
            lei.push_back(l.lei);
        added = spreadAddedCost((amount * rate).round(2, Rounding::HalfAwayFromZero), lei, nets(lines));
    }
    const std::vector<Decimal> cost = costs(*header, lines);
    for (size_t i = 0; i < lines.size(); ++i)
        updateLine(ctx, key, lines[i], QStringLiteral("Valoare_Adaos_Lei = ?, Valoare_Stat = ?"),
                   {stored(added[i], 2), stored(statisticalValue(header->rate, cost[i], added[i]), 2)});
}

QList<ProcedureParameter> keyParameters() {
    return {{QStringLiteral("@Document_Numar"), ado::VarChar, ParameterDirection::In, 30},
            {QStringLiteral("@Document_Data"), ado::Date, ParameterDirection::In},
            {QStringLiteral("@Document_Intern_Data"), ado::Date, ParameterDirection::In},
            {QStringLiteral("@Cod_Furnizor"), ado::VarChar, ParameterDirection::In, 20}};
}

} // namespace

void registerPurchaseProcedures(ProcedureRegistry& registry) {
    registry.registerProcedure(QStringLiteral("Return_Curs"),
                               {{{QStringLiteral("@Moneda"), ado::VarChar, ParameterDirection::In, 3},
                                 {QStringLiteral("@Data"), ado::Date, ParameterDirection::In},
                                 {QStringLiteral("@Curs"), ado::Numeric, ParameterDirection::InOut}},
                                false},
                               returnCurs);
    registry.registerProcedure(QStringLiteral("Intrari_Calcul_Valori"),
                               {keyParameters() << ProcedureParameter{QStringLiteral("@TVA_Furnizor"),
                                                                      ado::SmallInt, ParameterDirection::In},
                                true},
                               calculValori);
    registry.registerProcedure(QStringLiteral("Intrari_Validare_Document"), {keyParameters(), true},
                               validareDocument);
    registry.registerProcedure(QStringLiteral("Intrari_Redistribuie_Net"),
                               {keyParameters() << ProcedureParameter{QStringLiteral("@Dupa_Cantitate"),
                                                                      ado::SmallInt, ParameterDirection::In}
                                                << ProcedureParameter{QStringLiteral("@Net_Total"),
                                                                      ado::Numeric, ParameterDirection::In},
                                true},
                               redistribuieNet);
    registry.registerProcedure(
        QStringLiteral("Intrari_Redistribuie_Transport"),
        {keyParameters()
             << ProcedureParameter{QStringLiteral("@Valoare"), ado::Numeric, ParameterDirection::In}
             << ProcedureParameter{QStringLiteral("@Moneda"), ado::VarChar, ParameterDirection::In, 3}
             << ProcedureParameter{QStringLiteral("@Curs"), ado::Numeric, ParameterDirection::In}
             << ProcedureParameter{QStringLiteral("@Zecimale"), ado::SmallInt, ParameterDirection::In},
         true},
        redistribuieTransport);
}

void registerPurchaseProcedures() {
    registerPurchaseProcedures(ProcedureRegistry::program());
}

} // namespace qo::server

/*
 * Spreads a total net mass or an additional cost over the lines of a stored document, for
 * whichever document kind the caller passes. Both spreads take the same path: read the key from
 * the leading parameters, fetch the header, stop quietly if there is none, refuse a locked
 * document, then read the lines and write each one back. Table and column names come from the
 * kind, while the data is bound. Key values, selected columns and placeholders are matched by
 * position, so their order must agree across the helpers.
 */
#include "server/document_procedures.h"

#include "platform/core/values.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "server/procedure_values.h"

namespace qo::server::documents {

using namespace platform::db;
using namespace procvalues;

namespace {

using Rounding = Decimal::Rounding;

QString keyList(const DocumentKind& kind) {
    QStringList names;
    for (const KeyColumn& k : kind.key)
        names << k.name;
    return names.join(QStringLiteral(", "));
}

} // namespace

const DocumentKind& purchaseDocuments() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The initializers follow the field order of DocumentKind; swapping two of the strings
    // still compiles but sends the SQL to the wrong table or column.
    static const DocumentKind kind{
        QStringLiteral("Intrari_Antet"),
        QStringLiteral("Intrari_Continut"),
        {{QStringLiteral("Document_Numar"), false, 30},
         {QStringLiteral("Document_Data"), true},
         {QStringLiteral("Document_Intern_Data"), true},
         {QStringLiteral("Cod_Furnizor"), false, 20}},
        QStringLiteral("Document_Pozitia"),
        QStringLiteral("Validat"),
        QStringLiteral("Documentul este validat si nu mai poate fi modificat."),
        QStringLiteral("Intrari_Redistribuire_Total"),
        QStringLiteral("Valoare_Valuta"),
        {QStringLiteral("Val_1"), QStringLiteral("Val_2"), QStringLiteral("Val_3")}};
    return kind;
}

const DocumentKind& exportInvoices() {
    static const DocumentKind kind{
        QStringLiteral("Factura_Export_Antet"),
        QStringLiteral("Factura_Export_Continut"),
        {{QStringLiteral("Document_Numar"), false, 30}, {QStringLiteral("Document_Data"), true}},
        QStringLiteral("Pozitia"),
        QStringLiteral("Inchisa"),
        QStringLiteral("Factura este inchisa si nu mai poate fi modificata."),
        QStringLiteral("Iesiri_Redistribuie_Total"),
        QStringLiteral("Valoare"),
        // Scade_valoare is typed negative.
        {QStringLiteral("Adauga_valoare_1"), QStringLiteral("Adauga_valoare_2"),
         QStringLiteral("Adauga_valoare_3"), QStringLiteral("Scade_valoare")}};
    return kind;
}

QString DocumentKind::keyWhere() const {
    QStringList terms;
    // For the export invoices this gives " WHERE Document_Numar = ? AND Document_Data = ?".
    // Callers append more conditions or an ORDER BY directly behind it.
    for (const KeyColumn& k : key)
        terms << k.name + QStringLiteral(" = ?");
    return QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND "));
}

DocumentKey readKey(const ProcedureContext& ctx, const DocumentKind& kind) {
    DocumentKey key;
    key.complete = true;
    for (int i = 0; i < kind.key.size(); ++i) {
        if (!kind.key[i].date) {
            key.values << ctx.in(i + 1).toString();
            continue;
        }
        const std::optional<QDate> day = dateParameter(ctx, i + 1);
        // One missing date makes the whole key incomplete, and readHeader then reports no document
        // without running a query. A null still takes the date's place, so the values stay lined
        // up with the key columns. Text parts do not affect completeness, even when empty.
        key.complete = key.complete && day.has_value();
        key.values << (day ? QVariant(*day) : QVariant());
    }
    return key;
}

std::optional<Header> readHeader(ProcedureContext& ctx, const DocumentKind& kind, const DocumentKey& key,
                                 const QStringList& more) {
    if (!key.complete)
        return std::nullopt;
    // This order fixes the field numbers read below: the flag is 0, the rate 1, the header sums
    // start at 2 and the further columns follow. With the three sums of a purchase document, the
    // further columns start at field 5.
    const QStringList columns =
        QStringList{kind.lockedColumn, QStringLiteral("Curs_Schimb")} + kind.headerSums + more;
    const auto rs = ctx.connection().query(QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) +
                                               QStringLiteral(" FROM ") + kind.headerTable + kind.keyWhere() +
                                               ctx.dialect().forUpdate(),
                                           key.values);
    if (rs->recordCount() == 0)
        return std::nullopt;
    Header h;
    h.locked = platform::values::flag(rs->value(0));
    h.rate = numberOf(rs->value(1));
    // A zero or negative rate is treated like a blank one, so inLei has a single case to test
    // before it multiplies.
    if (h.rate && *h.rate <= Decimal())
        h.rate.reset();
    int field = 2;
    for (qsizetype i = 0; i < kind.headerSums.size(); ++i)
        h.sums += orZero(numberOf(rs->value(field++)));
    for (qsizetype i = 0; i < more.size(); ++i)
        h.more << rs->value(field++);
    return h;
}

std::vector<Line> readLines(ProcedureContext& ctx, const DocumentKind& kind, const DocumentKey& key,
                            const QStringList& more) {
    // These six columns fill fields 0 to 5, the further ones start at 6, and on SQLite the rowid
    // comes last, at field 7 when one further column is asked for. Adding a fixed column means
    // moving the offsets in the loop as well.
    const QStringList columns =
        QStringList{
            kind.positionColumn,   QStringLiteral("Cantitate"),   kind.valueColumn,
            QStringLiteral("Net"), QStringLiteral("Valoare_Lei"), QStringLiteral("Valoare_Adaos_Lei")} +
        more;
    const bool sqlite = ctx.dialect().isSqlite();
    const auto rs = ctx.connection().query(QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")) +
                                               (sqlite ? QStringLiteral(", rowid") : QString()) +
                                               QStringLiteral(" FROM ") + kind.linesTable + kind.keyWhere() +
                                               QStringLiteral(" ORDER BY ") + kind.positionColumn,
                                           key.values);
    std::vector<Line> lines;
    lines.reserve(size_t(rs->recordCount()));
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
        Line l;
        l.position = rs->value(0).toInt();
        // Quantity and lei value stay optional so that a blank can be told from 0.
        l.quantity = numberOf(rs->value(1));
        l.value = orZero(numberOf(rs->value(2)));
        l.net = orZero(numberOf(rs->value(3)));
        l.lei = numberOf(rs->value(4));
        l.addedLei = orZero(numberOf(rs->value(5)));
        for (int i = 0; i < more.size(); ++i)
            l.more << rs->value(6 + i);
        if (sqlite)
            l.rowId = rs->value(6 + int(more.size())).toLongLong();
        lines.push_back(l);
    }
    return lines;
}

// The placeholders come in the order assignments, key, position, rowid, and updateLine binds in
// that same order, so change both together. The assignments are pasted in as text: they should
// hold column names and ? marks, with the data passed as values.
QString lineUpdateSql(const ProcedureContext& ctx, const DocumentKind& kind, const QString& assignments) {
    // The key's index is the slow way to a line on SQLite: the rowid leads straight to it.
    return QStringLiteral("UPDATE ") + kind.linesTable + QStringLiteral(" SET ") + assignments +
           kind.keyWhere() + QStringLiteral(" AND ") + kind.positionColumn + QStringLiteral(" = ?") +
           (ctx.dialect().isSqlite() ? QStringLiteral(" AND rowid = ?") : QString());
}

void updateLine(ProcedureContext& ctx, const QString& sql, const DocumentKey& key, const Line& line,
                QVariantList values) {
    // The list arrives with the values of the assignments, which stand first in the SQL text.
    values << key.values << line.position;
    if (ctx.dialect().isSqlite())
        values << line.rowId;
    ctx.connection().execute(sql, values);
}

void updateLine(ProcedureContext& ctx, const DocumentKind& kind, const DocumentKey& key, const Line& line,
                const QString& assignments, QVariantList values) {
    updateLine(ctx, lineUpdateSql(ctx, kind, assignments), key, line, std::move(values));
}

void refuseLocked(const ProcedureContext& ctx, const DocumentKind& kind, const Header& header) {
    if (header.locked)
        ctx.fail(kind.lockedMessage);
}

std::vector<Decimal> nets(const std::vector<Line>& lines) {
    std::vector<Decimal> out;
    out.reserve(lines.size());
    for (const Line& l : lines)
        out.push_back(l.net);
    return out;
}

// Needs one entry in base per line, in line order. With header sums of 30 and two lines whose
// value and base are 100 and 200, the shares are 10 and 20 and the costs 110 and 220.
std::vector<Decimal> costs(const Header& header, const std::vector<Line>& lines,
                           const std::vector<Decimal>& base) {
    std::vector<Decimal> weights;
    weights.reserve(lines.size());
    for (const Line& l : lines)
        weights.push_back(l.value);
    std::vector<Decimal> out = spread(header.sums, weights, 4);
    for (size_t i = 0; i < lines.size(); ++i)
        out[i] += base[i];
    return out;
}

// Half away from zero treats both signs alike: 10.01 at a rate of 4.5 is 45.045 and gives 45.05,
// and -10.01 gives -45.05.
std::optional<Decimal> inLei(const Header& header, const Decimal& amount) {
    if (!header.rate)
        return std::nullopt;
    return (amount * *header.rate).round(2, Rounding::HalfAwayFromZero);
}

// Leaves the quotient unrounded, so the caller chooses the decimals when storing it.
std::optional<Decimal> unitCost(const Line& line, const Decimal& cost) {
    if (!line.quantity || line.quantity->isZero())
        return std::nullopt;
    return cost / *line.quantity;
}

std::vector<Decimal> addedCosts(ProcedureContext& ctx, const DocumentKind& kind, const DocumentKey& key,
                                const std::vector<Line>& lines,
                                const std::vector<std::optional<Decimal>>& lei) {
    // A stored amount takes precedence over the shares saved on the lines, so the result follows
    // the lei values passed in, which need not be the saved ones.
    if (const auto amountLei = storedAddedCost(ctx, kind.redistributionTable, kind.keyWhere(), key.values))
        return spreadAddedCost(*amountLei, lei, nets(lines));
    std::vector<Decimal> added;
    added.reserve(lines.size());
    for (const Line& l : lines)
        added.push_back(l.addedLei);
    return added;
}

void redistributeNet(ProcedureContext& ctx, const DocumentKind& kind) {
    const DocumentKey key = readKey(ctx, kind);
    const bool byQuantity = flagParameter(ctx, kind.afterKey(1));
    const Decimal total = numberParameter(ctx, kind.afterKey(2)).value_or(Decimal());
    const std::optional<Header> header = readHeader(ctx, kind, key);
    if (!header)
        return;
    // The lock is tested before the sign, so a locked document with a negative total reports the
    // lock. A document that does not exist has already returned without an error.
    refuseLocked(ctx, kind, *header);
    if (total.isNegative())
        ctx.fail(QStringLiteral("Greutatea totala nu poate fi negativa"));
    const std::vector<Line> lines = readLines(ctx, kind, key);
    std::vector<Decimal> weights;
    weights.reserve(lines.size());
    for (const Line& l : lines)
        weights.push_back(byQuantity ? orZero(l.quantity) : l.value);
    // The total is rounded to the same 4 decimals as the shares, so that they can add up to it
    // exactly. A total of 10 by quantity over lines of 1 and 3 gives 2.5 and 7.5, and a Net_Unitar
    // of 2.5 on both.
    const std::vector<Decimal> shares = spread(total.round(4, Rounding::HalfAwayFromZero), weights, 4);
    const QString withUnit = lineUpdateSql(ctx, kind, QStringLiteral("Net = ?, Net_Unitar = ?"));
    const QString netOnly = lineUpdateSql(ctx, kind, QStringLiteral("Net = ?"));
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        // A line without a quantity gets its net mass but keeps its old Net_Unitar, as there is
        // nothing to divide by.
        if (l.quantity && !l.quantity->isZero())
            updateLine(ctx, withUnit, key, l, {stored(shares[i], 4), stored(shares[i] / *l.quantity, 12)});
        else
            updateLine(ctx, netOnly, key, l, {stored(shares[i], 4)});
    }
}

void redistributeTransport(ProcedureContext& ctx, const DocumentKind& kind, const BaseValue& base) {
    const DocumentKey key = readKey(ctx, kind);
    // Read before the amount, which is rounded with it. A blank gives 2 decimals; other values are
    // held within 0 to 6, so 9 becomes 6 and -1 becomes 0.
    const auto places = numberParameter(ctx, kind.afterKey(4));
    const int decimals = places ? int(qBound(qint64(0), places->toInt64(), qint64(6))) : 2;
    const Decimal amount = numberParameter(ctx, kind.afterKey(1))
                               .value_or(Decimal())
                               .round(decimals, Rounding::HalfAwayFromZero);
    const QString currency = ctx.in(kind.afterKey(2)).toString().trimmed();
    // The additional cost has its own rate, stored beside it. The statistical values further down
    // use the header's rate instead.
    const Decimal rate =
        numberParameter(ctx, kind.afterKey(3)).value_or(Decimal()).round(4, Rounding::HalfAwayFromZero);
    const std::optional<Header> header = readHeader(ctx, kind, key);
    if (!header)
        return;
    refuseLocked(ctx, kind, *header);
    const std::vector<Line> lines = readLines(ctx, kind, key, base.columns);

    Connection& c = ctx.connection();
    // Deleting first lets a repeated call replace the stored cost, and it is all that the removal
    // case needs, since no new row follows there.
    c.execute(QStringLiteral("DELETE FROM ") + kind.redistributionTable + kind.keyWhere(), key.values);
    // These zeros are what the lines receive when the cost is removed, which clears their earlier
    // shares.
    std::vector<Decimal> added(lines.size());
    // The test sees the rounded figures: an amount of 0.004 at 2 decimals is already 0 and removes
    // the cost.
    if (!amount.isZero() && !rate.isZero()) {
        // There is one ? per key column and three for the cost: five for an export invoice, seven
        // for a purchase document. The key values are bound first because keyList names their
        // columns first.
        c.execute(
            QStringLiteral("INSERT INTO ") + kind.redistributionTable + QStringLiteral(" (") + keyList(kind) +
                QStringLiteral(", Valoare_Transport, Valoare_Transport_Moneda, Valoare_Transport_Curs) "
                               "VALUES (") +
                QStringLiteral("?, ").repeated(kind.key.size()) + QStringLiteral("?, ?, ?)"),
            QVariantList(key.values) << QVariant::fromValue(amount) << currency << QVariant::fromValue(rate));
        std::vector<std::optional<Decimal>> lei;
        lei.reserve(lines.size());
        for (const Line& l : lines)
            lei.push_back(l.lei);
        // The product is rounded before it is shared, so the lines split an amount that itself has
        // 2 decimals: 100.00 at 4.9750 is 497.50.
        added = spreadAddedCost((amount * rate).round(2, Rounding::HalfAwayFromZero), lei, nets(lines));
    }
    std::vector<Decimal> bases;
    bases.reserve(lines.size());
    // The function may read Line::more, which is filled because readLines was given base.columns.
    // It must be set, as calling an empty std::function throws.
    for (const Line& l : lines)
        bases.push_back(base.of(l));
    const std::vector<Decimal> cost = costs(*header, lines, bases);
    const QString sql = lineUpdateSql(ctx, kind, QStringLiteral("Valoare_Adaos_Lei = ?, Valoare_Stat = ?"));
    for (size_t i = 0; i < lines.size(); ++i)
        updateLine(ctx, sql, key, lines[i],
                   {stored(added[i], 2), stored(statisticalValue(header->rate, cost[i], added[i]), 2)});
}

QList<ProcedureParameter> keyParameters(const DocumentKind& kind) {
    QList<ProcedureParameter> parameters;
    for (const KeyColumn& k : kind.key)
        parameters << (k.date
                           ? ProcedureParameter{QLatin1Char('@') + k.name, ado::Date, ParameterDirection::In}
                           : ProcedureParameter{QLatin1Char('@') + k.name, ado::VarChar,
                                                ParameterDirection::In, k.size});
    return parameters;
}

void registerRedistributions(ProcedureRegistry& registry, const DocumentKind& kind, const QString& netName,
                             const QString& transportName, BaseValue base) {
    // The procedure reads its parameters by number, so the order here must match the afterKey
    // calls in redistributeNet: 1 for the basis, 2 for the total. The lambda holds its own copy of
    // kind and does not depend on the caller's reference when it runs later.
    registry.registerProcedure(netName,
                               {keyParameters(kind)
                                    << ProcedureParameter{QStringLiteral("@Dupa_Cantitate"), ado::SmallInt,
                                                          ParameterDirection::In}
                                    << ProcedureParameter{QStringLiteral("@Net_Total"), ado::Numeric,
                                                          ParameterDirection::In},
                                true},
                               [kind](ProcedureContext& ctx) { redistributeNet(ctx, kind); });
    // The same rule ties this list to redistributeTransport: amount 1, currency 2, rate 3,
    // decimals 4.
    registry.registerProcedure(
        transportName,
        {keyParameters(kind)
             << ProcedureParameter{QStringLiteral("@Valoare"), ado::Numeric, ParameterDirection::In}
             << ProcedureParameter{QStringLiteral("@Moneda"), ado::VarChar, ParameterDirection::In, 3}
             << ProcedureParameter{QStringLiteral("@Curs"), ado::Numeric, ParameterDirection::In}
             << ProcedureParameter{QStringLiteral("@Zecimale"), ado::SmallInt, ParameterDirection::In},
         true},
        [kind, base = std::move(base)](ProcedureContext& ctx) { redistributeTransport(ctx, kind, base); });
}

} // namespace qo::server::documents

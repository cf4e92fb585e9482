/*
 * Looks up exchange rates and maintains the computed columns and the validated mark of purchase
 * documents. The calculation reads key, header and lines, works out costs and added costs over all
 * the lines, and only then writes line by line, because a line's share depends on the whole
 * document. The vectors of lines, lei values, costs and added costs run in step by index.
 * purchaseDocuments() describes the tables to the helpers used along the way.
 */
#include "server/purchase_procedures.h"

#include "platform/core/values.h"
#include "platform/db/connection.h"
#include "platform/db/procedures.h"
#include "server/document_procedures.h"
#include "server/procedure_values.h"

#include <vector>

namespace qo::server {

using namespace platform::db;
using namespace procvalues;
using namespace documents;

namespace {

// The further columns read: the header's and each line's percent of VAT.
const QStringList VatPercent{QStringLiteral("Proc_TVA")};

// VatPercent names one column, so the percent is the first further value. value(0) gives an empty
// QVariant for a shorter list, which numberOf turns into nullopt.
std::optional<Decimal> vatPercentOf(const QVariantList& more) {
    return numberOf(more.value(0));
}

// A line's base is its value in the currency.
Decimal valueOf(const Line& line) {
    return line.value;
}

std::vector<Decimal> lineValues(const std::vector<Line>& lines) {
    std::vector<Decimal> out;
    out.reserve(lines.size());
    for (const Line& l : lines)
        out.push_back(valueOf(l));
    return out;
}

void returnCurs(ProcedureContext& ctx) {
    const QString currency = ctx.in(1).toString().trimmed();
    const std::optional<QDate> day = dateParameter(ctx, 2);
    // Starting from Null makes sure that the in-out parameter never hands the caller's own value
    // back when no rate is found.
    QVariant rate = platform::values::null(QMetaType::fromType<Decimal>());
    if (currency.compare(QLatin1String("RON"), Qt::CaseInsensitive) == 0) {
        rate = QVariant::fromValue(Decimal(1));
    } else if (!currency.isEmpty() && day) {
        // With rates stored for the 1st and the 4th, a request for the 3rd gets the rate of the
        // 1st.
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

void calculValori(ProcedureContext& ctx) {
    const DocumentKind& kind = purchaseDocuments();
    const DocumentKey key = readKey(ctx, kind);
    const bool withVat = flagParameter(ctx, 5);
    const std::optional<Header> header = readHeader(ctx, kind, key, VatPercent);
    if (!header)
        return;
    const std::optional<Decimal> documentVat = vatPercentOf(header->more);
    const std::vector<Line> lines = readLines(ctx, kind, key, VatPercent);
    const std::vector<Decimal> cost = costs(*header, lines, lineValues(lines));
    std::vector<std::optional<Decimal>> lei;
    for (const Line& l : lines)
        lei.push_back(inLei(*header, l.value));
    // Needs the lei value of every line, so it has to follow the loop above.
    const std::vector<Decimal> added = addedCosts(ctx, kind, key, lines, lei);

    const QString base = QStringLiteral(
        "Valoare_Lei = ?, PretUnitar_Valuta_Cost = ?, Valoare_Adaos_Lei = ?, Valoare_Stat = ?");
    // The two statements differ by one placeholder at the end of the SET list, so a fifth value
    // may be appended only when vatSet is chosen.
    const QString vatKept = lineUpdateSql(ctx, kind, base);
    const QString vatSet = lineUpdateSql(ctx, kind, base + QStringLiteral(", Valoare_TVA = ?"));
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        QVariantList values{stored(lei[i], 2), stored(unitCost(l, cost[i]), 12), stored(added[i], 2),
                            stored(statisticalValue(header->rate, cost[i], added[i]), 2)};
        const QString* sql = &vatKept;
        // The VAT in the currency, with the document's percent where the line's is 0; a line without
        // a percent keeps its VAT.
        const std::optional<Decimal> lineVat = vatPercentOf(l.more);
        if (withVat && lineVat) {
            // With a document percent of 19, a line at 9 uses 9 and a line at 0 uses 19; on a
            // value of 200 that is 18.0000 or 38.0000. Without a document percent, the line at 0
            // keeps its VAT.
            const std::optional<Decimal> percent = lineVat->isZero() ? documentVat : lineVat;
            if (percent) {
                sql = &vatSet;
                values << stored(l.value * *percent / Decimal(100), 4);
            }
        }
        updateLine(ctx, *sql, key, l, std::move(values));
    }
}

void validareDocument(ProcedureContext& ctx) {
    const DocumentKind& kind = purchaseDocuments();
    const DocumentKey key = readKey(ctx, kind);
    // An incomplete key ends the call before its values are bound to the update.
    if (!key.complete)
        return;
    ctx.connection().execute(QStringLiteral("UPDATE Intrari_Antet SET Validat = 1") + kind.keyWhere(),
                             key.values);
}

} // namespace

void registerPurchaseProcedures(ProcedureRegistry& registry) {
    const QList<ProcedureParameter> key = keyParameters(purchaseDocuments());
    registry.registerProcedure(QStringLiteral("Return_Curs"),
                               {{{QStringLiteral("@Moneda"), ado::VarChar, ParameterDirection::In, 3},
                                 {QStringLiteral("@Data"), ado::Date, ParameterDirection::In},
                                 {QStringLiteral("@Curs"), ado::Numeric, ParameterDirection::InOut}},
                                false},
                               returnCurs);
    // The flag follows the four key parameters, which makes it number 5, the index calculValori
    // reads. QList(key) is a copy, so the key list stays unchanged for the registration below.
    registry.registerProcedure(QStringLiteral("Intrari_Calcul_Valori"),
                               {QList(key) << ProcedureParameter{QStringLiteral("@TVA_Furnizor"),
                                                                 ado::SmallInt, ParameterDirection::In},
                                true},
                               calculValori);
    registry.registerProcedure(QStringLiteral("Intrari_Validare_Document"), {key, true}, validareDocument);
    registerRedistributions(registry, purchaseDocuments(), QStringLiteral("Intrari_Redistribuie_Net"),
                            QStringLiteral("Intrari_Redistribuie_Transport"), {{}, valueOf});
}

void registerPurchaseProcedures() {
    registerPurchaseProcedures(ProcedureRegistry::program());
}

} // namespace qo::server

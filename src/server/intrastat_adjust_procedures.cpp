/*
 * Shows a month's Intrastat lines as groups with their adjustment percent, and recalculates the
 * statistical values of one group from a percent. The two halves meet in the row layout: the
 * columns groupRows returns have the order of the parameters recalculate takes, so an edited row
 * can be handed back as it stands. Both find the month through KeyWhere and monthKey and choose
 * the country column by flow. The percent is not stored; it is derived again from the sums at each
 * reading.
 */
#include "server/intrastat_adjust_procedures.h"

#include "platform/db/connection.h"
#include "platform/db/procedures.h"
#include "platform/db/recordset.h"
#include "server/procedure_values.h"

namespace qo::server {

using namespace platform::db;
using namespace procvalues;

namespace {

using Rounding = Decimal::Rounding;

// Its four placeholders are filled by monthKey, in the same order; the two must change together.
const QString KeyWhere = QStringLiteral(" WHERE TIP = ? AND Cod_Fiscal = ? AND Anul = ? AND Luna = ?");

QVariantList monthKey(const ProcedureContext& ctx) {
    QVariantList key;
    for (int i = 1; i <= 4; ++i)
        key << ctx.in(i).toString();
    return key;
}

// The partner country of a flow's lines: where arrivals come from, where dispatches go.
QString countryColumn(bool arrivals) {
    return arrivals ? QStringLiteral("Tara_Exp") : QStringLiteral("Tara_Dest");
}

FieldInfo field(const char* name, int adoType, int size, int precision = 0, int scale = 0) {
    FieldInfo f;
    f.name = QString::fromLatin1(name);
    f.adoType = adoType;
    f.definedSize = size;
    f.precision = precision;
    f.scale = scale;
    return f;
}

void groupRows(ProcedureContext& ctx, bool arrivals) {
    const QString country = countryColumn(arrivals);
    // COALESCE in the ordering puts Null groups where empty text sorts, whichever engine runs the
    // query. Null and empty text still form separate groups.
    const auto rs = ctx.connection().query(
        QStringLiteral("SELECT TIP, Cod_Fiscal, Anul, Luna, %1, Incoterms, Mod_Transp, SUM(Val_Fiscala), "
                       "SUM(Val_Stat) FROM INTRASTAT")
                .arg(country) +
            KeyWhere +
            QStringLiteral(" GROUP BY TIP, Cod_Fiscal, Anul, Luna, %1, Incoterms, Mod_Transp "
                           "ORDER BY COALESCE(%1, ''), COALESCE(Incoterms, ''), COALESCE(Mod_Transp, '')")
                .arg(country),
        monthKey(ctx));

    // Values are appended by position, so this list must follow the select list; the country is
    // called Tara for both flows.
    RecordsetBuilder rows({field("TIP", ado::VarChar, 1), field("Cod_Fiscal", ado::VarChar, 30),
                           field("Anul", ado::VarChar, 4), field("Luna", ado::VarChar, 2),
                           field("Tara", ado::VarChar, 2), field("Incoterms", ado::VarChar, 5),
                           field("Mod_Transp", ado::VarChar, 2), field("Val_Fiscala", ado::Numeric, 0, 18, 2),
                           field("Procent_Ajustare", ado::Numeric, 0, 9, 4)});
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
        for (int i = 0; i < 7; ++i)
            rows.appendValue(rs->value(i));
        const std::optional<Decimal> fiscal = numberOf(rs->value(7));
        const std::optional<Decimal> statistical = numberOf(rs->value(8));
        rows.appendValue(stored(fiscal, 2));
        // Stays 0 when a sum is Null or the fiscal sum is zero, which also avoids the division.
        // Otherwise sums of 1000 and 1050 give 5, and 300 and 310 give 3.3333.
        Decimal percent;
        if (fiscal && statistical && *fiscal != Decimal())
            percent =
                ((*statistical / *fiscal - Decimal(1)) * Decimal(100)).round(4, Rounding::HalfAwayFromZero);
        rows.appendValue(QVariant::fromValue(percent));
        rows.endRow();
    }
    ctx.setResult(rows.finish());
}

// Without a percent nothing changes. New values derive from Val_Fiscala, not from the old
// Val_Stat, so repeating a call with the same percent gives the same result.
void recalculate(ProcedureContext& ctx) {
    const std::optional<Decimal> percent = numberParameter(ctx, 9);
    if (!percent)
        return;
    const Decimal factor = Decimal(1) + *percent / Decimal(100);

    // The group: the month's lines with the row's country, terms and mode, a Null matching a Null.
    QString where = KeyWhere;
    QVariantList params = monthKey(ctx);
    // Anything other than "I" is treated as dispatches.
    const bool arrivals = ctx.in(1).toString() == QLatin1String("I");
    const QString columns[] = {countryColumn(arrivals), QStringLiteral("Incoterms"),
                               QStringLiteral("Mod_Transp")};
    for (int i = 0; i < 3; ++i) {
        const QVariant value = ctx.in(5 + i);
        // "= NULL" is never true in SQL, so a Null needs its own test. That test has no
        // placeholder, hence no value is added for it.
        if (value.isNull() || !value.isValid()) {
            where += QStringLiteral(" AND %1 IS NULL").arg(columns[i]);
        } else {
            where += QStringLiteral(" AND %1 = ?").arg(columns[i]);
            params << value.toString();
        }
    }

    Connection& c = ctx.connection();
    const auto lines = c.query(QStringLiteral("SELECT Pozitia, Val_Fiscala FROM INTRASTAT") + where +
                                   ctx.dialect().forUpdate(),
                               params);
    // Updates by month and Pozitia alone, which relies on Pozitia being unique within the month.
    const QString update =
        QStringLiteral("UPDATE INTRASTAT SET Val_Stat = ?") + KeyWhere + QStringLiteral(" AND Pozitia = ?");
    for (lines->moveFirst(); !lines->eof(); lines->moveNext()) {
        const std::optional<Decimal> fiscal = numberOf(lines->value(1));
        if (!fiscal)
            continue;
        // Rounds to whole units line by line: at 5 percent, 250 gives 262.5 and so 263. The
        // group's percent may therefore read back differently: a single line of 10 at 4 percent
        // stays 10 and shows 0.
        Decimal value = (*fiscal * factor).round(0, Rounding::HalfAwayFromZero);
        // Keeps the result at 1 or more: 0.40 at 5 percent rounds to 0 and is stored as 1.
        if (value < Decimal(1))
            value = Decimal(1);
        QVariantList p{stored(value, 2)};
        // Follows the placeholders of the update: the new value, the four key parts, then the
        // position.
        p << monthKey(ctx) << lines->value(0);
        c.execute(update, p);
    }
}

QList<ProcedureParameter> keyParameters() {
    return {{QStringLiteral("@TIP"), ado::VarChar, ParameterDirection::In, 1},
            {QStringLiteral("@Cod_Fiscal"), ado::VarChar, ParameterDirection::In, 30},
            {QStringLiteral("@Anul"), ado::VarChar, ParameterDirection::In, 4},
            {QStringLiteral("@Luna"), ado::VarChar, ParameterDirection::In, 2}};
}

} // namespace

void registerIntrastatAdjustProcedures(ProcedureRegistry& registry) {
    registry.registerProcedure(QStringLiteral("Proc_Intrastat_Grup_Recalculare_I"), {keyParameters(), false},
                               [](ProcedureContext& ctx) { groupRows(ctx, true); });
    registry.registerProcedure(QStringLiteral("Proc_Intrastat_Grup_Recalculare_O"), {keyParameters(), false},
                               [](ProcedureContext& ctx) { groupRows(ctx, false); });
    // Positions 5 to 7 select the group and 9 is the percent; recalculate reads them by number, so
    // new parameters belong at the end.
    QList<ProcedureParameter> row = keyParameters();
    row << ProcedureParameter{QStringLiteral("@Tara"), ado::VarChar, ParameterDirection::In, 2}
        << ProcedureParameter{QStringLiteral("@Incoterms"), ado::VarChar, ParameterDirection::In, 5}
        << ProcedureParameter{QStringLiteral("@Mod_Transp"), ado::VarChar, ParameterDirection::In, 2}
        << ProcedureParameter{QStringLiteral("@Val_Fiscala"), ado::Numeric, ParameterDirection::In, 0}
        << ProcedureParameter{QStringLiteral("@Procent_Ajustare"), ado::Numeric, ParameterDirection::In, 0};
    registry.registerProcedure(QStringLiteral("Intrastat_Recalaculeaza_Statistic"), {row, true}, recalculate);
}

void registerIntrastatAdjustProcedures() {
    registerIntrastatAdjustProcedures(ProcedureRegistry::program());
}

} // namespace qo::server

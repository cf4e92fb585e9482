#include "server/intrastat_procedures.h"

#include "platform/core/values.h"
#include "platform/db/connection.h"
#include "platform/db/procedures.h"
#include "platform/db/recordset.h"
#include "server/procedure_values.h"

#include <QHash>

#include <algorithm>
#include <vector>

namespace qo::server {

using namespace platform::db;
using namespace procvalues;

namespace {

using Rounding = Decimal::Rounding;

// The month named by parameters 1-4.
struct Month {
    QString fiscalCode;
    int year = 0;
    int month = 0;

    QString yearText() const { return QString::number(year); }
    QString monthText() const { return QString::number(month); }
};

int wholeParameter(const ProcedureContext& ctx, int index, int lowest, int highest, const QString& what) {
    bool ok = false;
    const int n = ctx.in(index).toString().trimmed().toInt(&ok);
    if (!ok || n < lowest || n > highest)
        ctx.fail(QStringLiteral("%1 '%2' nu este valid.").arg(what, ctx.in(index).toString()));
    return n;
}

Month monthOf(const ProcedureContext& ctx) {
    return {ctx.in(2).toString().trimmed(), wholeParameter(ctx, 3, 1, 9999, QStringLiteral("Anul")),
            wholeParameter(ctx, 4, 1, 12, QStringLiteral("Luna"))};
}

const QString MonthWhere = QStringLiteral(" WHERE TIP = ? AND Cod_Fiscal = ? AND Anul = ? AND Luna = ?");

QVariantList monthKey(const QString& flow, const Month& m) {
    return {flow, m.fiscalCode, m.yearText(), m.monthText()};
}

// A year or month that is no number names no month: no lines.
void verificaExistenta(ProcedureContext& ctx) {
    bool yearOk = false;
    bool monthOk = false;
    const int year = ctx.in(3).toString().trimmed().toInt(&yearOk);
    const int month = ctx.in(4).toString().trimmed().toInt(&monthOk);
    int found = 0;
    if (yearOk && monthOk) {
        const Month m{ctx.in(2).toString().trimmed(), year, month};
        found = ctx.connection()
                    .scalar(QStringLiteral("SELECT COUNT(*) FROM INTRASTAT") + MonthWhere,
                            monthKey(ctx.in(1).toString().trimmed(), m))
                    .toInt();
    }
    ctx.setOut(5, found > 0 ? 1 : 0);
}

// Where the documents of one flow come from: the header and line tables, how a line joins its header,
// and the header columns the declaration takes.
struct Source {
    QString flow;
    QString headers;
    QString lines;
    QString join;
    QString monthDate; // the date that places a document in a month
    QString country;   // the partner's country
    QString terms;     // delivery terms
    QString vat;       // the partner's VAT number
    QString keep;      // further conditions on the header
    bool partnerIsDestination = false;
};

const Source Arrivals{
    QStringLiteral("I"),
    QStringLiteral("Intrari_Antet"),
    QStringLiteral("Intrari_Continut"),
    QStringLiteral("l.Document_Numar = h.Document_Numar AND l.Document_Data = h.Document_Data "
                   "AND l.Document_Intern_Data = h.Document_Intern_Data "
                   "AND l.Cod_Furnizor = h.Cod_Furnizor"),
    QStringLiteral("h.Document_Intern_Data"),
    QStringLiteral("h.Tara_Expeditie"),
    QStringLiteral("h.Incoterms_COD"),
    QStringLiteral("h.VAT_No_Vanzator"),
    QString(),
    false};

const Source Dispatches{
    QStringLiteral("O"),
    QStringLiteral("Factura_Export_Antet"),
    QStringLiteral("Factura_Export_Continut"),
    QStringLiteral("l.Document_Numar = h.Document_Numar AND l.Document_Data = h.Document_Data"),
    QStringLiteral("h.Data_Livrarii"),
    QStringLiteral("h.Cod_Tara_Destinatar"),
    QStringLiteral("h.Cond_Livrare"),
    QStringLiteral("h.VAT_No_Destinatar"),
    QStringLiteral(" AND h.Anulata = 0"),
    true};

// One row per group of the month's declared document lines: the grouping columns (0-7), the sums in lei
// (8 invoiced, 9 statistical), net mass, quantity and supplementary quantity (10-12), the first of the
// lines' names in text order (13, the description of a code the tariff lacks) and the tariff's
// description of the code for the year (14). Parameters: the year twice, then
// year and month.
QString groupQuery(const Source& s) {
    const QString invoiced =
        QStringLiteral("CASE WHEN l.PretUnitar_Valuta_Cost IS NULL THEN l.Valoare_Lei "
                       "ELSE l.Cantitate * l.PretUnitar_Valuta_Cost * h.Curs_Schimb END");
    const QString groups =
        QStringLiteral("l.Cod_Vamal, l.Tara_Origine, %1, h.Tip_Tranzactie, %2, h.Mod_Transport, "
                       "l.UM_Supl, TRIM(%3)")
            .arg(s.country, s.terms, s.vat);
    return QStringLiteral("SELECT ") + groups + QStringLiteral(", SUM(") + invoiced +
           QStringLiteral("), SUM(COALESCE(l.Valoare_Stat, ") + invoiced +
           QStringLiteral(")), SUM(l.Net), SUM(l.Cantitate), SUM(l.Cantitate_Supl), MIN(l.Denumire), "
                          "(SELECT t.DESCRIERE FROM Rizor_Udirorore.HS_8 t WHERE t.HS8_COD = l.Cod_Vamal "
                          "AND t.AN_START <= ? AND (t.AN_END IS NULL OR t.AN_END >= ?) "
                          "ORDER BY t.AN_START DESC, t.HS12_COD LIMIT 1) FROM ") +
           s.headers + QStringLiteral(" h JOIN ") + s.lines + QStringLiteral(" l ON ") + s.join +
           QStringLiteral(" JOIN Rizor_Udirorore.Tip_Operatiune o ON o.Cod_OP = h.Tip_Operatiune "
                          "JOIN Rizor_Udirorore.UE_Tari u ON u.COD_TARA = ") +
           s.country + QStringLiteral(" WHERE qo_year(") + s.monthDate +
           QStringLiteral(") = ? AND qo_month(") + s.monthDate +
           QStringLiteral(") = ? AND o.Intrastat = 1 AND u.DATA_ADERARII <= h.Document_Data "
                          "AND u.COD_TARA <> 'RO'") +
           s.keep + QStringLiteral(" GROUP BY ") + groups;
}

// A text column of a group: trimmed, "" for Null.
QString textOf(const QVariant& v) {
    return platform::values::isEmptyOrNull(v) ? QString() : v.toString().trimmed();
}

// A blank text is stored as Null.
QVariant textOrNull(const QString& s) {
    return s.isEmpty() ? platform::values::null() : QVariant(s);
}

bool isLetter(QChar c) {
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

struct Line {
    // Declaration columns, in the order lines are numbered by.
    QString code, origin, partnerCountry, nature, terms, mode, unit, vatCountry, vatId;
    Decimal invoiced, statistical, net, quantity, supplementary;
    QString name, description;
    QString sortKey; // key(), kept once the line is read

    QString key() const {
        return QStringList{code, origin, partnerCountry, nature, terms, mode, unit, vatCountry, vatId}
            .join(QChar(u'\x1f'))
            .toUpper();
    }
};

// The partner's VAT number as country prefix and number: two leading letters are the prefix (Greece's
// is EL); otherwise the partner's country and the whole text; none: the code of an unknown partner.
void splitVat(Line& line, const QString& vat) {
    if (vat.isEmpty()) {
        line.vatCountry = QStringLiteral("QV");
        line.vatId = QStringLiteral("999999999999");
    } else if (vat.size() >= 2 && isLetter(vat[0]) && isLetter(vat[1])) {
        line.vatCountry = vat.left(2).toUpper();
        line.vatId = vat.mid(2).trimmed();
    } else {
        line.vatCountry = line.partnerCountry;
        line.vatId = vat;
    }
}

// A sum as the engine gives it: SQLite's REAL sums are read from their 15-significant-digit form, so
// binary noise never moves a half; none counts as 0.
Decimal sumOf(const QVariant& v) {
    return orZero(numberOf(v));
}

std::vector<Line> readLines(ProcedureContext& ctx, const Source& s, const Month& m) {
    const auto rs = ctx.connection().query(groupQuery(s), {m.year, m.year, m.year, m.month});
    std::vector<Line> lines;
    QHash<QString, size_t> byKey;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
        Line l;
        l.code = textOf(rs->value(0));
        l.origin = textOf(rs->value(1));
        l.partnerCountry = textOf(rs->value(2));
        l.nature = textOf(rs->value(3));
        l.terms = textOf(rs->value(4));
        l.mode = textOf(rs->value(5));
        l.unit = textOf(rs->value(6));
        splitVat(l, textOf(rs->value(7)));
        l.invoiced = sumOf(rs->value(8));
        l.statistical = sumOf(rs->value(9));
        l.net = sumOf(rs->value(10));
        l.quantity = sumOf(rs->value(11));
        l.supplementary = sumOf(rs->value(12));
        l.name = textOf(rs->value(13));
        l.description = textOf(rs->value(14));
        // Two VAT texts may name one partner ("EL1" and "1" for a Greek partner): one line.
        const QString key = l.key();
        if (const auto it = byKey.constFind(key); it != byKey.cend()) {
            Line& into = lines[*it];
            into.invoiced += l.invoiced;
            into.statistical += l.statistical;
            into.net += l.net;
            into.quantity += l.quantity;
            into.supplementary += l.supplementary;
            if (into.name.isEmpty() || (!l.name.isEmpty() && l.name < into.name))
                into.name = l.name;
        } else {
            byKey.insert(key, lines.size());
            l.sortKey = key;
            lines.push_back(std::move(l));
        }
    }
    std::sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.sortKey < b.sortKey; });
    return lines;
}

Decimal whole(const Decimal& d) {
    return d.round(0, Rounding::HalfAwayFromZero);
}

// The net mass declared: a mass above 0 and under 1 kg counts as 1 kg.
Decimal declaredNet(const Decimal& net) {
    if (!net.isNegative() && !net.isZero() && net < Decimal(1))
        return Decimal(1);
    return whole(net);
}

void takeOver(ProcedureContext& ctx, const Source& s) {
    const Month m = monthOf(ctx);
    Connection& c = ctx.connection();
    // Take-overs of one month and flow of one company wait for each other; other months and flows go on
    // alongside. SQLite holds the write lock already.
    if (!ctx.dialect().isSqlite())
        c.execute(
            QStringLiteral("SELECT pg_advisory_xact_lock(hashtextextended(concat_ws('/', 'qo_intrastat', "
                           "current_schema(), CAST(? AS TEXT), CAST(? AS TEXT), CAST(? AS TEXT), "
                           "CAST(? AS TEXT)), 0))"),
            monthKey(s.flow, m));
    c.execute(QStringLiteral("DELETE FROM INTRASTAT") + MonthWhere, monthKey(s.flow, m));
    const std::vector<Line> lines = readLines(ctx, s, m);
    const QString insert = QStringLiteral("INSERT INTO INTRASTAT (TIP, Cod_Fiscal, Anul, Luna, Pozitia, "
                                          "Cod_NC, Descriere, Tara_Orig, Tara_Exp, "
                                          "Tara_Dest, Val_Fiscala, Val_Stat, Net, Cantitate, Cod_UMS, "
                                          "Val_UMS, Nat_Tranz, Incoterms, Mod_Transp, "
                                          "Probleme, VAT_Tara, VAT_ID) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                          "?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?)");
    const QString romania = QStringLiteral("RO");
    int position = 0;
    for (const Line& l : lines) {
        const QString& exporter = s.partnerIsDestination ? romania : l.partnerCountry;
        const QString& destination = s.partnerIsDestination ? l.partnerCountry : romania;
        const QString description = l.description.isEmpty() ? l.name : l.description;
        c.execute(insert, {s.flow,
                           m.fiscalCode,
                           m.yearText(),
                           m.monthText(),
                           ++position,
                           textOrNull(l.code),
                           textOrNull(description),
                           textOrNull(l.origin),
                           textOrNull(exporter),
                           textOrNull(destination),
                           stored(whole(l.invoiced), 2),
                           stored(whole(l.statistical), 2),
                           stored(declaredNet(l.net), 3),
                           stored(l.quantity, 4),
                           textOrNull(l.unit),
                           l.unit.isEmpty() ? platform::values::null() : stored(whole(l.supplementary), 3),
                           textOrNull(l.nature),
                           textOrNull(l.terms),
                           textOrNull(l.mode),
                           textOrNull(l.vatCountry),
                           textOrNull(l.vatId)});
    }
}

QList<ProcedureParameter> monthParameters() {
    return {{QStringLiteral("@Tip"), ado::VarChar, ParameterDirection::In, 1},
            {QStringLiteral("@Cod_Fiscal"), ado::VarChar, ParameterDirection::In, 30},
            {QStringLiteral("@Anul"), ado::VarChar, ParameterDirection::In, 4},
            {QStringLiteral("@Luna"), ado::VarChar, ParameterDirection::In, 2}};
}

} // namespace

void registerIntrastatProcedures(ProcedureRegistry& registry) {
    registry.registerProcedure(
        QStringLiteral("Intrastat_Verifica_Existenta"),
        {monthParameters() << ProcedureParameter{QStringLiteral("@Exista"), ado::SmallInt,
                                                 ParameterDirection::Out},
         false},
        verificaExistenta);
    registry.registerProcedure(QStringLiteral("Intrastat_I"), {monthParameters(), true},
                               [](ProcedureContext& ctx) { takeOver(ctx, Arrivals); });
    registry.registerProcedure(QStringLiteral("Intrastat_O"), {monthParameters(), true},
                               [](ProcedureContext& ctx) { takeOver(ctx, Dispatches); });
}

void registerIntrastatProcedures() {
    registerIntrastatProcedures(ProcedureRegistry::program());
}

} // namespace qo::server

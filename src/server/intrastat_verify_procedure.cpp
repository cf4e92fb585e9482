/*
 * Marks the lines of one declaration month that would be refused, by way of the column Probleme.
 * intrastatVerifica loads the reference lists, then makes two passes: the stored lines through
 * declarationLineFails, and the view's rows, turned into items, through failingItemFields. Both
 * passes put the Pozitia of a failing line into one set, and the table is written only after both
 * are done. declarationLineFails itself reads no database: its values, units, lists and context
 * are handed in, so it can judge a line from any source.
 */
#include "server/intrastat_verify_procedure.h"

#include "platform/core/values.h"
#include "platform/db/connection.h"
#include "platform/db/procedures.h"
#include "platform/db/recordset.h"
#include "server/declaration_item_checks.h"
#include "server/procedure_values.h"

#include <QHash>

#include <set>

namespace qo::server {

using namespace platform::db;

namespace {

// The four placeholders take the month key in this order; a condition appended after it, such as
// the one on Pozitia, needs its parameter after those four.
const QString MonthWhere = QStringLiteral(" WHERE TIP = ? AND Cod_Fiscal = ? AND Anul = ? AND Luna = ?");

// Codes compare without regard to letter case, as the code columns do.
QString codeKey(const QVariant& value) {
    // Both sides of a list comparison go through here, so a stored " de " meets a listed "DE".
    return value.toString().trimmed().toUpper();
}

bool isBlank(const QVariant& value) {
    return platform::values::isEmptyOrNull(value) || isDeclarationBlank(value.toString());
}

// Every code of a reference list of the common database.
QSet<QString> codesOf(Connection& c, const QString& select) {
    QSet<QString> codes;
    for (auto rs = c.query(select); !rs->eof(); rs->moveNext())
        codes.insert(codeKey(rs->value(0)));
    return codes;
}

// A stored value the file cannot declare: none, 0 or negative. A positive value under 1 is declared as 1.
bool notPositive(const QVariant& value) {
    // Text that gives no number counts as not positive; 0.4 passes, 0 and -3 do not.
    const auto number = procvalues::numberOf(value);
    return !number || *number <= Decimal();
}

// Reads a view row into the file's item.
DeclarationItem itemOf(const Recordset& rs) {
    const auto text = [&](const char* column) {
        return declarationValueText(rs.value(QLatin1String(column)));
    };
    DeclarationItem item;
    item.cn8Code = text("Cod_NC");
    item.invoiceValue = text("Val_Fiscala");
    item.statisticalValue = text("Val_Stat");
    item.netMass = text("Net");
    item.natureOfTransaction = text("Nat_Tranz");
    item.deliveryTerms = text("Incoterms");
    item.modeOfTransport = text("Mod_Transp");
    item.countryOfOrigin = text("Tara_Orig");
    item.supplUnitCode = text("Cod_UMS");
    item.qtyInSupplUnits = text("Val_UMS");
    item.countryOfConsignment = text("Tara_Exp");
    item.countryOfDestination = text("Tara_Dest");
    // This is the prefix of the VAT number, which need not equal the consignment or destination
    // country: the take-over stores "EL" for the number "EL123" and "QV" for a partner without
    // one.
    item.partnerCountryCode = text("VAT_Tara");
    item.partnerVatNr = text("VAT_ID");
    return item;
}

// The declaration year's tariff, read a code at a time as the lines ask for it.
class Tariff {
public:
    Tariff(Connection& c, int year) : c_(c), year_(year) {}

    // The result refers to an entry of units_, which may move when another code is inserted, so
    // use it before the next call. The code is looked up exactly as given; the caller trims it.
    const TariffUnits& unitsOf(const QString& code) {
        auto found = units_.find(code);
        if (found != units_.end())
            return *found;
        TariffUnits units;
        auto rs = c_.query(
            QStringLiteral("SELECT UM_SUPL FROM Rizor_Udirorore.HS_8 WHERE HS8_COD = ? AND AN_START = ?"),
            {code, year_});
        // No row leaves nullopt, a code the tariff lacks, while a row with a blank unit gives a
        // set holding "". Rows with a blank unit and "abc" give {"", "ABC"}, and either then
        // matches.
        for (; !rs->eof(); rs->moveNext()) {
            if (!units)
                units.emplace();
            units->insert(isBlank(rs->value(0)) ? QString() : codeKey(rs->value(0)));
        }
        // A missing code is kept too, so later lines with the same code cause no second query.
        return *units_.insert(code, units);
    }

private:
    Connection& c_;
    int year_;
    QHash<QString, TariffUnits> units_; // by code, those looked at so far
};

DeclarationLists readLists(Connection& c) {
    DeclarationLists lists;
    lists.countries = codesOf(c, QStringLiteral("SELECT Tara_COD FROM Rizor_Udirorore.Tari"));
    lists.members = codesOf(c, QStringLiteral("SELECT COD_TARA FROM Rizor_Udirorore.UE_Tari"));
    // Each nature is listed as its two parts joined by a dot, so parts 1 and 2 match only a
    // Nat_Tranz of "1.2".
    lists.natures =
        codesOf(c, QStringLiteral("SELECT TR1_COD || '.' || TR2_COD FROM Rizor_Udirorore.Tranzactii"));
    lists.terms = codesOf(c, QStringLiteral("SELECT Incoterms_COD FROM Rizor_Udirorore.Incoterms"));
    lists.modes = codesOf(c, QStringLiteral("SELECT COD_MOD_TRANS FROM Rizor_Udirorore.MOD_TRANS"));
    return lists;
}

void intrastatVerifica(ProcedureContext& ctx) {
    Connection& c = ctx.connection();
    const QString flow = ctx.in(1).toString().trimmed();
    const QVariantList month = {flow, ctx.in(2).toString(), ctx.in(3).toString().trimmed(),
                                ctx.in(4).toString().trimmed()};
    // A year text that is no number becomes 0 here and raises nothing, while the month key keeps
    // the text as entered.
    const int year = month[2].toString().toInt();
    const bool declaresStatistical = platform::values::flag(
        c.scalar(QStringLiteral("SELECT ValoareStatistica FROM Rizor_Udirorore.Firme WHERE Cod_Fiscal = ?"),
                 {month[1]}));
    const DeclarationItemContext context{flow, year, declaresStatistical};
    const DeclarationLists lists = readLists(c);
    Tariff tariff(c, year);

    // A line failing in both passes is held once and so updated once.
    std::set<qint64> flagged;
    const auto lines = c.query(QStringLiteral("SELECT * FROM INTRASTAT") + MonthWhere, month);
    for (; !lines->eof(); lines->moveNext()) {
        const auto value = [&](const char* column) { return lines->value(QLatin1String(column)); };
        if (declarationLineFails(value, tariff.unitsOf(value("Cod_NC").toString().trimmed()), lists, context))
            flagged.insert(value("Pozitia").toLongLong());
    }

    // The items as the file gets them.
    const auto items = c.query(QStringLiteral("SELECT * FROM Intrastat_Sursa_Generare") + MonthWhere, month);
    for (; !items->eof(); items->moveNext()) {
        if (!failingItemFields(itemOf(*items), context).isEmpty())
            flagged.insert(items->value(QStringLiteral("Pozitia")).toLongLong());
    }

    // The reset comes before the marking, so a line corrected since the last run loses its mark
    // and the failing ones get theirs back.
    c.execute(QStringLiteral("UPDATE INTRASTAT SET Probleme = 0") + MonthWhere, month);
    for (const qint64 position : flagged) {
        QVariantList params = month;
        params << position;
        c.execute(QStringLiteral("UPDATE INTRASTAT SET Probleme = 1") + MonthWhere +
                      QStringLiteral(" AND Pozitia = ?"),
                  params);
    }
}

} // namespace

// Stops at the first rule broken and tells only that the line fails, not why. Blanks are tested
// first, so the later tests work on filled mandatory columns.
bool declarationLineFails(const DeclarationLineValue& value, const TariffUnits& units,
                          const DeclarationLists& lists, const DeclarationItemContext& context) {
    const auto blank = [&](const char* column) { return isBlank(value(column)); };
    const auto inList = [&](const QSet<QString>& list, const char* column) {
        return list.contains(codeKey(value(column)));
    };
    // Val_Stat must be filled even if the company does not declare the statistical value; only the
    // test of its sign further down depends on that.
    for (const char* column : {"Pozitia", "Cod_NC", "Descriere", "Tara_Orig", "Tara_Exp", "Tara_Dest",
                               "Val_Fiscala", "Val_Stat", "Net", "Nat_Tranz", "Incoterms", "Mod_Transp"})
        if (blank(column))
            return true;

    // The unit the tariff gives the code.
    const QString unit = blank("Cod_UMS") ? QString() : codeKey(value("Cod_UMS"));
    // A blank Cod_UMS becomes "", which is found only where the tariff has the code with a blank
    // unit; against {"ABC"} it fails, while "abc" passes.
    if (!units || !units->contains(unit))
        return true;

    // The lists; the partner country (arrivals the consignment, dispatches the destination) a member
    // state other than Romania.
    if (!inList(lists.countries, "Tara_Orig") || !inList(lists.countries, "Tara_Exp") ||
        !inList(lists.countries, "Tara_Dest"))
        return true;
    // Any flow other than exactly "I" is judged as dispatches.
    const bool arrivals = context.flow == QLatin1String("I");
    const QString partner = codeKey(value(arrivals ? "Tara_Exp" : "Tara_Dest"));
    if (!lists.members.contains(partner) || partner == QLatin1String("RO"))
        return true;
    if (!inList(lists.natures, "Nat_Tranz") || !inList(lists.terms, "Incoterms") ||
        !inList(lists.modes, "Mod_Transp"))
        return true;

    // The amounts the file declares.
    if (notPositive(value("Val_Fiscala")) || notPositive(value("Net")) ||
        (context.statisticalValue && notPositive(value("Val_Stat"))) ||
        (!unit.isEmpty() && notPositive(value("Val_UMS"))))
        return true;

    // Dispatches after 2014 name the partner and the origin.
    return !arrivals && context.year > 2014 && (blank("VAT_Tara") || blank("VAT_ID") || blank("Tara_Orig"));
}

void registerIntrastatVerifyProcedure(ProcedureRegistry& registry) {
    const auto text = [](const char* name, int size) {
        return ProcedureParameter{QLatin1String(name), ado::VarChar, ParameterDirection::In, size};
    };
    // The order of the parameters is what ctx.in(1) to ctx.in(4) rely on. The true is the value
    // Intrastat_I and Intrastat_O, which also write, are registered with; the reading
    // Intrastat_Verifica_Existenta has false.
    registry.registerProcedure(
        QStringLiteral("Intrastat_Verifica"),
        {{text("@Tip", 1), text("@Cod_Fiscal", 30), text("@Anul", 4), text("@Luna", 2)}, true},
        intrastatVerifica);
}

void registerIntrastatVerifyProcedure() {
    registerIntrastatVerifyProcedure(ProcedureRegistry::program());
}

} // namespace qo::server

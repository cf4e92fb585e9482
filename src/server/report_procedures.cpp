/*
 * Builds the recordsets behind the printed documents, the report catalogue and the query builder.
 * Each procedure reads its parameters, runs a query or hands a column description to documentRows,
 * and leaves one recordset in the context through setResult. Values from a separate query are
 * attached with AddedColumns and withAdded. The query builder's two procedures share
 * offeredTables, so columns are described only for a table that is also listed. A report number,
 * year or month that is no number becomes a Null that matches no row, not an error.
 */
#include "server/report_procedures.h"

#include "platform/core/values.h"
#include "platform/db/catalogue.h"
#include "platform/db/connection.h"
#include "platform/db/field_value.h"
#include "platform/db/procedures.h"
#include "platform/db/recordset.h"
#include "platform/numbers/decimal.h"
#include "server/document_procedures.h"
#include "server/procedure_values.h"
#include "server/report_rows.h"

#include <algorithm>

namespace qo::server {

using namespace platform::db;
using namespace procvalues;
using namespace documents;
using namespace reportrows;

namespace {

void facturaExport(ProcedureContext& ctx) {
    // These header sums enter Total_Valuta and Total_Cu_TVA alike, while Total_Linii takes the
    // lines' Valoare alone. One shared list keeps both totals on the same basis.
    const char* sums = "Adauga_valoare_1, Adauga_valoare_2, Adauga_valoare_3, Scade_valoare";
    // The description runs in a fixed order: header columns, line columns, extra SELECT text,
    // extra joins (both empty here), then the totals, each with its name, the line columns summed
    // and, where given, header columns.
    ctx.setResult(documentRows(
        ctx,
        {exportInvoices(),
         "Document_Numar, Document_Data, Data_Livrarii, Tip_Operatiune, Moneda, Curs_Schimb, Vanzator, "
         "VAT_No_Vanzator, Cumparator, VAT_No_Cumparator, Cod_Tara_Cumparator, Destinatar, "
         "VAT_No_Destinatar, Cod_Tara_Destinatar, Cond_Livrare, Loc_Livrare, Mod_Transport, "
         "Numar_Doc_Transport, AutoNumar, Nume_Delegat, Document_Delegat, Nr_DVE, Data_DVE, "
         "Termen_Plata_Zile, Info_Plata, Info_Comanda, Info_Transport, Info_Ambalare, Explicatii_TVA, "
         "Alte_Comentarii, Text_Standard, Nume, Functie, Scutit_TVA, Proc_TVA, Adauga_desc_1, "
         "Adauga_valoare_1, Adauga_desc_2, Adauga_valoare_2, Adauga_desc_3, Adauga_valoare_3, Scade_desc, "
         "Scade_valoare",
         "Pozitia, Cod_MA_PF, Cod_MA_PF_Partener, Comanda, Comanda_Partener, Denumire, Denumire_1, UM, "
         "Cantitate, Pret_Unitar, Valoare, TVA, Net, Cod_Vamal, Tara_Origine, UM_Supl, Cantitate_Supl",
         {},
         {},
         {{"Total_Cantitate", "Cantitate"},
          {"Total_Net", "Net"},
          {"Total_Linii", "Valoare"},
          {"Total_Valuta", "Valoare", sums},
          {"Total_TVA", "TVA"},
          {"Total_Cu_TVA", "Valoare, TVA", sums}}}));
}

void packingList(ProcedureContext& ctx) {
    const auto rows = documentRows(
        ctx,
        {exportInvoices(),
         "Document_Numar, Document_Data, Data_Livrarii, Vanzator, Cumparator, VAT_No_Cumparator, "
         "Destinatar, Cod_Tara_Destinatar, Cond_Livrare, Loc_Livrare, Mod_Transport, Numar_Doc_Transport, "
         "AutoNumar, Info_Ambalare",
         "Pozitia, Cod_MA_PF, Denumire, Denumire_1, UM, Cantitate, Net, Cod_Vamal, Tara_Origine",
         {},
         {},
         {{"Total_Cantitate", "Cantitate"}, {"Total_Net", "Net"}}});
    // The packages' totals over the whole invoice: the main packages' count, every package's weight.
    Decimal packages;
    Decimal weight;
    // The packaging table is aliased H so that the key condition made for the header can be
    // applied to it. It is queried apart because joining it to the lines would repeat each line
    // for every packaging row.
    const auto packageRows = ctx.connection().query(
        QStringLiteral(
            "SELECT H.Pachet_Principal, H.Nr_Pachete, H.Greutate_Ambalaj FROM Factura_Export_Ambalare H") +
            headerKeyWhere(exportInvoices()),
        boundKey(ctx, exportInvoices()));
    // A main row with 2 packages and weight 5.5 and another row with 10 packages and weight 1.2
    // give 2 packages and weight 6.7. A missing flag, count or weight counts as 0.
    for (packageRows->moveFirst(); !packageRows->eof(); packageRows->moveNext()) {
        if (orZero(numberOf(packageRows->value(0))) != Decimal())
            packages = packages + orZero(numberOf(packageRows->value(1)));
        weight = weight + orZero(numberOf(packageRows->value(2)));
    }
    // An invoice without packaging rows gets 0 in both columns, not Null, since the sums start at
    // 0.
    AddedColumns added;
    added.add(numberField(QStringLiteral("Total_Pachete"), 2), stored(packages, 2));
    added.add(numberField(QStringLiteral("Total_Greutate_Ambalaje"), 4), stored(weight, 4));
    ctx.setResult(withAdded(*rows, added));
}

void packingListPackages(ProcedureContext& ctx) {
    // The LEFT JOIN keeps a packaging row whose code is missing from Package, with Null
    // descriptions. Within one Pozitia the descending Pachet_Principal puts a 1 before a 0, so the
    // main package comes ahead of the others.
    const QString select =
        QStringLiteral("SELECT H.Document_Numar, H.Document_Data, H.Pozitia, H.Cod_MA_PF, H.Cod_Ambalaj, "
                       "P.Descriere_Ambalaj, P.Descriere_Ambalaj_EN, H.Pachet_Principal, H.Eticheta_Pachet, "
                       "H.Nr_Pachete, H.Lungime, H.Latime, H.Inaltime, H.Greutate_Ambalaj "
                       "FROM Factura_Export_Ambalare H "
                       "LEFT JOIN Rizor_Udirorore.Package P ON P.Cod_Ambalaj = H.Cod_Ambalaj") +
        headerKeyWhere(exportInvoices()) +
        QStringLiteral(" ORDER BY H.Pozitia, H.Pachet_Principal DESC, H.Eticheta_Pachet, H.Cod_Ambalaj");
    ctx.setResult(ctx.connection().query(select, boundKey(ctx, exportInvoices())));
}

// Shared by both purchase reports, so each identifies the document by the same columns. Columns
// that need an alias go into the extra SELECT text instead.
const char* PurchaseHeader =
    "Document_Numar, Document_Data, Document_Intern_Numar, Document_Intern_Data, Cod_Furnizor";
// A document whose supplier is missing from Furnizori still prints, with Null supplier columns; an
// inner join would drop it.
const QString SupplierJoin = QStringLiteral(" LEFT JOIN Furnizori F ON F.Cod_Partener = H.Cod_Furnizor");

// The extra SELECT text is appended after the listed columns, hence its leading comma, and may use
// H for the header and F for the joined supplier. Total_Lei passes an empty header part only to
// reach the field after it.
void intrariDocument(ProcedureContext& ctx) {
    ctx.setResult(documentRows(
        ctx, {purchaseDocuments(),
              PurchaseHeader,
              "Document_Pozitia, Cod_MA_PF, Denumire, UM, Cantitate, PretUnitar_Valuta, Valoare_Valuta, "
              "PretUnitar_Valuta_Cost, Valoare_Lei, Net, Cod_Vamal, Tara_Origine",
              QStringLiteral(", F.Nume_Partener, F.Adresa_Partener, F.Oras_Partener, F.Tara_Partener, "
                             "H.VAT_No_Vanzator, H.Tip_Document, H.Moneda, H.Curs_Schimb, H.Doc_Transport, "
                             "H.Transportator, H.Auto_Nr, H.DV_Numar, H.DV_Data, H.Observatii, H.Validat"),
              SupplierJoin,
              {{"Total_Cantitate", "Cantitate"},
               {"Total_Net", "Net"},
               {"Total_Valuta", "Valoare_Valuta"},
               {"Total_Lei", "Valoare_Lei", "", 2}}}));
}

// The join to Intrari_Redistribuire_Total compares all four key columns, since with fewer another
// document's row could match and multiply the lines. As a LEFT JOIN it keeps a document without
// stored additional cost, whose T columns are then Null. Total_Taxare sums three columns: taxes
// 10, others 5 and VAT 19 add 34.
void intrariTaxare(ProcedureContext& ctx) {
    ctx.setResult(documentRows(
        ctx,
        {purchaseDocuments(),
         PurchaseHeader,
         "Document_Pozitia, Cod_MA_PF, Denumire, Cod_Vamal, Cantitate, Valoare_Valuta, Valoare_Lei, "
         "Valoare_Adaos_Lei, Valoare_Stat, Proc_Taxe, Valoare_Taxe, Proc_Altele, Valoare_Altele",
         // The line's percent of VAT beside the header's, under its own name.
         QStringLiteral(", L.Proc_TVA AS ") + Dialect::quoted(QStringLiteral("Proc_TVA_Linie")) +
             QStringLiteral(", L.Valoare_TVA, F.Nume_Partener, H.VAT_No_Vanzator, H.Moneda, H.Curs_Schimb, "
                            "H.DV_Numar, H.DV_Data, H.Val_desc_1, H.Val_1, H.Val_desc_2, H.Val_2, "
                            "H.Val_desc_3, H.Val_3, H.Proc_TVA, H.Factura_TVA, T.Valoare_Transport, "
                            "T.Valoare_Transport_Moneda, T.Valoare_Transport_Curs"),
         SupplierJoin + QStringLiteral(" LEFT JOIN Intrari_Redistribuire_Total T ON "
                                       "T.Document_Numar = H.Document_Numar AND "
                                       "T.Document_Data = H.Document_Data AND "
                                       "T.Document_Intern_Data = H.Document_Intern_Data AND "
                                       "T.Cod_Furnizor = H.Cod_Furnizor"),
         {{"Total_Valuta", "Valoare_Valuta"},
          {"Total_Lei", "Valoare_Lei", "", 2},
          {"Total_Adaos_Lei", "Valoare_Adaos_Lei", "", 2},
          {"Total_Stat", "Valoare_Stat", "", 2},
          {"Total_Taxe", "Valoare_Taxe", "", 2},
          {"Total_Altele", "Valoare_Altele", "", 2},
          {"Total_TVA", "Valoare_TVA"},
          {"Total_Taxare", "Valoare_Taxe, Valoare_Altele, Valoare_TVA"}}}));
}

QString flowName(const QString& flow) {
    if (flow.compare(QLatin1String("I"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Introduceri");
    if (flow.compare(QLatin1String("O"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Expedieri");
    return {};
}

// The exact comparison relies on the caller having cut the text to one capital letter: "noua"
// arrives as N.
QString versionName(const QString& version) {
    if (version == QLatin1String("N"))
        return QStringLiteral("Declaratie noua");
    if (version == QLatin1String("C"))
        return QStringLiteral("Declaratie de corectie");
    return {};
}

// Returns the stored declaration lines with company, flow and version beside them. Flow, fiscal
// code, year and month choose the rows; the declaration type only fills the two version columns.
void intrastatDeclaratie(ProcedureContext& ctx) {
    const QString flow = ctx.in(1).toString().trimmed();
    const QString fiscalCode = ctx.in(2).toString().trimmed();
    bool yearOk = false;
    bool monthOk = false;
    const int year = ctx.in(3).toString().trimmed().toInt(&yearOk);
    const int month = ctx.in(4).toString().trimmed().toInt(&monthOk);
    const QString select = QStringLiteral(
        "SELECT TIP, Cod_Fiscal, Anul, Luna, Pozitia, Cod_NC, Descriere, Tara_Orig, Tara_Exp, Tara_Dest, "
        "Val_Fiscala, Val_Stat, Net, Cantitate, Cod_UMS, Val_UMS, Nat_Tranz, Incoterms, Mod_Transp, "
        "VAT_Tara, "
        "VAT_ID FROM Intrastat_Sursa_Generare WHERE TIP = ? AND Cod_Fiscal = ? AND Anul = ? AND Luna = ? "
        "ORDER BY Pozitia");
    // The month's lines carry year and month as plain number text; a year or month that is no number
    // (bound as Null) names no month.
    auto numberText = [](bool ok, int n) {
        // Going through a number drops leading zeros, so a month typed as "03" is compared as "3".
        return ok ? QVariant(QString::number(n)) : platform::values::null();
    };
    const auto rows = ctx.connection().query(
        select, {flow, fiscalCode, numberText(yearOk, year), numberText(monthOk, month)});

    // A fiscal code without a company leaves Nume_Firma Null and does not hold back the lines.
    const QVariant company = ctx.connection().scalar(
        QStringLiteral("SELECT Nume_Firma FROM Rizor_Udirorore.Firme WHERE Cod_Fiscal = ?"), {fiscalCode});
    const QString version = ctx.in(5).toString().trimmed().left(1).toUpper();
    AddedColumns added;
    added.add(textField(QStringLiteral("Nume_Firma"), 150), platform::values::isEmptyOrNull(company)
                                                                ? platform::values::null()
                                                                : QVariant(company.toString()));
    added.add(textField(QStringLiteral("Flux"), 20), flowName(flow));
    added.add(textField(QStringLiteral("Versiune"), 1), version);
    added.add(textField(QStringLiteral("Versiune_Text"), 30), versionName(version));
    ctx.setResult(withAdded(*rows, added));
}

// Returns the catalogue row of one report. Text that is no whole number is bound as a typed Null,
// and because a comparison with Null is never true, the caller gets the usual columns without a
// row.
void returnReport(ProcedureContext& ctx) {
    bool ok = false;
    const int id = ctx.in(1).toString().trimmed().toInt(&ok);
    // COALESCE is needed because || with a Null gives Null, so a missing path would also lose the
    // file name. Nothing is put between the two: "rep/" and "a.xml" give "rep/a.xml", so the
    // stored path has to end in its separator. PostgreSQL would fold the aliases to lower case if
    // they were not quoted.
    ctx.setResult(ctx.connection().query(
        QStringLiteral("SELECT R.REP_ID, R.REP_NAME, R.REP_DESC, R.Are_Definitie, "
                       "COALESCE(R.XML_PATH, '') || COALESCE(R.XML_FILE, '') AS ") +
            Dialect::quoted(QStringLiteral("XML_PATH_FILE")) +
            QStringLiteral(
                ", R.XML_FILE, R.SP_NAME, R.SP_NrPar, R.SP_NrPar_Obligatorii, R.VALID, R.Conexiune, "
                "R.Orientare, R.Format_Hartie, R.REP_TITLE, "
                "CASE WHEN EXISTS (SELECT 1 FROM REPORTS_SUB S WHERE S.REP_ID = R.REP_ID) "
                "THEN 1 ELSE 0 END AS ") +
            Dialect::quoted(QStringLiteral("Exista_SUB_Reports")) +
            QStringLiteral(" FROM Reports R WHERE R.REP_ID = ?"),
        {ok ? QVariant(id) : platform::values::null(QMetaType::fromType<int>())}));
}

// Lists a report's subreports in SUB_Ordine. The reserved Null columns hold places 6, 9 and 10,
// counted from 0, which keeps SUB_SP_NAME at 7 and SUB_Conexiune at 11. Removing one would shift
// the columns after it for a reader that goes by position.
void returnReportSub(ProcedureContext& ctx) {
    bool ok = false;
    const int id = ctx.in(1).toString().trimmed().toInt(&ok);
    auto reserved = [](const char* name) -> QString {
        return QStringLiteral(", CAST(NULL AS VARCHAR(100)) AS ") +
               Dialect::quoted(QString::fromLatin1(name));
    };
    ctx.setResult(ctx.connection().query(
        QStringLiteral("SELECT REP_ID, SUB_Ordine, SUB_REP_NAME, SUB_LOCATIE, SUB_NAME, Link_TEXT") +
            reserved("Rezervat_6") + QStringLiteral(", SUB_SP_NAME, SUB_SP_NrPar") + reserved("Rezervat_9") +
            reserved("Rezervat_10") +
            QStringLiteral(", SUB_Conexiune FROM REPORTS_SUB WHERE REP_ID = ? ORDER BY SUB_Ordine"),
        {ok ? QVariant(id) : platform::values::null(QMetaType::fromType<int>())}));
}

// The query builder's tables: the database's own tables and views in the catalogue's spelling,
// alphabetical, without the platform's version and column tables and the engine's own.
QStringList offeredTables(ProcedureContext& ctx) {
    Connection& c = ctx.connection();
    // ESCAPE makes the underscore literal; as a wildcard it would also drop a table named
    // sqliteX1. On PostgreSQL information_schema.tables includes views, and current_schema()
    // leaves out the system schemas.
    const auto found =
        c.query(ctx.dialect().isSqlite()
                    ? QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table', 'view') "
                                     "AND name NOT LIKE 'sqlite!_%' ESCAPE '!'")
                    : QStringLiteral("SELECT table_name FROM information_schema.tables "
                                     "WHERE table_schema = current_schema()"));
    QStringList names;
    for (found->moveFirst(); !found->eof(); found->moveNext()) {
        const QString name = found->value(0).toString();
        if (name.compare(QLatin1String("Versiune_Schema"), Qt::CaseInsensitive) == 0 ||
            name.compare(QLatin1String("qo_columns"), Qt::CaseInsensitive) == 0)
            continue;
        // The catalogue's spelling wins over the engine's, which on PostgreSQL is lower case for
        // names created unquoted. An empty answer falls back to the engine's name, so the table is
        // still offered.
        const QString spelled = c.catalogue().objectName(name);
        names << (spelled.isEmpty() ? name : spelled);
    }
    // Sorting here, after the spelling is settled, gives the same order on both engines whatever
    // their collation.
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

void numeTabele(ProcedureContext& ctx) {
    RecordsetBuilder out({textField(QStringLiteral("TableName"), 128)});
    for (const QString& name : offeredTables(ctx)) {
        out.appendText(name);
        out.endRow();
    }
    ctx.setResult(out.finish());
}

// The letter the query builder chooses its operators by: T text, N number, D date, B yes/no.
QString typeLetter(int adoType) {
    // Numeric types are recognised first, so the switch names just the date and yes/no types;
    // whatever is left becomes T.
    if (isNumericType(adoType))
        return QStringLiteral("N");
    switch (adoType) {
    case ado::Date:
        return QStringLiteral("D");
    case ado::Boolean:
        return QStringLiteral("B");
    default:
        return QStringLiteral("T");
    }
}

// The column's type as the schema declares it, and its largest number of characters.
QString declaredType(const FieldInfo& f) {
    // Text lengths come from definedSize, NUMERIC from precision and scale: 18 and 4 give
    // NUMERIC(18,4). An unlisted type shows as TEXT, so a new one needs its own case to appear by
    // name.
    switch (f.adoType) {
    case ado::VarChar:
        return QStringLiteral("VARCHAR(%1)").arg(f.definedSize);
    case ado::VarWChar:
        return QStringLiteral("NVARCHAR(%1)").arg(f.definedSize);
    case ado::Char:
        return QStringLiteral("CHAR(%1)").arg(f.definedSize);
    case ado::WChar:
        return QStringLiteral("NCHAR(%1)").arg(f.definedSize);
    case ado::SmallInt:
        return QStringLiteral("SMALLINT");
    case ado::Integer:
        return QStringLiteral("INTEGER");
    case ado::BigInt:
        return QStringLiteral("BIGINT");
    case ado::TinyInt:
        return QStringLiteral("TINYINT");
    case ado::Single:
        return QStringLiteral("REAL");
    case ado::Double:
        return QStringLiteral("FLOAT");
    case ado::Currency:
        return QStringLiteral("MONEY");
    case ado::Numeric:
    case ado::DecimalType:
        return QStringLiteral("NUMERIC(%1,%2)").arg(f.precision).arg(f.scale);
    case ado::Date:
        return QStringLiteral("DATE");
    case ado::Boolean:
        return QStringLiteral("FLAG");
    case ado::LongVarBinary:
        return QStringLiteral("BLOB");
    default:
        return QStringLiteral("TEXT");
    }
}

// Numbers answer with their precision, which counts digits without sign or decimal point:
// NUMERIC(18,4) gives 18. Types without a limit get the largest signed 32-bit value, which still
// fits the Integer column Marime.
int largestSize(const FieldInfo& f) {
    switch (f.adoType) {
    case ado::VarChar:
    case ado::VarWChar:
    case ado::Char:
    case ado::WChar:
        return f.definedSize;
    case ado::Date:
        return 10;
    case ado::Boolean:
        return 1;
    default:
        return typeLetter(f.adoType) == QLatin1String("N") ? f.precision : 2147483647;
    }
}

// Describes one table's columns, a row for each. Rows are filled by position, so the nine append
// calls must keep the order of the nine fields given to the builder. An empty name, or one that
// offeredTables does not list, gives the headings without rows.
void numeFieldTabel(ProcedureContext& ctx) {
    FieldInfo shown;
    shown.name = QStringLiteral("Afiseaza");
    shown.adoType = ado::Boolean;
    shown.definedSize = 2;
    FieldInfo size;
    size.name = QStringLiteral("Marime");
    size.adoType = ado::Integer;
    size.definedSize = 4;
    size.precision = 10;
    RecordsetBuilder out(
        {textField(QStringLiteral("FieldName"), 128), textField(QStringLiteral("DataType"), 1),
         textField(QStringLiteral("TableName"), 128), textField(QStringLiteral("Tip_Coloana"), 30),
         textField(QStringLiteral("Semn"), 200), textField(QStringLiteral("DescSemn"), 50),
         textField(QStringLiteral("Valoare"), 255), shown, size});
    const QString wanted = ctx.in(1).toString().trimmed();
    QString table;
    // Matching against the list ignores case and takes over the listed spelling, which then fills
    // TableName. It also means that the tables left out there, such as qo_columns, cannot be
    // described here.
    if (!wanted.isEmpty())
        for (const QString& name : offeredTables(ctx))
            if (name.compare(wanted, Qt::CaseInsensitive) == 0)
                table = name;
    if (!table.isEmpty()) {
        for (const FieldInfo& f : ctx.connection().catalogue().columns(table)) {
            out.appendText(f.name);
            out.appendText(typeLetter(f.adoType));
            out.appendText(table);
            out.appendText(declaredType(f));
            // Semn, DescSemn and Valoare start blank and Afiseaza starts at 1, whatever the column
            // is.
            out.appendText(QString());
            out.appendText(QString());
            out.appendText(QString());
            out.appendInt(1);
            out.appendInt(largestSize(f));
            out.endRow();
        }
    }
    ctx.setResult(out.finish());
}

// The two key parameters of an invoice and the third one the choosers pass empty.
QList<ProcedureParameter> invoiceParameters() {
    return keyParameters(exportInvoices())
           << ProcedureParameter{QStringLiteral("@Gol"), ado::VarChar, ParameterDirection::In, 50};
}

} // namespace

// Binds the names to the functions. The order of each parameter list sets the numbers used with
// ctx.in, counted from 1, so inserting a parameter in the middle would make a function read the
// wrong one.
void registerReportProcedures(ProcedureRegistry& registry) {
    const QList<ProcedureParameter> reportNumber{
        {QStringLiteral("@REP_ID"), ado::Integer, ParameterDirection::In}};
    registry.registerProcedure(QStringLiteral("Return_Report"), {reportNumber, false}, returnReport);
    registry.registerProcedure(QStringLiteral("Return_Report_SUB"), {reportNumber, false}, returnReportSub);

    registry.registerProcedure(QStringLiteral("Rap_Factura_Export"), {invoiceParameters(), false},
                               facturaExport);
    registry.registerProcedure(QStringLiteral("Rap_Packing_List"), {invoiceParameters(), false}, packingList);
    registry.registerProcedure(QStringLiteral("Rap_Packing_List_Ambalaje"), {invoiceParameters(), false},
                               packingListPackages);
    const QList<ProcedureParameter> purchaseKey = keyParameters(purchaseDocuments());
    registry.registerProcedure(QStringLiteral("Rap_Intrari_Document"), {purchaseKey, false}, intrariDocument);
    registry.registerProcedure(QStringLiteral("Rap_Intrari_Taxare"), {purchaseKey, false}, intrariTaxare);
    registry.registerProcedure(QStringLiteral("Return_Nume_Tabele"), {{}, false}, numeTabele);
    registry.registerProcedure(
        QStringLiteral("Return_Nume_Field_Tabel"),
        {{{QStringLiteral("@TableName"), ado::VarChar, ParameterDirection::In, 128}}, false}, numeFieldTabel);
    // Year and month are declared as text, which leaves it to intrastatDeclaratie to decide
    // whether they are numbers.
    registry.registerProcedure(
        QStringLiteral("Rap_Intrastat_Declaratie"),
        {{{QStringLiteral("@TIP"), ado::VarChar, ParameterDirection::In, 1},
          {QStringLiteral("@Cod_Fiscal"), ado::VarChar, ParameterDirection::In, 30},
          {QStringLiteral("@Anul"), ado::VarChar, ParameterDirection::In, 4},
          {QStringLiteral("@Luna"), ado::VarChar, ParameterDirection::In, 2},
          {QStringLiteral("@Tip_Declaratie"), ado::VarChar, ParameterDirection::In, 1}},
         false},
        intrastatDeclaratie);
}

void registerReportProcedures() {
    registerReportProcedures(ProcedureRegistry::program());
}

} // namespace qo::server

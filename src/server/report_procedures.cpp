#include "server/report_procedures.h"

#include "platform/core/values.h"
#include "platform/db/connection.h"
#include "platform/db/procedures.h"
#include "platform/db/recordset.h"
#include "platform/numbers/decimal.h"
#include "server/document_procedures.h"
#include "server/procedure_values.h"

namespace qo::server {

using namespace platform::db;
using namespace procvalues;
using namespace documents;

namespace {

// A column added after the selected ones: its name and scale (a number) or size (a text).
FieldInfo numberField(const QString& name, int scale) {
    FieldInfo f;
    f.name = name;
    f.adoType = ado::Numeric;
    f.precision = 18;
    f.scale = scale;
    return f;
}

FieldInfo textField(const QString& name, int size) {
    FieldInfo f;
    f.name = name;
    f.adoType = ado::VarChar;
    f.definedSize = size;
    return f;
}

// Columns of the same value on every row.
struct Added {
    QList<FieldInfo> fields;
    QVariantList values;

    void add(const FieldInfo& field, const QVariant& value) {
        fields << field;
        values << value;
    }
};

// The rows with the added columns after their own.
std::shared_ptr<Recordset> withAdded(const Recordset& rows, const Added& added) {
    RecordsetBuilder out(rows.fields() + added.fields);
    const qsizetype count = rows.recordCount();
    out.reserve(count);
    for (qsizetype r = 0; r < count; ++r) {
        const Row row = rows.rowAt(r);
        for (int i = 0; i < row.fieldCount(); ++i)
            out.appendValue(row.value(i));
        for (const QVariant& v : added.values)
            out.appendValue(v);
        out.endRow();
    }
    return out.finish();
}

// A document's total: the line columns added up over its rows, then the header columns once (they are
// repeated on every row). A missing value counts as 0.
struct Total {
    const char* name;
    QStringList lineColumns;
    QStringList headerColumns = {};
    int scale = 4;
};

Decimal totalOf(const Recordset& rows, const Total& total) {
    Decimal sum;
    const qsizetype count = rows.recordCount();
    for (qsizetype r = 0; r < count; ++r)
        for (const QString& column : total.lineColumns)
            sum = sum + orZero(numberOf(rows.rowAt(r).value(column)));
    if (count > 0)
        for (const QString& column : total.headerColumns)
            sum = sum + orZero(numberOf(rows.rowAt(0).value(column)));
    return sum;
}

std::shared_ptr<Recordset> withTotals(const Recordset& rows, const QList<Total>& totals) {
    Added added;
    for (const Total& t : totals)
        added.add(numberField(QString::fromLatin1(t.name), t.scale), stored(totalOf(rows, t), t.scale));
    return withAdded(rows, added);
}

// "<prefix>.<column>, ..." of the names given.
QString qualified(const char* prefix, const QStringList& columns) {
    QStringList out;
    for (const QString& c : columns)
        out << QLatin1String(prefix) + QLatin1Char('.') + c;
    return out.join(QStringLiteral(", "));
}

// " WHERE H.<key 1> = ? AND ..." over the kind's key.
QString headerKeyWhere(const DocumentKind& kind) {
    QStringList parts;
    for (const KeyColumn& k : kind.key)
        parts << QStringLiteral("H.") + k.name + QStringLiteral(" = ?");
    return QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
}

// " ON L.<key 1> = H.<key 1> AND ..." joining a document's lines to its header.
QString linesJoin(const DocumentKind& kind) {
    QStringList parts;
    for (const KeyColumn& k : kind.key)
        parts << QStringLiteral("L.") + k.name + QStringLiteral(" = H.") + k.name;
    return QStringLiteral(" ON ") + parts.join(QStringLiteral(" AND "));
}

// What a single-document report reads: the header's columns, its lines' columns (a further expression
// may follow them) and further joins after the lines.
struct DocumentReport {
    const DocumentKind& kind;
    QStringList headerColumns;
    QStringList lineColumns;
    QString moreColumns;
    QString moreJoins;
    QList<Total> totals;
};

// The key's values to bind: a date not given as Null, which matches no document.
QVariantList boundKey(const DocumentKey& key) {
    QVariantList values = key.values;
    for (QVariant& v : values)
        if (!v.isValid())
            v = platform::values::null(QMetaType::fromType<QDate>());
    return values;
}

// The document's lines in position order with its header repeated on each, and the totals; a document
// without lines gives one row, an unknown document none.
std::shared_ptr<Recordset> documentRows(ProcedureContext& ctx, const DocumentReport& report) {
    const DocumentKind& kind = report.kind;
    const QString select = QStringLiteral("SELECT ") + qualified("H", report.headerColumns) +
                           QStringLiteral(", ") + qualified("L", report.lineColumns) + report.moreColumns +
                           QStringLiteral(" FROM ") + kind.headerTable + QStringLiteral(" H LEFT JOIN ") +
                           kind.linesTable + QStringLiteral(" L") + linesJoin(kind) + report.moreJoins +
                           headerKeyWhere(kind) + QStringLiteral(" ORDER BY L.") + kind.positionColumn;
    const auto rows = ctx.connection().query(select, boundKey(readKey(ctx, kind)));
    return withTotals(*rows, report.totals);
}

const QStringList InvoiceHeader{QStringLiteral("Document_Numar"),
                                QStringLiteral("Document_Data"),
                                QStringLiteral("Data_Livrarii"),
                                QStringLiteral("Tip_Operatiune"),
                                QStringLiteral("Moneda"),
                                QStringLiteral("Curs_Schimb"),
                                QStringLiteral("Vanzator"),
                                QStringLiteral("VAT_No_Vanzator"),
                                QStringLiteral("Cumparator"),
                                QStringLiteral("VAT_No_Cumparator"),
                                QStringLiteral("Cod_Tara_Cumparator"),
                                QStringLiteral("Destinatar"),
                                QStringLiteral("VAT_No_Destinatar"),
                                QStringLiteral("Cod_Tara_Destinatar"),
                                QStringLiteral("Cond_Livrare"),
                                QStringLiteral("Loc_Livrare"),
                                QStringLiteral("Mod_Transport"),
                                QStringLiteral("Numar_Doc_Transport"),
                                QStringLiteral("AutoNumar"),
                                QStringLiteral("Nume_Delegat"),
                                QStringLiteral("Document_Delegat"),
                                QStringLiteral("Nr_DVE"),
                                QStringLiteral("Data_DVE"),
                                QStringLiteral("Termen_Plata_Zile"),
                                QStringLiteral("Info_Plata"),
                                QStringLiteral("Info_Comanda"),
                                QStringLiteral("Info_Transport"),
                                QStringLiteral("Info_Ambalare"),
                                QStringLiteral("Explicatii_TVA"),
                                QStringLiteral("Alte_Comentarii"),
                                QStringLiteral("Text_Standard"),
                                QStringLiteral("Nume"),
                                QStringLiteral("Functie"),
                                QStringLiteral("Scutit_TVA"),
                                QStringLiteral("Proc_TVA"),
                                QStringLiteral("Adauga_desc_1"),
                                QStringLiteral("Adauga_valoare_1"),
                                QStringLiteral("Adauga_desc_2"),
                                QStringLiteral("Adauga_valoare_2"),
                                QStringLiteral("Adauga_desc_3"),
                                QStringLiteral("Adauga_valoare_3"),
                                QStringLiteral("Scade_desc"),
                                QStringLiteral("Scade_valoare")};

const QStringList InvoiceLines{QStringLiteral("Pozitia"),
                               QStringLiteral("Cod_MA_PF"),
                               QStringLiteral("Cod_MA_PF_Partener"),
                               QStringLiteral("Comanda"),
                               QStringLiteral("Comanda_Partener"),
                               QStringLiteral("Denumire"),
                               QStringLiteral("Denumire_1"),
                               QStringLiteral("UM"),
                               QStringLiteral("Cantitate"),
                               QStringLiteral("Pret_Unitar"),
                               QStringLiteral("Valoare"),
                               QStringLiteral("TVA"),
                               QStringLiteral("Net"),
                               QStringLiteral("Cod_Vamal"),
                               QStringLiteral("Tara_Origine"),
                               QStringLiteral("UM_Supl"),
                               QStringLiteral("Cantitate_Supl")};

const QStringList InvoiceSums{QStringLiteral("Adauga_valoare_1"), QStringLiteral("Adauga_valoare_2"),
                              QStringLiteral("Adauga_valoare_3"), QStringLiteral("Scade_valoare")};

void facturaExport(ProcedureContext& ctx) {
    const QString value = QStringLiteral("Valoare");
    const QString vat = QStringLiteral("TVA");
    ctx.setResult(documentRows(ctx, {exportInvoices(),
                                     InvoiceHeader,
                                     InvoiceLines,
                                     {},
                                     {},
                                     {{"Total_Cantitate", {QStringLiteral("Cantitate")}},
                                      {"Total_Net", {QStringLiteral("Net")}},
                                      {"Total_Linii", {value}},
                                      {"Total_Valuta", {value}, InvoiceSums},
                                      {"Total_TVA", {vat}},
                                      {"Total_Cu_TVA", {value, vat}, InvoiceSums}}}));
}

void packingList(ProcedureContext& ctx) {
    const DocumentReport report{
        exportInvoices(),
        {QStringLiteral("Document_Numar"), QStringLiteral("Document_Data"), QStringLiteral("Data_Livrarii"),
         QStringLiteral("Vanzator"), QStringLiteral("Cumparator"), QStringLiteral("VAT_No_Cumparator"),
         QStringLiteral("Destinatar"), QStringLiteral("Cod_Tara_Destinatar"), QStringLiteral("Cond_Livrare"),
         QStringLiteral("Loc_Livrare"), QStringLiteral("Mod_Transport"),
         QStringLiteral("Numar_Doc_Transport"), QStringLiteral("AutoNumar"), QStringLiteral("Info_Ambalare")},
        {QStringLiteral("Pozitia"), QStringLiteral("Cod_MA_PF"), QStringLiteral("Denumire"),
         QStringLiteral("Denumire_1"), QStringLiteral("UM"), QStringLiteral("Cantitate"),
         QStringLiteral("Net"), QStringLiteral("Cod_Vamal"), QStringLiteral("Tara_Origine")},
        {},
        {},
        {{"Total_Cantitate", {QStringLiteral("Cantitate")}}, {"Total_Net", {QStringLiteral("Net")}}}};
    const auto rows = documentRows(ctx, report);
    // The packages' totals over the whole invoice.
    Decimal packages;
    Decimal weight;
    const auto sums = ctx.connection().query(
        QStringLiteral("SELECT Pachet_Principal, Nr_Pachete, Greutate_Ambalaj FROM Factura_Export_Ambalare") +
            exportInvoices().keyWhere(),
        boundKey(readKey(ctx, exportInvoices())));
    for (sums->moveFirst(); !sums->eof(); sums->moveNext()) {
        if (orZero(numberOf(sums->value(0))) != Decimal())
            packages = packages + orZero(numberOf(sums->value(1)));
        weight = weight + orZero(numberOf(sums->value(2)));
    }
    Added added;
    added.add(numberField(QStringLiteral("Total_Pachete"), 2), stored(packages, 2));
    added.add(numberField(QStringLiteral("Total_Greutate_Ambalaje"), 4), stored(weight, 4));
    ctx.setResult(withAdded(*rows, added));
}

void packingListPackages(ProcedureContext& ctx) {
    const DocumentKind& kind = exportInvoices();
    const QString select =
        QStringLiteral("SELECT H.Document_Numar, H.Document_Data, H.Pozitia, H.Cod_MA_PF, H.Cod_Ambalaj, "
                       "P.Descriere_Ambalaj, P.Descriere_Ambalaj_EN, H.Pachet_Principal, H.Eticheta_Pachet, "
                       "H.Nr_Pachete, H.Lungime, H.Latime, H.Inaltime, H.Greutate_Ambalaj "
                       "FROM Factura_Export_Ambalare H "
                       "LEFT JOIN Rizor_Udirorore.Package P ON P.Cod_Ambalaj = H.Cod_Ambalaj") +
        headerKeyWhere(kind) +
        QStringLiteral(" ORDER BY H.Pozitia, H.Pachet_Principal DESC, H.Eticheta_Pachet, H.Cod_Ambalaj");
    ctx.setResult(ctx.connection().query(select, boundKey(readKey(ctx, kind))));
}

const QString SupplierJoin = QStringLiteral(" LEFT JOIN Furnizori F ON F.Cod_Partener = H.Cod_Furnizor");

void intrariDocument(ProcedureContext& ctx) {
    ctx.setResult(documentRows(
        ctx, {purchaseDocuments(),
              {QStringLiteral("Document_Numar"), QStringLiteral("Document_Data"),
               QStringLiteral("Document_Intern_Numar"), QStringLiteral("Document_Intern_Data"),
               QStringLiteral("Cod_Furnizor")},
              {QStringLiteral("Document_Pozitia"), QStringLiteral("Cod_MA_PF"), QStringLiteral("Denumire"),
               QStringLiteral("UM"), QStringLiteral("Cantitate"), QStringLiteral("PretUnitar_Valuta"),
               QStringLiteral("Valoare_Valuta"), QStringLiteral("PretUnitar_Valuta_Cost"),
               QStringLiteral("Valoare_Lei"), QStringLiteral("Net"), QStringLiteral("Cod_Vamal"),
               QStringLiteral("Tara_Origine")},
              QStringLiteral(", F.Nume_Partener, F.Adresa_Partener, F.Oras_Partener, F.Tara_Partener, "
                             "H.VAT_No_Vanzator, H.Tip_Document, H.Moneda, H.Curs_Schimb, H.Doc_Transport, "
                             "H.Transportator, H.Auto_Nr, H.DV_Numar, H.DV_Data, H.Observatii, H.Validat"),
              SupplierJoin,
              {{"Total_Cantitate", {QStringLiteral("Cantitate")}},
               {"Total_Net", {QStringLiteral("Net")}},
               {"Total_Valuta", {QStringLiteral("Valoare_Valuta")}},
               {"Total_Lei", {QStringLiteral("Valoare_Lei")}, {}, 2}}}));
}

void intrariTaxare(ProcedureContext& ctx) {
    ctx.setResult(documentRows(
        ctx,
        {purchaseDocuments(),
         {QStringLiteral("Document_Numar"), QStringLiteral("Document_Data"),
          QStringLiteral("Document_Intern_Numar"), QStringLiteral("Document_Intern_Data"),
          QStringLiteral("Cod_Furnizor")},
         {QStringLiteral("Document_Pozitia"), QStringLiteral("Cod_MA_PF"), QStringLiteral("Denumire"),
          QStringLiteral("Cod_Vamal"), QStringLiteral("Cantitate"), QStringLiteral("Valoare_Valuta"),
          QStringLiteral("Valoare_Lei"), QStringLiteral("Valoare_Adaos_Lei"), QStringLiteral("Valoare_Stat"),
          QStringLiteral("Proc_Taxe"), QStringLiteral("Valoare_Taxe"), QStringLiteral("Proc_Altele"),
          QStringLiteral("Valoare_Altele")},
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
         {{"Total_Valuta", {QStringLiteral("Valoare_Valuta")}},
          {"Total_Lei", {QStringLiteral("Valoare_Lei")}, {}, 2},
          {"Total_Adaos_Lei", {QStringLiteral("Valoare_Adaos_Lei")}, {}, 2},
          {"Total_Stat", {QStringLiteral("Valoare_Stat")}, {}, 2},
          {"Total_Taxe", {QStringLiteral("Valoare_Taxe")}, {}, 2},
          {"Total_Altele", {QStringLiteral("Valoare_Altele")}, {}, 2},
          {"Total_TVA", {QStringLiteral("Valoare_TVA")}},
          {"Total_Taxare",
           {QStringLiteral("Valoare_Taxe"), QStringLiteral("Valoare_Altele"),
            QStringLiteral("Valoare_TVA")}}}}));
}

QString flowName(const QString& flow) {
    if (flow.compare(QLatin1String("I"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Introduceri");
    if (flow.compare(QLatin1String("O"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Expedieri");
    return {};
}

QString versionName(const QString& version) {
    if (version == QLatin1String("N"))
        return QStringLiteral("Declaratie noua");
    if (version == QLatin1String("C"))
        return QStringLiteral("Declaratie de corectie");
    return {};
}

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
        return ok ? QVariant(QString::number(n)) : platform::values::null();
    };
    const auto rows = ctx.connection().query(
        select, {flow, fiscalCode, numberText(yearOk, year), numberText(monthOk, month)});

    const QVariant company = ctx.connection().scalar(
        QStringLiteral("SELECT Nume_Firma FROM Rizor_Udirorore.Firme WHERE Cod_Fiscal = ?"), {fiscalCode});
    const QString version = ctx.in(5).toString().trimmed().left(1).toUpper();
    Added added;
    added.add(textField(QStringLiteral("Nume_Firma"), 150), platform::values::isEmptyOrNull(company)
                                                                ? platform::values::null()
                                                                : QVariant(company.toString()));
    added.add(textField(QStringLiteral("Flux"), 20), flowName(flow));
    added.add(textField(QStringLiteral("Versiune"), 1), version);
    added.add(textField(QStringLiteral("Versiune_Text"), 30), versionName(version));
    ctx.setResult(withAdded(*rows, added));
}

void returnReport(ProcedureContext& ctx) {
    bool ok = false;
    const int id = ctx.in(1).toString().trimmed().toInt(&ok);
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

// The two key parameters of an invoice and the third one the choosers pass empty.
QList<ProcedureParameter> invoiceParameters() {
    return keyParameters(exportInvoices())
           << ProcedureParameter{QStringLiteral("@Gol"), ado::VarChar, ParameterDirection::In, 50};
}

} // namespace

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

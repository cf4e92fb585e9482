/*
 * Copies purchase documents, deliveries and export invoices from another database of the same
 * server into the company tables, then fills in what the copied rows lack. Table and column names
 * come from a TakeOver description, so one pair of copy routines builds the SQL for the three
 * kinds of source. The calls build on one another: headers go first, since lines join to headers
 * already present here, and the operation kind, values and supplementary units are completed
 * afterwards. The link between those steps is the mark 'PRELUAT' in Preluat, which the line copy
 * sets and the later steps select by. A lock flag on the header keeps closed documents out of the
 * line copy and the completions.
 */
#include "server/import_procedures.h"

#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/procedures.h"
#include "platform/db/recordset.h"
#include "server/procedure_values.h"
#include "server/server.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace qo::server {

using namespace platform::db;

namespace {

// The refusal both for a malformed server name and for a name that resolves to a server other than
// the company's own.
const QString Unreachable = QStringLiteral("Serverul sursa nu este accesibil");

// What one kind of take-over copies: the source tables, the tables here and the columns moved across
// under the same names. The names are the program's own constants.
struct TakeOver {
    QString sourceHeader;
    QString sourceLines;
    QString header;
    QString lines;
    // Compared column by column between source and target, so these columns must identify one
    // document on both sides.
    QStringList key;          // the header's key
    QString lineNumber;       // the line's position, which completes the key of a line
    QStringList headerCopied; // beyond the key
    QStringList lineCopied;   // beyond the key and the position
    // Tested as "= 0" in SQL, so a header whose flag is Null counts as closed too.
    QString locked;           // the header's flag that closes a document to writes
};

// setareUeIntrari selects these four columns in the same order and passes them on by position; a
// change here must be matched there.
const QStringList PurchaseKey{QStringLiteral("Document_Numar"), QStringLiteral("Document_Data"),
                              QStringLiteral("Document_Intern_Data"), QStringLiteral("Cod_Furnizor")};
const QStringList InvoiceKey{QStringLiteral("Document_Numar"), QStringLiteral("Document_Data")};

// Source and target tables bear the same names; the prefix from reachSource tells them apart in
// the SQL. The braces fill TakeOver by position, so the order here must follow the order of its
// fields.
TakeOver purchases() {
    return {QStringLiteral("Intrari_Antet"),
            QStringLiteral("Intrari_Continut"),
            QStringLiteral("Intrari_Antet"),
            QStringLiteral("Intrari_Continut"),
            PurchaseKey,
            QStringLiteral("Document_Pozitia"),
            {QStringLiteral("Tip_Tranzactie"), QStringLiteral("Incoterms_COD"),
             QStringLiteral("Mod_Transport"), QStringLiteral("VAT_No_Vanzator"),
             QStringLiteral("Tara_Furnizor"), QStringLiteral("Tara_Expeditie"), QStringLiteral("Moneda"),
             QStringLiteral("Curs_Schimb"), QStringLiteral("Factura_TVA"), QStringLiteral("Proc_TVA")},
            {QStringLiteral("Cod_MA_PF"), QStringLiteral("Denumire"), QStringLiteral("UM"),
             QStringLiteral("Cantitate"), QStringLiteral("Valoare_Valuta"), QStringLiteral("Tara_Origine"),
             QStringLiteral("Net"), QStringLiteral("Cod_Vamal")},
            QStringLiteral("Validat")};
}

// The source tables vary while the target stays the export invoice tables, so deliveries and
// invoices share one key space: a number and date already taken from one source is skipped when
// the other offers it.
TakeOver invoices(const QString& header, const QString& lines) {
    return {header,
            lines,
            QStringLiteral("Factura_Export_Antet"),
            QStringLiteral("Factura_Export_Continut"),
            InvoiceKey,
            QStringLiteral("Pozitia"),
            {QStringLiteral("Data_Livrarii"), QStringLiteral("Tip_Tranzactie"), QStringLiteral("Moneda"),
             QStringLiteral("Mod_Calcul"), QStringLiteral("Curs_Schimb"), QStringLiteral("Cod_Cumparator"),
             QStringLiteral("Cumparator"), QStringLiteral("VAT_No_Cumparator"),
             QStringLiteral("Cod_Tara_Cumparator"), QStringLiteral("Cod_Tara_Destinatar"),
             QStringLiteral("Mod_Transport"), QStringLiteral("Cond_Livrare"), QStringLiteral("Scutit_TVA"),
             QStringLiteral("Proc_TVA")},
            {QStringLiteral("Cod_MA_PF"), QStringLiteral("Denumire"), QStringLiteral("UM"),
             QStringLiteral("Cantitate"), QStringLiteral("Pret_Unitar"), QStringLiteral("Valoare"),
             QStringLiteral("Tara_Origine"), QStringLiteral("Cod_Vamal"), QStringLiteral("Net")},
            QStringLiteral("Inchisa")};
}

// Builds a select list, for example Net and UM with alias s give "s.Net, s.UM". The copies feed it
// the same list they use for the INSERT columns, which keeps the two sides aligned by position.
QString prefixed(const QStringList& columns, const QString& alias) {
    QStringList out;
    for (const QString& c : columns)
        out << alias + QLatin1Char('.') + c;
    return out.join(QStringLiteral(", "));
}

// Builds a key comparison, for example InvoiceKey with d and s gives "d.Document_Numar =
// s.Document_Numar AND d.Document_Data = s.Document_Data". It is plain SQL equality, so a Null in
// a key column matches nothing, not even another Null.
QString joined(const QStringList& columns, const QString& left, const QString& right) {
    QStringList out;
    for (const QString& c : columns)
        out << left + QLatin1Char('.') + c + QStringLiteral(" = ") + right + QLatin1Char('.') + c;
    return out.join(QStringLiteral(" AND "));
}

// The period of parameters `first` and `first + 1`; a bound missing or no date refuses the call.
std::pair<QDate, QDate> period(const ProcedureContext& ctx, int first) {
    const std::optional<QDate> from = procvalues::dateParameter(ctx, first);
    const std::optional<QDate> to = procvalues::dateParameter(ctx, first + 1);
    if (!from || !to)
        ctx.fail(QStringLiteral("Perioada nu este completata."));
    // Dereferencing here relies on fail() not returning. The order of the bounds is not checked: a
    // start after the end makes the BETWEEN conditions select no rows.
    return {*from, *to};
}

// Expects addresses that are already resolved. SQLite servers are told apart by folder, with "."
// and doubled separators cleaned away first; for the other backend the host, port, socket and
// database must agree, and letter case is ignored in host and database.
bool sameServer(const ServerAddress& a, const ServerAddress& b) {
    if (a.backend != b.backend)
        return false;
    if (a.backend == Backend::Sqlite)
        return QDir::cleanPath(a.folder) == QDir::cleanPath(b.folder);
    return a.host.compare(b.host, Qt::CaseInsensitive) == 0 && a.port == b.port && a.socket == b.socket &&
           a.database.compare(b.database, Qt::CaseInsensitive) == 0;
}

// A server name as the user may give one: a short text without control characters.
bool isValidServerName(const QString& name) {
    // An empty name passes this check and is left to resolveServerName.
    if (name.size() > 255)
        return false;
    for (const QChar ch : name)
        if (ch.category() == QChar::Other_Control || ch == QChar(0))
            return false;
    return true;
}

// Reaches the source database named by parameters 3 and 4 from the company connection and gives the
// prefix that names its tables in SQL: the alias of the attached file (SQLite, detached once the call's
// transaction has ended) or the schema (PostgreSQL). Both names are checked before anything resolves
// them.
QString reachSource(ProcedureContext& ctx) {
    const QString serverName = ctx.in(3).toString().trimmed();
    const QString database = ctx.in(4).toString();
    if (!isValidServerName(serverName))
        ctx.fail(Unreachable);
    // The database name is checked as typed, without trimming, because it goes on to form a file
    // name or a schema name.
    if (!isValidDatabaseName(database))
        ctx.fail(QStringLiteral("Numele bazei de date sursa nu este valid."));
    Connection& company = ctx.connection();
    const ServerAddress source = resolveServerName(serverName);
    const ServerAddress here = resolveServerName(company.descriptor().server);
    // The comparison is made on resolved addresses, so two spellings of the company's own server
    // are accepted as the same one. Whatever follows can then work through the company connection
    // alone.
    if (!sameServer(source, here))
        ctx.fail(Unreachable);
    if (company.dialect().isSqlite()) {
        // The file is looked up through the company's own server and must lie directly in that
        // server's folder; a result in a subfolder or elsewhere is refused as not existing.
        const QString file = Server(ConnectionDescriptor::osAccount(company.descriptor().server, QString()))
                                 .dataFileOf(database);
        if (file.isEmpty() || QFileInfo(file).absolutePath() != QFileInfo(here.folder).absoluteFilePath())
            ctx.fail(QStringLiteral("Baza de date sursa '%1' nu exista.").arg(database));
        // Percent-encoding keeps characters of the file name from being read as URI syntax: "a?b"
        // becomes "a%3Fb" and cannot start the query part. Slashes stay as they are, and mode=ro
        // opens the source for reading alone.
        const QString uri = QStringLiteral("file:") +
                            QString::fromLatin1(QUrl::toPercentEncoding(file, "/")) +
                            QStringLiteral("?mode=ro");
        company.execute(QStringLiteral("ATTACH DATABASE ? AS ") + QLatin1String(brend::SourceAlias), {uri});
        // SQLite cannot detach a database that the running transaction is still reading, hence the
        // wait. The alias is fixed, so until this has run another ATTACH under it on the same
        // connection would fail. The lambda holds its own copy of the connection object because
        // the local reference is gone by then.
        company.whenIdle([company]() mutable {
            company.execute(QStringLiteral("DETACH DATABASE ") + QLatin1String(brend::SourceAlias));
        });
        return QLatin1String(brend::SourceAlias) + QLatin1Char('.');
    }
    // The schema name becomes part of the SQL text, where a bound parameter cannot stand, so it
    // passes through plainName first. Lower case matches the way PostgreSQL folds unquoted names.
    const QString schema = Dialect::plainName(database.toLower(), ctx.name());
    if (company.rawRows(QStringLiteral("SELECT 1 FROM pg_namespace WHERE nspname = ?"), {schema}).isEmpty())
        ctx.fail(QStringLiteral("Baza de date sursa '%1' nu exista.").arg(database));
    return schema + QLatin1Char('.');
}

// Documents of the period whose key is not here yet.
void copyDocuments(ProcedureContext& ctx, const TakeOver& t) {
    // The period is read before the source is reached, so a call with a bad date is refused before
    // a file gets attached.
    const auto [from, to] = period(ctx, 5);
    const QString source = reachSource(ctx);
    const QStringList columns = t.key + t.headerCopied;
    // One INSERT ... SELECT does the whole copy. Both period bounds are included, and headers
    // already here are left untouched, so repeating the call adds just what is new in the source.
    ctx.connection().execute(QStringLiteral("INSERT INTO ") + t.header + QStringLiteral(" (") +
                                 columns.join(QStringLiteral(", ")) + QStringLiteral(") SELECT ") +
                                 prefixed(columns, QStringLiteral("s")) + QStringLiteral(" FROM ") + source +
                                 t.sourceHeader +
                                 QStringLiteral(" s WHERE s.Document_Data BETWEEN ? AND ? AND NOT EXISTS "
                                                "(SELECT 1 FROM ") +
                                 t.header + QStringLiteral(" d WHERE ") +
                                 joined(t.key, QStringLiteral("d"), QStringLiteral("s")) + QLatin1Char(')'),
                             {from, to});
}

// Lines not here yet of the period's documents present here and open to writes.
void copyLines(ProcedureContext& ctx, const TakeOver& t) {
    // The period is applied to the headers here, not to the source, so copyDocuments has to run
    // first for the lines of new documents to arrive.
    const auto [from, to] = period(ctx, 5);
    const QString source = reachSource(ctx);
    // The key is copied before the position is appended, since << would otherwise change the list
    // it works on. Existence is judged per line: a document holding positions 1 and 2 still
    // receives position 3 from the source.
    const QStringList lineKey = QStringList(t.key) << t.lineNumber;
    const QStringList columns = lineKey + t.lineCopied;
    // The trailing Preluat column pairs with the literal 'PRELUAT' at the end of the select list;
    // both must stay last together. Lines entered here by other means lack this mark unless
    // something else sets it, and the completion steps pass over unmarked lines.
    ctx.connection().execute(
        QStringLiteral("INSERT INTO ") + t.lines + QStringLiteral(" (") + columns.join(QStringLiteral(", ")) +
            QStringLiteral(", Preluat) SELECT ") + prefixed(columns, QStringLiteral("s")) +
            QStringLiteral(", 'PRELUAT' FROM ") + source + t.sourceLines + QStringLiteral(" s JOIN ") +
            t.header + QStringLiteral(" h ON ") + joined(t.key, QStringLiteral("h"), QStringLiteral("s")) +
            QStringLiteral(" WHERE h.Document_Data BETWEEN ? AND ? AND h.") + t.locked +
            QStringLiteral(" = 0 AND NOT EXISTS (SELECT 1 FROM ") + t.lines + QStringLiteral(" d WHERE ") +
            joined(lineKey, QStringLiteral("d"), QStringLiteral("s")) + QLatin1Char(')'),
        {from, to});
}

// The rows of a query with the values typed by their columns (numbers as decimals on either engine).
QList<QVariantList> rowsOf(Connection& c, const QString& sql, const QVariantList& params) {
    // Reads the result to its end before returning, so callers can run commands that change the
    // same tables while they go through the rows.
    QList<QVariantList> out;
    const auto rs = c.query(sql, params);
    for (rs->moveFirst(); !rs->eof(); rs->moveNext()) {
        QVariantList row;
        for (int i = 0; i < rs->fieldCount(); ++i)
            row << rs->value(i);
        out << row;
    }
    return out;
}

// The operation kind of the period's documents without one, from the partner's country: a member
// state but Romania 'UE', Romania the first 'RO...' kind.
void setOperationKind(Connection& c, const QString& header, const QString& country, const QDate& from,
                      const QDate& to, const QString& locked) {
    // Both conditions go into the two updates below: a kind already set is kept, and closed
    // documents are not touched.
    const QString open = QStringLiteral(" AND ") + locked + QStringLiteral(" = 0");
    const QString blank = QStringLiteral(" AND (Tip_Operatiune IS NULL OR Tip_Operatiune = '')");
    // Romania is excluded by name so that an 'RO' row in UE_Tari cannot give domestic documents
    // the kind 'UE'. A document with a Null country, or one outside that list, keeps its blank
    // kind.
    c.execute(QStringLiteral("UPDATE ") + header +
                  QStringLiteral(" SET Tip_Operatiune = 'UE' WHERE Document_Data BETWEEN ? AND ?") + blank +
                  open + QStringLiteral(" AND ") + country + QStringLiteral(" <> 'RO' AND ") + country +
                  QStringLiteral(" IN (SELECT COD_TARA FROM UE_Tari)"),
              {from, to});
    // MIN takes the lowest code in sort order, so of 'RO1' and 'RO2' it gives 'RO1'. Without such
    // a code the result is Null and Romanian documents stay without a kind.
    const QVariant ro =
        c.scalar(QStringLiteral("SELECT MIN(Cod_OP) FROM Tip_Operatiune WHERE Cod_OP LIKE 'RO%'"));
    if (ro.isNull())
        return;
    c.execute(QStringLiteral("UPDATE ") + header +
                  QStringLiteral(" SET Tip_Operatiune = ? WHERE Document_Data "
                                 "BETWEEN ? AND ?") +
                  blank + open + QStringLiteral(" AND ") + country + QStringLiteral(" = 'RO'"),
              {ro, from, to});
}

// Works in two steps: blank operation kinds first, then Intrari_Calcul_Valori once per open
// document that has a taken-over line without a statistical value.
void setareUeIntrari(ProcedureContext& ctx) {
    const auto [from, to] = period(ctx, 1);
    Connection& c = ctx.connection();
    setOperationKind(c, QStringLiteral("Intrari_Antet"), QStringLiteral("Tara_Furnizor"), from, to,
                     QStringLiteral("Validat"));
    // DISTINCT matters because the join yields a row per matching line; without it a document with
    // 50 such lines would be calculated 50 times.
    const auto docs = rowsOf(
        c,
        QStringLiteral("SELECT DISTINCT a.Document_Numar, a.Document_Data, a.Document_Intern_Data, "
                       "a.Cod_Furnizor, a.Factura_TVA FROM Intrari_Antet a JOIN Intrari_Continut l ON ") +
            joined(PurchaseKey, QStringLiteral("l"), QStringLiteral("a")) +
            QStringLiteral(" WHERE a.Document_Data BETWEEN ? AND ? AND a.Validat = 0 AND l.Preluat = "
                           "'PRELUAT' AND l.Valoare_Stat IS NULL"),
        {from, to});
    for (const QVariantList& d : docs) {
        // The empty first element holds index 0, so the key starts at index 1 as parameters are
        // numbered. A Null Factura_TVA is passed as 0.
        QVariantList values{QVariant(), d.value(0), d.value(1),
                            d.value(2), d.value(3), d.value(4).isNull() ? 0 : d.value(4).toInt()};
        c.procedures().call(c, QStringLiteral("Intrari_Calcul_Valori"), values);
    }
}

// The sales counterpart of setareUeIntrari, based on the buyer's country and on
// Iesiri_Calcul_Valori, which must be registered with the connection's procedures as well.
void setareUeIesiri(ProcedureContext& ctx) {
    const auto [from, to] = period(ctx, 1);
    Connection& c = ctx.connection();
    setOperationKind(c, QStringLiteral("Factura_Export_Antet"), QStringLiteral("Cod_Tara_Cumparator"), from,
                     to, QStringLiteral("Inchisa"));
    const auto docs =
        rowsOf(c,
               QStringLiteral("SELECT DISTINCT a.Document_Numar, a.Document_Data, a.Mod_Calcul, a.Proc_TVA, "
                              "a.Scutit_TVA FROM Factura_Export_Antet a JOIN Factura_Export_Continut l ON ") +
                   joined(InvoiceKey, QStringLiteral("l"), QStringLiteral("a")) +
                   QStringLiteral(" WHERE a.Document_Data BETWEEN ? AND ? AND a.Inchisa = 0 AND l.Preluat = "
                                  "'PRELUAT' AND l.Valoare_Stat IS NULL"),
               {from, to});
    for (const QVariantList& d : docs) {
        // Positions 1 to 5 are number, date, mode, VAT percent and exempt flag. A Null Mod_Calcul
        // arrives as empty text, which the procedure takes as "1", and a Null flag as 0. With
        // Proc_TVA 19 and neither of the two set, a line worth 200 gets 200 as its base and 38 as
        // VAT.
        QVariantList values{QVariant(), d.value(0),
                            d.value(1), d.value(2).toString(),
                            d.value(3), d.value(4).isNull() ? 0 : d.value(4).toInt()};
        c.procedures().call(c, QStringLiteral("Iesiri_Calcul_Valori"), values);
    }
}

// Both bounds are required on this path, while completeTakenOverUnits itself also accepts open
// ones.
void hsSupl(ProcedureContext& ctx, bool purchases) {
    const auto [from, to] = period(ctx, 1);
    completeTakenOverUnits(ctx.connection(), purchases, from, to);
}

ProcedureParameter text(const QString& name, int size = 255) {
    return {name, ado::VarChar, ParameterDirection::In, size};
}

// The copies read parameters by position: 3 and 4 name the source and 5 and 6 the period, so the
// order of this list is part of the contract.
QList<ProcedureParameter> copyParameters() {
    return {text(QStringLiteral("@Server_Curent")),    text(QStringLiteral("@Baza_Curenta"), 128),
            text(QStringLiteral("@Server_Sursa")),     text(QStringLiteral("@Baza_Sursa"), 128),
            text(QStringLiteral("@Data_Inceput"), 30), text(QStringLiteral("@Data_Sfarsit"), 30),
            text(QStringLiteral("@Rezervat"), 30)};
}

QList<ProcedureParameter> periodParameters() {
    return {text(QStringLiteral("@Data_Inceput"), 30), text(QStringLiteral("@Data_Sfarsit"), 30)};
}

} // namespace

// Works in two updates that cannot meet on one line: the first takes lines with both a customs
// code and a year, the second those lacking either. The return value therefore counts no line
// twice, but it includes lines for which no unit was found; these stay blank and are picked up
// again by the next call.
qint64 completeTakenOverUnits(Connection& company, bool purchases, const std::optional<QDate>& from,
                              const std::optional<QDate>& to) {
    const QString header =
        purchases ? QStringLiteral("Intrari_Antet") : QStringLiteral("Factura_Export_Antet");
    const QString lines =
        purchases ? QStringLiteral("Intrari_Continut") : QStringLiteral("Factura_Export_Continut");
    // The tariff year comes from a different date than the period filter, which uses
    // Document_Data. An invoice dated 30 December 2023 and delivered on 3 January 2024 is found by
    // its December date but looked up in the tariff of 2024.
    const QString yearOf =
        purchases ? QStringLiteral("a.Document_Intern_Data") : QStringLiteral("a.Data_Livrarii");
    const QString locked = purchases ? QStringLiteral("a.Validat") : QStringLiteral("a.Inchisa");
    // This text is used in both updates, and twice within the first, so its placeholders and
    // params must grow together.
    QString where = QStringLiteral("c.Preluat = 'PRELUAT' AND (c.UM_Supl IS NULL OR c.UM_Supl = '') AND ") +
                    locked + QStringLiteral(" = 0");
    QVariantList params;
    if (from) {
        where += QStringLiteral(" AND a.Document_Data >= ?");
        params << *from;
    }
    if (to) {
        where += QStringLiteral(" AND a.Document_Data <= ?");
        params << *to;
    }
    const QString year = QStringLiteral("qo_year(") + yearOf + QLatin1Char(')');
    const QString keyJoin =
        joined(purchases ? PurchaseKey : InvoiceKey, QStringLiteral("a"), QStringLiteral("c"));
    const QString target = QStringLiteral("UPDATE ") + lines + QStringLiteral(" AS c SET ");
    // The tariff is looked up once per customs code and year among the lines, not once per line: a
    // document repeats a few codes over thousands of lines. A line without a code or a year has no
    // unit.
    const QString codes = QStringLiteral("WITH p AS MATERIALIZED (SELECT DISTINCT c.Cod_Vamal AS code, ") +
                          year + QStringLiteral(" AS year FROM ") + lines + QStringLiteral(" c JOIN ") +
                          header + QStringLiteral(" a ON ") + keyJoin + QStringLiteral(" WHERE ") + where +
                          QStringLiteral(" AND c.Cod_Vamal IS NOT NULL AND ") + year +
                          QStringLiteral(" IS NOT NULL), units AS MATERIALIZED (SELECT p.code, p.year, "
                                         "(SELECT MAX(h.UM_SUPL) FROM HS_8 h WHERE h.HS8_COD = p.code AND "
                                         "h.AN_START = p.year AND h.UM_SUPL <> '') AS unit FROM p) ");
    // Ties the updated line c to its header a; in UPDATE ... FROM the join condition has to stand
    // in the WHERE clause.
    const QString lineOfHeader = QStringLiteral(" WHERE ") + keyJoin + QStringLiteral(" AND ") + where;
    // The parameters are given twice because the condition occurs in the WITH part and again in
    // the UPDATE; with both bounds set that makes four values. Since units holds one row per code
    // and year, a line meets a single row. With a unit found, a line of quantity 500 gets
    // Cantitate_Supl 500, but an existing 480 is kept; without a unit the quantity is cleared.
    const qint64 found = company.execute(
        codes + target +
            QStringLiteral("HS_UM_Supl = CASE WHEN u.unit IS NULL THEN 0 ELSE 1 END, UM_Supl = u.unit, "
                           "Cantitate_Supl = CASE WHEN u.unit IS NULL THEN NULL ELSE "
                           "COALESCE(c.Cantitate_Supl, c.Cantitate) END FROM ") +
            header + QStringLiteral(" a, units u") + lineOfHeader +
            QStringLiteral(" AND u.code = c.Cod_Vamal AND u.year = ") + year,
        params + params);
    // Null codes and years were left out of units and would match nothing there, so these lines
    // are set to "no unit" here. The condition appears once, hence a single set of parameters.
    const qint64 none = company.execute(
        target + QStringLiteral("HS_UM_Supl = 0, UM_Supl = NULL, Cantitate_Supl = NULL FROM ") + header +
            QStringLiteral(" a") + lineOfHeader + QStringLiteral(" AND (c.Cod_Vamal IS NULL OR ") + year +
            QStringLiteral(" IS NULL)"),
        params);
    return found + none;
}

void registerImportProcedures(ProcedureRegistry& registry) {
    // One row of the registration table: the procedure's name, the tables it works on, and whether
    // it copies lines (true) or headers (false).
    struct Copy {
        const char* name;
        TakeOver kind;
        bool lines;
    };
    const TakeOver deliveries = invoices(QStringLiteral("Iesiri_Antet"), QStringLiteral("Iesiri_Continut"));
    const TakeOver exportInvoices =
        invoices(QStringLiteral("Factura_Export_Antet"), QStringLiteral("Factura_Export_Continut"));
    const Copy copies[] = {
        {brend::IntrariPreluare, purchases(), false}, {brend::IntrariPreluareContinut, purchases(), true},
        {brend::IesiriPreluare, deliveries, false},   {brend::IesiriPreluareContinut, deliveries, true},
        {brend::FactPreluare, exportInvoices, false}, {brend::FactPreluareContinut, exportInvoices, true}};
    // Kind and lines are captured by value because the table is local and gone by the time a
    // procedure is called.
    for (const Copy& c : copies)
        registry.registerProcedure(QLatin1String(c.name), {copyParameters(), true},
                                   [kind = c.kind, lines = c.lines](ProcedureContext& ctx) {
                                       if (lines)
                                           copyLines(ctx, kind);
                                       else
                                           copyDocuments(ctx, kind);
                                   });
    registry.registerProcedure(QLatin1String(brend::IntrariSetareUe), {periodParameters(), true},
                               setareUeIntrari);
    registry.registerProcedure(QLatin1String(brend::IesiriSetareUe), {periodParameters(), true},
                               setareUeIesiri);
    registry.registerProcedure(QLatin1String(brend::HsSuplPreluateIn), {periodParameters(), true},
                               [](ProcedureContext& ctx) { hsSupl(ctx, true); });
    // Takes a third parameter after the period, so the list is extended here; hsSupl reads the
    // first two positions.
    registry.registerProcedure(QLatin1String(brend::HsSuplPreluateOut),
                               {QList(periodParameters()) << text(QStringLiteral("@Cod_Fiscal"), 30), true},
                               [](ProcedureContext& ctx) { hsSupl(ctx, false); });
}

void registerImportProcedures() {
    registerImportProcedures(ProcedureRegistry::program());
}

} // namespace qo::server

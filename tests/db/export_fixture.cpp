#include "export_fixture.h"

#include "platform/core/values.h"
#include "server/export_procedures.h"
#include "server/report_procedures.h"

namespace qo::test {

// Registers the export and report procedures for the tests and writes and reads their sample rows
// over the company connection. Lines and the column reader are tied to invoice E1, so addInvoice
// with its default number comes before addLine, which repeats that header's number and date as its
// key.
void ExportFixture::registerProcedures(platform::db::ProcedureRegistry& procedures) {
    server::registerExportProcedures(procedures);
    server::registerReportProcedures(procedures);
}

void ExportFixture::addInvoice(const char* rate, const QString& mode, const QString& number) {
    // A null rate pointer becomes a database NULL and never reaches dec.
    company.execute(QStringLiteral("INSERT INTO Factura_Export_Antet (Document_Numar, Document_Data, "
                                   "Data_Livrarii, Moneda, Curs_Schimb, Mod_Calcul, Proc_TVA) "
                                   "VALUES (?, ?, ?, 'EUR', ?, ?, 19)"),
                    {number, InvoiceDate, InvoiceDate, rate ? dec(rate) : platform::values::null(), mode});
}

void ExportFixture::addLine(int position, const char* quantity, const char* value, const char* materials,
                            const char* net) {
    company.execute(
        QStringLiteral("INSERT INTO Factura_Export_Continut (Document_Numar, Document_Data, "
                       "Pozitia, Cantitate, Valoare, Valoare_2, Net) VALUES ('E1', ?, ?, ?, ?, ?, ?)"),
        {InvoiceDate, position, dec(quantity), dec(value), dec(materials), dec(net)});
}

QStringList ExportFixture::column(const char* name) {
    // An identifier cannot be a bound parameter, so the column name is spliced into the text and
    // has to be a plain column name.
    return values(
        QStringLiteral("SELECT %1 FROM Factura_Export_Continut WHERE Document_Numar = 'E1' ORDER BY Pozitia")
            .arg(QLatin1String(name)));
}

int ExportFixture::count(const char* table) {
    return company.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)).toInt();
}

} // namespace qo::test

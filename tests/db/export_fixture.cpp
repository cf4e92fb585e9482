#include "export_fixture.h"

#include "platform/core/values.h"
#include "platform/db/command.h"
#include "platform/db/recordset.h"
#include "platform/numbers/decimal.h"
#include "server/export_procedures.h"
#include "server/report_procedures.h"

namespace qo::test {

using namespace platform::db;

void ExportFixture::SetUp() {
    DbFixture::SetUp();
    createDatabases();
    company = open(QLatin1String(Company));
    company.setProcedures(registry);
    server::registerExportProcedures(*registry);
    server::registerReportProcedures(*registry);
}

void ExportFixture::addInvoice(const char* rate, const QString& mode, const QString& number) {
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

QVariantList ExportFixture::call(const QString& name, const QVariantList& inputs) {
    Command cmd(company, name, CommandKind::StoredProcedure);
    cmd.refreshParameters();
    for (int i = 0; i < inputs.size(); ++i)
        cmd.setValue(i + 1, inputs[i]);
    cmd.execute();
    QVariantList out;
    for (int i = 1; i < cmd.parameterCount(); ++i)
        out << cmd.value(i);
    return out;
}

QStringList ExportFixture::column(const char* name) {
    auto rs = company.query(
        QStringLiteral("SELECT %1 FROM Factura_Export_Continut WHERE Document_Numar = 'E1' ORDER BY Pozitia")
            .arg(QLatin1String(name)));
    QStringList out;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext())
        out << text(rs->value(0));
    return out;
}

int ExportFixture::count(const char* table) {
    return company.scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)).toInt();
}

QString ExportFixture::text(const QVariant& value) {
    if (platform::values::isEmptyOrNull(value))
        return QStringLiteral("Null");
    const auto d = Decimal::fromVariant(value);
    return d ? d->normalized().toString() : value.toString();
}

QVariant ExportFixture::dec(const char* text) {
    return QVariant::fromValue(*Decimal::fromString(QString::fromLatin1(text)));
}

} // namespace qo::test

#include "purchase_fixture.h"

#include "platform/core/values.h"
#include "platform/db/command.h"
#include "platform/db/recordset.h"
#include "platform/numbers/decimal.h"
#include "server/purchase_procedures.h"
#include "server/report_procedures.h"

namespace qo::test {

using namespace platform::db;

void PurchaseFixture::SetUp() {
    DbFixture::SetUp();
    createDatabases();
    company = open(QLatin1String(Company));
    company.setProcedures(registry);
    server::registerPurchaseProcedures(*registry);
    server::registerReportProcedures(*registry);
    company.execute(
        QStringLiteral("INSERT INTO Furnizori (Cod_Partener, Nume_Partener) VALUES ('S1', 'Furnizor Unu')"));
}

void PurchaseFixture::addDocument(const char* rate, const char* sums, int validated, const QString& number) {
    company.execute(
        QStringLiteral("INSERT INTO Intrari_Antet (Document_Numar, Document_Data, Document_Intern_Data, "
                       "Cod_Furnizor, Moneda, Curs_Schimb, Val_1, Proc_TVA, Validat) "
                       "VALUES (?, ?, ?, 'S1', 'EUR', ?, ?, 19, ?)"),
        {number, DocDate, ReceptionDate, rate ? dec(rate) : platform::values::null(), dec(sums), validated});
}

void PurchaseFixture::addLine(int position, const char* quantity, const char* value,
                              const QVariant& vatPercent, const char* net) {
    company.execute(QStringLiteral("INSERT INTO Intrari_Continut (Document_Numar, Document_Data, "
                                   "Document_Intern_Data, Cod_Furnizor, Document_Pozitia, Cantitate, "
                                   "Valoare_Valuta, Proc_TVA, Net) VALUES ('F1', ?, ?, 'S1', ?, ?, ?, ?, ?)"),
                    {DocDate, ReceptionDate, position, dec(quantity), dec(value),
                     vatPercent.isValid() ? vatPercent : platform::values::null(), dec(net)});
}

QVariantList PurchaseFixture::call(const QString& name, const QVariantList& inputs) {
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

QVariantList PurchaseFixture::keyAnd(const QVariantList& more) const {
    return QVariantList{QStringLiteral("F1"), DocDate, ReceptionDate, QStringLiteral("S1")} + more;
}

QStringList PurchaseFixture::column(const char* name) {
    auto rs = company.query(QStringLiteral("SELECT %1 FROM Intrari_Continut WHERE Document_Numar = 'F1' "
                                           "ORDER BY Document_Pozitia")
                                .arg(QLatin1String(name)));
    QStringList out;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext())
        out << text(rs->value(0));
    return out;
}

QString PurchaseFixture::text(const QVariant& value) {
    if (platform::values::isEmptyOrNull(value))
        return QStringLiteral("Null");
    const auto d = Decimal::fromVariant(value);
    return d ? d->normalized().toString() : value.toString();
}

QVariant PurchaseFixture::dec(const char* text) {
    return QVariant::fromValue(*Decimal::fromString(QString::fromLatin1(text)));
}

} // namespace qo::test

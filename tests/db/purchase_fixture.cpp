/*
 * Sets up a company database with one supplier and writes purchase documents straight into the
 * tables, without going through the procedures under test. A test adds a header, then its lines,
 * calls procedures with the key built here and reads the lines back one column at a time. The
 * helpers share the supplier S1, the two dates and the number F1, so a change to one of these must
 * be made in all of them.
 */
#include "purchase_fixture.h"

#include "platform/core/values.h"
#include "server/purchase_procedures.h"
#include "server/report_procedures.h"

namespace qo::test {

void PurchaseFixture::SetUp() {
    // Must run first, because the insert below needs the company connection.
    CompanyFixture::SetUp();
    company.execute(
        QStringLiteral("INSERT INTO Furnizori (Cod_Partener, Nume_Partener) VALUES ('S1', 'Furnizor Unu')"));
}

void PurchaseFixture::registerProcedures(platform::db::ProcedureRegistry& procedures) {
    server::registerPurchaseProcedures(procedures);
    server::registerReportProcedures(procedures);
}

// The sums go into Val_1 alone. A null rate pointer is stored as Null, which is distinct from a
// rate of "0".
void PurchaseFixture::addDocument(const char* rate, const char* sums, int validated, const QString& number) {
    company.execute(
        QStringLiteral("INSERT INTO Intrari_Antet (Document_Numar, Document_Data, Document_Intern_Data, "
                       "Cod_Furnizor, Moneda, Curs_Schimb, Val_1, Proc_TVA, Validat) "
                       "VALUES (?, ?, ?, 'S1', 'EUR', ?, ?, 19, ?)"),
        {number, DocDate, ReceptionDate, rate ? dec(rate) : platform::values::null(), dec(sums), validated});
}

// An invalid percent is stored as Null and a percent of 0 as 0; Intrari_Calcul_Valori treats the
// two differently.
void PurchaseFixture::addLine(int position, const char* quantity, const char* value,
                              const QVariant& vatPercent, const char* net) {
    company.execute(QStringLiteral("INSERT INTO Intrari_Continut (Document_Numar, Document_Data, "
                                   "Document_Intern_Data, Cod_Furnizor, Document_Pozitia, Cantitate, "
                                   "Valoare_Valuta, Proc_TVA, Net) VALUES ('F1', ?, ?, 'S1', ?, ?, ?, ?, ?)"),
                    {DocDate, ReceptionDate, position, dec(quantity), dec(value),
                     vatPercent.isValid() ? vatPercent : platform::values::null(), dec(net)});
}

QVariantList PurchaseFixture::keyAnd(const QVariantList& more) const {
    return QVariantList{QStringLiteral("F1"), DocDate, ReceptionDate, QStringLiteral("S1")} + more;
}

QStringList PurchaseFixture::column(const char* name) {
    return values(QStringLiteral("SELECT %1 FROM Intrari_Continut WHERE Document_Numar = 'F1' "
                                 "ORDER BY Document_Pozitia")
                      .arg(QLatin1String(name)));
}

} // namespace qo::test

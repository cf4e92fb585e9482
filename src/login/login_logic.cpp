/*
 * Supplies the login with the user name, screen sizes and connection descriptors, and carries a
 * company's record from the Firme table into the shared state. The short list query feeds
 * copyListedCompany; the query by fiscal code feeds copyCompanyRow, which calls the former and
 * then adds its own fields. Columns are read by name, so each query must select what its copy
 * function asks for. The copy functions do not move the recordset: the caller places it on a row
 * first.
 */
#include "login/login_logic.h"

#include "core/shared_state.h"
#include "core/value_tests.h"
#include "platform/core/services.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/system/system_facts.h"

#include <exception>

namespace qo::login {

using platform::db::ConnectionDescriptor;
using platform::db::Recordset;

namespace {

// Clamps before narrowing, so 40000 twips become 32767 and do not wrap round to -25536.
qint16 capped(int twips) {
    return qint16(qBound(-32768, twips, 32767));
}

QString textOr(const Recordset& rs, const char* column, const char* fallback) {
    return core::Value_Or_Default(rs.value(QLatin1String(column)), QString::fromLatin1(fallback)).toString();
}

// Reduces the column to 0 or 1. "2.5", "-1" and " 1 " give 1; "0", a missing value and text that
// is not a number give 0.
int statisticalValue(const Recordset& rs) {
    const QVariant v = core::Value_Or_Default(rs.value(QStringLiteral("ValoareStatistica")), 0);
    if (v.typeId() == QMetaType::Bool) // a flag set through the row, before it is read back
        return v.toBool() ? 1 : 0;
    bool ok = false;
    const double number = v.toString().trimmed().toDouble(&ok);
    return ok && number != 0.0 ? 1 : 0;
}

} // namespace

QString Get_User_Name() {
    try {
        const auto& facts = platform::services().system;
        return facts ? facts->userName() : QString();
    } catch (const std::exception&) {
        return QStringLiteral("N/A");
    }
}

ScreenMetrics screenMetrics(const QRect& workAreaTwips) {
    ScreenMetrics m;
    m.workHeight = capped(workAreaTwips.height());
    m.workWidth = capped(workAreaTwips.width());
    // A height of 9300 gives 300 extra, while exactly 9200 gives none. The extra width can be
    // negative: a width of 11000 gives -1000.
    if (m.workHeight > 9200) {
        m.extraHeight = capped(m.workHeight - 9000);
        m.extraWidth = capped(m.workWidth - 12000);
    }
    return m;
}

ConnectionDescriptor loginDescriptor(const QString& server, const QString& database, bool osAccount,
                                     const QString& user, const QString& password, int timeoutSeconds) {
    ConnectionDescriptor d = osAccount ? ConnectionDescriptor::osAccount(server, database)
                                       : ConnectionDescriptor::login(server, database, user, password);
    // Set for both kinds of account; with the operating-system account the user and password are
    // ignored.
    d.timeoutSeconds = timeoutSeconds;
    return d;
}

// A row whose Cod_Fiscal is NULL is left out too, since in SQL a comparison with NULL is not true.
std::shared_ptr<Recordset> readCompanyList(platform::db::Connection& common) {
    return common.query(QStringLiteral(
        "SELECT Nume_firma, Cod_Fiscal, DataBaseName, Adresa_Firma, Oras_Firma, CodPostal_Firma, Tara_Firma, "
        "Tel_Firma, Fax_Firma, Reg_No_Firma, ValoareStatistica FROM Firme WHERE Cod_Fiscal <> '0' "
        "ORDER BY Nume_firma"));
}

// Unlike the list, this does not exclude the code '0'. An unknown code gives a recordset without
// rows.
std::shared_ptr<Recordset> readCompanyRow(platform::db::Connection& common, const QString& fiscalCode) {
    return common.query(
        QStringLiteral(
            "SELECT Nume_firma, Cod_Fiscal, DataBaseName, Adresa_Firma, Oras_Firma, CodPostal_Firma, "
            "Judet_Firma, Tara_Firma, Tel_Firma, Fax_Firma, Reg_No_Firma, Bank_Firma, Accont_No_Firma, "
            "Persoana_Intrastat, Email_Firma, Functie_1, ValoareStatistica FROM Firme "
            "WHERE Cod_Fiscal = ?"),
        {fiscalCode});
}

void copyListedCompany(const Recordset& list, core::SharedState& s) {
    // The one text field here without a placeholder: a null code becomes an empty string.
    s.Company_Fiscal_Code = list.value(QStringLiteral("Cod_Fiscal")).toString();
    s.Company_Name = textOr(list, "Nume_firma", "x");
    s.Company_Address = textOr(list, "Adresa_Firma", "x");
    s.Company_Town = textOr(list, "Oras_Firma", "x");
    s.Company_Postcode = textOr(list, "CodPostal_Firma", "x");
    s.Company_Country = textOr(list, "Tara_Firma", "x");
    s.Company_Phone = textOr(list, "Tel_Firma", "x");
    s.Company_Fax = textOr(list, "Fax_Firma", "x");
    s.Company_Trade_Register_No = textOr(list, "Reg_No_Firma", "x");
    s.Company_Declares_Statistical_Value = statisticalValue(list);
}

// Needs a row from readCompanyRow, as the list query lacks these extra columns. After
// copyListedCompany alone, the fields below still hold what they held before.
void copyCompanyRow(const Recordset& row, core::SharedState& s) {
    // Confirming fills what the list fills, and the rest of the record.
    copyListedCompany(row, s);
    s.Company_County = textOr(row, "Judet_Firma", "x");
    s.Company_Bank = textOr(row, "Bank_Firma", "x");
    s.Company_Bank_Account = textOr(row, "Accont_No_Firma", "x");
    s.Company_Intrastat_Person = textOr(row, "Persoana_Intrastat", "X X");
    s.Company_Person_Function = textOr(row, "Functie_1", "Director");
    s.Company_Email = textOr(row, "Email_Firma", PlaceholderEmail);
}

} // namespace qo::login

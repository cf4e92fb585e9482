/*
 * Keeps the rules for creating a company: which texts go into its Firme row, how its database is
 * named and dated, and the creation itself. createCompany first asks ownCommon and the server
 * whether the fiscal code or the database name is taken, then has the server copy the template and
 * hands it a callback that writes the row. The callback uses insertCompanyRow, which pairs the
 * texts of NewCompany with the columns of the companyBoxes table. The database name has to be
 * cleaned beforehand, since createCompany uses it as given.
 */
#include "login/company_logic.h"

#include "platform/core/error.h"
#include "platform/core/services.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/transaction.h"
#include "platform/system/clock.h"
#include "platform/system/system_facts.h"
#include "server/server.h"

namespace qo::login {

using platform::db::Connection;

// The table is built on the first call and shared afterwards. The two numbers of a box can differ:
// Firma_Judet takes 80 characters but stores 50, and Functie_1 has no limit in the box yet stores
// at most 100.
const QList<CompanyBox>& companyBoxes() {
    static const QList<CompanyBox> boxes = {
        {"Firma_CF", "Cod fiscal", "Cod_Fiscal", 30, 30},
        {"Firma_Nume", "Nume Firma", "Nume_Firma", 150, 150},
        {"Firma_Adresa", "Adresa firma", "Adresa_Firma", 80, 80},
        {"Firma_Oras", "Oras", "Oras_Firma", 80, 80},
        {"Firma_Judet", "Judet", "Judet_Firma", 80, 50},
        {"Firma_CodPostal", "Cod Postal", "CodPostal_Firma", 30, 30},
        {"Firma_Tara", "Tara", "Tara_Firma", 50, 50},
        {"Persoana_Intrastat", "Nume", "Persoana_Intrastat", 30, 100},
        {"Functie_1", "Functie", "Functie_1", 0, 100},
        {"Firma_Telefon", "Telefon", "Tel_Firma", 30, 30},
        {"Firma_Fax", "Fax", "Fax_Firma", 30, 30},
        {"Firma_Email", "Email", "Email_Firma", 80, 80},
        {"Firma_PersoanaContact", "Persoana Contact", "Persoana_Contact", 50, 50},
        {"Firma_RegComert", "Reg. Comert", "Reg_No_Firma", 50, 50},
        {"Firma_Banca", "Banca", "Bank_Firma", 50, 50},
        {"Firma_ContBancar", "Cont Bancar", "Accont_No_Firma", 50, 50},
        {"Firma_Observatii", "Alte Observatii", "Observatii", 50, 50},
    };
    return boxes;
}

// Drops unwanted characters instead of refusing the name, so "Firma Mea-2" becomes "FirmaMea2".
// Accented letters go too, and a text with nothing to keep gives an empty name.
QString cleanDatabaseName(const QString& typed) {
    QString out;
    for (const QChar c : typed.trimmed())
        if ((c >= QLatin1Char('A') && c <= QLatin1Char('Z')) ||
            (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
            (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('_'))
            out += c;
    return out;
}

// "RO 123 456" gives "QO_RO123456"; an empty code gives just "QO_".
QString defaultDatabaseName(const QString& fiscalCode) {
    QString code = fiscalCode;
    code.remove(QLatin1Char(' '));
    return cleanDatabaseName(QStringLiteral("QO_") + code);
}

QString dataFileName(const QString& cleanedName) {
    return cleanedName + QStringLiteral("_Data");
}

// The parts are formatted one by one and then joined, so the separator is not read as part of a
// date format. 5 March 2024 with "." gives "05.03.2024".
QString creationDateText(const QDate& date, const QString& separator) {
    return date.toString(QStringLiteral("dd")) + separator + date.toString(QStringLiteral("MM")) + separator +
           date.toString(QStringLiteral("yyyy"));
}

// Either service may be absent: without a clock the date comes from Qt, and without system facts
// the separator is "/".
QString creationDateText() {
    const auto& s = platform::services();
    const QDate today = s.clock ? s.clock->today() : QDate::currentDate();
    return creationDateText(today, s.system ? s.system->dateSeparator() : QStringLiteral("/"));
}

namespace {

// The three lists grow together through add(), so each mark keeps the position of its column and
// value. Only column names fixed in the code enter the SQL text; the company's texts are bound as
// parameters, so quotes in them need no escaping.
void insertCompanyRow(Connection& common, const NewCompany& company, const QString& dataFile) {
    QStringList columns, marks;
    QVariantList values;
    auto add = [&](const QString& column, const QVariant& value) {
        columns << column;
        marks << QStringLiteral("?");
        values << value;
    };
    for (const CompanyBox& box : companyBoxes()) {
        // A box without an entry in company.boxes leaves the text empty but still gets its column.
        // A text of 60 characters for Firma_Judet is cut to its first 50.
        QString text;
        for (const auto& [control, value] : company.boxes)
            if (control == QLatin1String(box.control))
                text = value;
        add(QLatin1String(box.column), text.left(box.storedAtCreation));
    }
    add(QStringLiteral("DataBaseName"), company.databaseName);
    add(QStringLiteral("DataBaseFile"), dataFile);
    add(QStringLiteral("MultiFirma"), 0);
    add(QStringLiteral("CreataLaData"), creationDateText());
    // The server keeps no list of other servers to name: the one it runs on is "(local)".
    add(QStringLiteral("NumeServer"), QStringLiteral("(local)"));
    add(QStringLiteral("ValoareStatistica"), company.statisticalValue != 0 ? 1 : 0);
    common.execute(QStringLiteral("INSERT INTO Firme (%1) VALUES (%2)")
                       .arg(columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                   values);
}

QString fiscalCodeOf(const NewCompany& company) {
    for (const auto& [control, value] : company.boxes)
        if (control == QLatin1String("Firma_CF"))
            return value;
    return {};
}

} // namespace

CreateOutcome createCompany(server::Server& server, Connection& ownCommon, Connection& common,
                            const NewCompany& company) {
    if (ownCommon
            .query(QStringLiteral("SELECT Nume_Firma, DataBaseName FROM Firme WHERE Cod_Fiscal = ?"),
                   {fiscalCodeOf(company)})
            ->recordCount() > 0)
        return CreateOutcome::FiscalCodeTaken;
    // An existing database blocks the name unless removeInterruptedCreation clears it away. The
    // callback answers whether no Firme row names the database, ignoring case, so that one
    // belonging to a listed company is not taken for a leftover.
    if (server.databaseExists(company.databaseName) &&
        !server.removeInterruptedCreation(company.databaseName, [&] {
            return ownCommon
                       .query(QStringLiteral("SELECT 1 FROM Firme WHERE UPPER(DataBaseName) = UPPER(?)"),
                              {company.databaseName})
                       ->recordCount() == 0;
        }))
        return CreateOutcome::DatabaseTaken;

    // The row is the creation's last step: on PostgreSQL in the transaction that makes the database,
    // on SQLite once the database is whole under its name. Killed before it, the creation leaves
    // nothing the next run of it cannot take up; a refused row removes the database again.
    server.createFromTemplate(company.databaseName, QLatin1String(server::TemplateDatabase),
                              [&](Connection* creating, const QString& dataFile) {
                                  if (creating) {
                                      // The row is the login's to write: tried first on its own
                                      // connection and undone, so that what it may not write is
                                      // refused with that connection's error.
                                      platform::db::Transaction trial(common);
                                      insertCompanyRow(common, company, dataFile);
                                  }
                                  // The trial has ended at the brace above, so this is the insert
                                  // that stays. With no creating connection it is also the only
                                  // one.
                                  insertCompanyRow(creating ? *creating : common, company, dataFile);
                              });
    return CreateOutcome::Created;
}

} // namespace qo::login

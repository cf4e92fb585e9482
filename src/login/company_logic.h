#pragma once

#include <QDate>
#include <QList>
#include <QString>

namespace qo::platform::db {
class Connection;
}
namespace qo::server {
class Server;
}

// What the company window does that needs no window: the database name typed or derived from the fiscal
// code, the derived columns of a new company's Firme row, and the creation itself.
namespace qo::login {

// The window's text boxes, each with its label, its Firme column, the most the box takes (0: no limit)
// and the most a creation stores.
struct CompanyBox {
    const char* control;
    const char* label;
    const char* column;
    int boxLimit;
    int storedAtCreation;
};
const QList<CompanyBox>& companyBoxes();

// The database name as it reaches the server: trimmed, only the letters A-Z and a-z, digits and "_" kept.
QString cleanDatabaseName(const QString& typed);
// The name offered for a fiscal code: "QO_" and the code without blanks, cleaned.
QString defaultDatabaseName(const QString& fiscalCode);
// The data-file name shown beside a database name.
QString dataFileName(const QString& cleanedName);

// The creation date as Firme keeps it: day, month and year "dd/mm/yyyy" with the given separator.
QString creationDateText(const QDate& date, const QString& separator);
// Today's date so, with the workstation's date separator.
QString creationDateText();
// A company to create: the boxes' texts by control name, the statistical-value flag and the database.
struct NewCompany {
    QList<std::pair<QString, QString>> boxes; // control name, text
    int statisticalValue = 0;
    QString databaseName; // cleaned
};

enum class CreateOutcome { Created, FiscalCodeTaken, DatabaseTaken };

// Creates the company: refused when `ownCommon` lists its fiscal code or the server holds the database;
// otherwise the database is copied from the template and the Firme row inserted (PostgreSQL: in the
// creating transaction, on the creating account; SQLite: through `common`, once the file is in place).
// When the row cannot be inserted the new database is removed again and the insert's error raised; any
// other failure raises its error and leaves neither a database nor a row. A database that a creation of
// the name left when it was killed before its row (and that no Firme row names) is replaced.
CreateOutcome createCompany(server::Server& server, platform::db::Connection& ownCommon,
                            platform::db::Connection& common, const NewCompany& company);

} // namespace qo::login

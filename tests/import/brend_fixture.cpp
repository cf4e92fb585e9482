/*
 * Builds the databases that the take-over tests work on and gives them short ways to run
 * procedures and count results. SetUp creates this program's databases first, then the three
 * foreign ones from SQL files, and last opens the company connection with its procedure registry.
 * The calls and counts of the tests go through that one connection, so they depend on SetUp having
 * finished.
 */
#include "brend_fixture.h"

#include "support/foreign_database.h"

#include "platform/db/recordset.h"
#include "server/export_procedures.h"
#include "server/import_procedures.h"
#include "server/purchase_procedures.h"

#include <QFile>

namespace qo::test {

using namespace platform::db;

QString BrendFixture::dataFile(const QString& name) {
    QFile f(QStringLiteral(QO_IMPORT_DATA "/") + name);
    // A missing file is recorded as a failure without stopping the test; the text returned is then
    // empty.
    if (!f.open(QIODevice::ReadOnly))
        ADD_FAILURE() << "missing fixture " << name.toStdString();
    return QString::fromUtf8(f.readAll());
}

void BrendFixture::SetUp() {
    DbFixture::SetUp();
    createDatabases();
    const QString companyDdl = dataFile(QStringLiteral("brend_company.sql"));
    createForeignDatabase(serverName(), QStringLiteral("ComunBrend"),
                          dataFile(QStringLiteral("brend_comun.sql")));
    createForeignDatabase(serverName(), QStringLiteral("Brend_Alfa"),
                          companyDdl + dataFile(QStringLiteral("brend_alfa_data.sql")));
    // Beta starts from the same tables as Alfa, then loses its lines table and gets one March
    // document, B1, so copying documents works and copying lines fails.
    createForeignDatabase(serverName(), QStringLiteral("Brend_Beta"),
                          companyDdl +
                              QStringLiteral("DROP TABLE Intrari_Continut;\n"
                                             "INSERT INTO Intrari_Antet (Document_Numar, Document_Data, "
                                             "Document_Intern_Data, Cod_Furnizor) VALUES ('B1', "
                                             "'2024-03-01', '2024-03-01', 'X');\n"));
    company = open(QLatin1String(Company));
    registry = std::make_shared<ProcedureRegistry>();
    server::registerPurchaseProcedures(*registry);
    server::registerExportProcedures(*registry);
    server::registerImportProcedures(*registry);
    company.setProcedures(registry);
}

void BrendFixture::call(const QString& procedure, const QVariantList& parameters) {
    // The null at index 0 shifts the caller's values so that the first one lands at index 1.
    QVariantList values{QVariant()};
    values += parameters;
    company.procedures().call(company, procedure, values);
}

QVariantList BrendFixture::copyParameters(const QString& sourceDatabase, const QString& from,
                                          const QString& to) const {
    // The target server and company come first, then the source server at index 2 and the source
    // database at index 3, then the period. Tests that replace a single value rely on these
    // positions.
    return {serverName(), QLatin1String(Company), serverName(), sourceDatabase, from, to, QString()};
}

QString BrendFixture::brendLogin() {
    const QString login = uniqueLogin(QStringLiteral("brend"));
    server().createLogin(login, QStringLiteral("Parola1"));
    for (const char* database : {"ComunBrend", "Brend_Alfa", "Brend_Beta"})
        grantForeignRead(serverName(), QLatin1String(database), login);
    return login;
}

int BrendFixture::count(const QString& sql, const QVariantList& params) {
    return company.scalar(sql, params).toInt();
}

int BrendFixture::attachedCount() {
    return onPostgres() ? 1 : int(company.rawRows(QStringLiteral("PRAGMA database_list")).size()) - 1;
}

} // namespace qo::test

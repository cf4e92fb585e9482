/*
 * Prepares a company connection bound to a registry of procedures, then gives the tests short ways
 * to call a procedure and to read results as text. SetUp has to run first, as the other methods
 * use the open connection.
 */
#include "company_fixture.h"

#include "platform/core/values.h"
#include "platform/db/command.h"
#include "platform/db/recordset.h"
#include "platform/numbers/decimal.h"

namespace qo::test {

using namespace platform::db;

void CompanyFixture::SetUp() {
    DbFixture::SetUp();
    createDatabases();
    company = open(QLatin1String(Company));
    company.setProcedures(registry);
    // The connection already holds the registry, so what the derived fixture adds here can be
    // called through it.
    registerProcedures(*registry);
}

QVariantList CompanyFixture::call(const QString& name, const QVariantList& inputs) {
    Command cmd(company, name, CommandKind::StoredProcedure);
    cmd.refreshParameters();
    // Inputs go to parameters from 1 on, and index 0 is left out of the result too, so element 0
    // of the returned list is parameter 1.
    for (int i = 0; i < inputs.size(); ++i)
        cmd.setValue(i + 1, inputs[i]);
    cmd.execute();
    QVariantList out;
    for (int i = 1; i < cmd.parameterCount(); ++i)
        out << cmd.value(i);
    return out;
}

QStringList CompanyFixture::values(const QString& sql, const QVariantList& parameters) {
    auto rs = company.query(sql, parameters);
    QStringList out;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext())
        out << text(rs->value(0));
    return out;
}

QString CompanyFixture::text(const QVariant& value) {
    if (platform::values::isEmptyOrNull(value))
        return QStringLiteral("Null");
    // Normalizing makes 2.50 and 2.5 the same text; what isn't a number keeps its own.
    const auto d = Decimal::fromVariant(value);
    return d ? d->normalized().toString() : value.toString();
}

QVariant CompanyFixture::dec(const char* text) {
    // The text must be a valid number, since the parsed result is used without a check.
    return QVariant::fromValue(*Decimal::fromString(QString::fromLatin1(text)));
}

} // namespace qo::test

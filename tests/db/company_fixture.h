#pragma once

#include "support/db_fixture.h"

#include "platform/db/connection.h"
#include "platform/db/procedures.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>

namespace qo::test {

// A company database whose connection calls the procedures of a registry of its own, with what the
// procedure tests of the document kinds share: a call as the windows make it and values as plain text.
class CompanyFixture : public DbFixture {
protected:
    void SetUp() override;
    // Fills the fixture's registry with the procedures under test.
    virtual void registerProcedures(platform::db::ProcedureRegistry& procedures) = 0;

    // Calls a procedure as the windows do (stored-procedure kind, parameters by position) and gives
    // the parameters after the call.
    QVariantList call(const QString& name, const QVariantList& inputs);
    // The first column of a query's rows, each value as its plain number text or "Null".
    QStringList values(const QString& sql, const QVariantList& parameters = {});
    // One value as plain number text ("Null" for Null).
    static QString text(const QVariant& value);
    static QVariant dec(const char* text);

    std::shared_ptr<platform::db::ProcedureRegistry> registry =
        std::make_shared<platform::db::ProcedureRegistry>();
    platform::db::Connection company;
};

} // namespace qo::test

#pragma once

#include "support/db_fixture.h"

#include "platform/db/procedures.h"

#include <memory>

namespace qo::test {

// The customs-management program beside the company Firma_Test on the same server: its common database
// ComunBrend (two companies), the company Brend_Alfa with March 2024 documents, and Brend_Beta, which
// lacks the purchase lines table. The company connection runs the take-over procedures of a registry of
// its own.
class BrendFixture : public DbFixture {
protected:
    void SetUp() override;

    static QString dataFile(const QString& name);
    // Runs one procedure on the company connection with its parameters from 1 on.
    void call(const QString& procedure, const QVariantList& parameters);
    // The six copies' parameters for the source database and the period.
    QVariantList copyParameters(const QString& sourceDatabase, const QString& from, const QString& to) const;
    // A login of the server with the password "Parola1" and read access to the three databases of the
    // customs-management program, none in this program's databases.
    QString brendLogin();
    // The server name a login reaches the server by (PostgreSQL over TCP, where passwords are checked).
    QString loginServerName() const { return onPostgres() ? tcpServerName() : serverName(); }
    int count(const QString& sql, const QVariantList& params = {});
    // The databases the company connection has attached (SQLite); on PostgreSQL 1, the common schema.
    int attachedCount();

    platform::db::Connection company;
    std::shared_ptr<platform::db::ProcedureRegistry> registry;
};

} // namespace qo::test

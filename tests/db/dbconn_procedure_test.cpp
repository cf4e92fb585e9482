// Commands and server procedures: positional parameters, errors, transactions and the spy.
#include "support/db_fixture.h"

#include "platform/core/values.h"
#include "platform/db/command.h"
#include "platform/db/connection.h"
#include "platform/db/procedures.h"
#include "platform/db/recordset.h"
#include "platform/db/transaction.h"

#include <gtest/gtest.h>

using namespace qo;
using namespace qo::platform;
using namespace qo::platform::db;

namespace {

// Calls registered procedures and plain SQL text through Command and checks what comes back:
// output slots, recordsets, raised errors and rows left in the company table. The fixture shares
// one registry between its connection and the tests and fills it with a reading procedure and a
// writing one. A test builds a Command, loads its parameters, sets values by position, executes
// and reads the same slots again. Bodies work on the connection handed to them in the context, so
// their writes fall under the caller's transaction.
class ProcedureTest : public qo::test::DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        createDatabases();
        conn = open(QLatin1String(Company));
        // The connection shares the registry object, so procedures registered after this call are
        // still found.
        conn.setProcedures(registry);

        // Name lookup (IN), a counter (IN OUT) and a found flag (OUT, Null until set).
        registry->registerProcedure(
            QStringLiteral("Firma_Cauta"),
            {{{QStringLiteral("@cod"), ado::VarChar, ParameterDirection::In, 30},
              {QStringLiteral("@contor"), ado::Integer, ParameterDirection::InOut},
              {QStringLiteral("@gasit"), ado::Boolean, ParameterDirection::Out},
              {QStringLiteral("@nume"), ado::VarChar, ParameterDirection::Out, 150}},
             false},
            [](ProcedureContext& ctx) {
                auto rs = ctx.connection().query(
                    QStringLiteral("SELECT Nume_Firma FROM Rizor_Udirorore.Firme WHERE Cod_Fiscal = ?"),
                    {ctx.in(1)});
                // Slot 2 is read and written in one call: 41 goes in, 42 comes out.
                ctx.setOut(2, ctx.in(2).toInt() + 1);
                // With no matching row, slots 3 and 4 are not touched at all, which the second run
                // in the first test relies on.
                if (rs->recordCount() > 0) {
                    ctx.setOut(3, true);
                    ctx.setOut(4, rs->value(0));
                }
                ctx.setResult(rs);
            });
        // Writes a row, then raises when asked to.
        registry->registerProcedure(
            QStringLiteral("Firma_Adauga"),
            {{{QStringLiteral("@cod"), ado::VarChar, ParameterDirection::In, 30},
              {QStringLiteral("@esueaza"), ado::Boolean, ParameterDirection::In}},
             true},
            [](ProcedureContext& ctx) {
                // The row goes in before the flag is looked at, so a raised error always has a
                // write to undo.
                ctx.connection().execute(
                    QStringLiteral("INSERT INTO Rizor_Udirorore.Firme (Cod_Fiscal) VALUES (?)"), {ctx.in(1)});
                if (ctx.in(2).toBool())
                    ctx.fail(QStringLiteral("Documentul este validat."));
            });
    }

    // Counts through the fixture's own connection, so rows of its open transaction are included.
    // The table starts with one company, so 1 means nothing was added.
    int companies() {
        return conn.scalar(QStringLiteral("SELECT COUNT(*) FROM Rizor_Udirorore.Firme")).toInt();
    }

    // Declared before the connection, so it exists when SetUp attaches it and is destroyed after
    // the connection.
    std::shared_ptr<ProcedureRegistry> registry = std::make_shared<ProcedureRegistry>();
    Connection conn;
};

TEST_F(ProcedureTest, PositionalParametersInAndOut) {
    // Other letter case and trailing blanks still find Firma_Cauta.
    Command cmd(conn, QStringLiteral("firma_CAUTA  "), CommandKind::StoredProcedure);
    cmd.refreshParameters();
    // Four declared parameters plus the return value, which takes slot 0 and lets the declared
    // ones count from 1.
    ASSERT_EQ(cmd.parameterCount(), 5);
    EXPECT_EQ(cmd.parameter(0).direction, ParameterDirection::ReturnValue);
    EXPECT_EQ(cmd.parameter(3).direction, ParameterDirection::Out);
    EXPECT_TRUE(values::isNull(cmd.value(3))); // an output starts as Null
    // An input nobody has set is Empty, not Null as an output is.
    EXPECT_TRUE(values::isEmpty(cmd.value(1)));
    cmd.setValue(1, QStringLiteral("0"));
    cmd.setValue(2, 41);
    cmd.execute();
    EXPECT_EQ(cmd.value(2).toInt(), 42);
    EXPECT_TRUE(cmd.value(3).toBool());
    EXPECT_EQ(cmd.value(4).toString(), QStringLiteral("QO_Etalon"));
    ASSERT_TRUE(cmd.recordset());
    EXPECT_EQ(cmd.recordset()->recordCount(), 1);

    cmd.setValue(1, QStringLiteral("nimic"));
    // Clears the true left by the first run; otherwise the check below could not tell an old value
    // from one the body had set.
    cmd.setValue(3, QVariant());
    cmd.execute();
    EXPECT_FALSE(cmd.value(3).isValid()); // an output the body leaves alone stays as it was

    // A collection built by appending has no return-value slot: its first entry is parameter 1.
    Command appended(conn, QStringLiteral("Firma_Cauta"), CommandKind::StoredProcedure);
    appended.appendParameter(
        {QStringLiteral("@cod"), ado::VarChar, ParameterDirection::In, 30, QStringLiteral("0")});
    appended.appendParameter({QStringLiteral("@contor"), ado::Integer, ParameterDirection::InOut, 0, 1});
    // Only two of the four declared parameters are supplied, yet the call succeeds although the
    // body also sets outputs 3 and 4. The counter goes from 1 to 2.
    appended.execute();
    EXPECT_EQ(appended.value(1).toInt(), 2);
}

TEST_F(ProcedureTest, UnknownProcedureIsAnEngineError) {
    Command cmd(conn, QStringLiteral("Nu_Exista"), CommandKind::StoredProcedure);
    try {
        cmd.execute();
        // Reached only if execute returns normally; without it a missing error would pass
        // unnoticed.
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), err::EngineError);
    }
}

TEST_F(ProcedureTest, RaisingProcedureLeavesNothingBehind) {
    Command cmd(conn, QStringLiteral("Firma_Adauga"), CommandKind::StoredProcedure);
    cmd.refreshParameters();
    cmd.setValue(1, QStringLiteral("RO9"));
    cmd.setValue(2, true);
    try {
        cmd.execute();
        FAIL() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.number(), err::EngineError);
        EXPECT_EQ(e.description(), QStringLiteral("Documentul este validat."));
        // The error's source is the procedure's name, so a caller can tell which one raised it.
        EXPECT_EQ(e.source(), QStringLiteral("Firma_Adauga"));
    }
    // The insert had already run when the body failed; a count of 1 shows it was rolled back with
    // no transaction opened by the caller.
    EXPECT_EQ(companies(), 1);
    EXPECT_EQ(conn.transactionDepth(), 0);
    // Slot 1 still holds RO9, so the same command and code succeed once the flag is off.
    cmd.setValue(2, false);
    cmd.execute();
    EXPECT_EQ(companies(), 2);
}

TEST_F(ProcedureTest, InsideTheCallersTransactionAProcedureIsASavepoint) {
    Command cmd(conn, QStringLiteral("Firma_Adauga"), CommandKind::StoredProcedure);
    cmd.refreshParameters();
    {
        Transaction tx(conn);
        cmd.setValue(1, QStringLiteral("A1"));
        cmd.setValue(2, false);
        cmd.execute();
        cmd.setValue(1, QStringLiteral("A2"));
        cmd.setValue(2, true);
        // The count goes from 2 to 3 inside the call and back to 2, while the outer transaction
        // stays usable and can still commit A1.
        EXPECT_THROW(cmd.execute(), Error);
        EXPECT_EQ(companies(), 2); // A1 kept, A2 undone
        tx.commit();
    }
    EXPECT_EQ(companies(), 2);
    {
        Transaction tx(conn);
        cmd.setValue(1, QStringLiteral("A3"));
        cmd.setValue(2, false);
        cmd.execute();
    } // the caller gives up: the procedure's work goes with it
    EXPECT_EQ(companies(), 2);
}

TEST_F(ProcedureTest, ReadingProcedureRunsOnAReadOnlyConnection) {
    // A second connection, opened read-only, shares the registry with the writable one.
    Connection reader = open(QLatin1String(Company), true);
    reader.setProcedures(registry);
    Command cmd(reader, QStringLiteral("Firma_Cauta"), CommandKind::StoredProcedure);
    cmd.refreshParameters();
    cmd.setValue(1, QStringLiteral("0"));
    cmd.setValue(2, 0);
    cmd.execute();
    EXPECT_TRUE(cmd.value(3).toBool());
    Command writer(reader, QStringLiteral("Firma_Adauga"), CommandKind::StoredProcedure);
    writer.refreshParameters();
    writer.setValue(1, QStringLiteral("RO5"));
    writer.setValue(2, false);
    // Looking up the writer's parameters works on this connection; only running it is refused.
    EXPECT_THROW(writer.execute(), Error);
}

TEST_F(ProcedureTest, SpyRecordsCallsAndStubsBodies) {
    // The spy hooks into the registry, not a connection. A procedure without a stub still runs its
    // real body, hence the 6 in the outputs below.
    ProcedureSpy spy(*registry);
    Command cmd(conn, QStringLiteral("Firma_Cauta"), CommandKind::StoredProcedure);
    cmd.refreshParameters();
    cmd.setValue(1, QStringLiteral("0"));
    cmd.setValue(2, 5);
    cmd.execute();
    spy.stub(QStringLiteral("FIRMA_ADAUGA"), [](ProcedureContext&) {});
    Command add(conn, QStringLiteral("Firma_Adauga "), CommandKind::StoredProcedure);
    add.refreshParameters();
    add.setValue(1, QStringLiteral("X"));
    // Slot 2 was never set, which does not matter as the stub reads no parameters.
    add.execute();
    ASSERT_EQ(spy.calls().size(), 2);
    EXPECT_EQ(spy.calls()[0].name, QStringLiteral("Firma_Cauta"));
    // Inputs and outputs are kept apart, so the in-out slot shows 5 before the call and 6 after
    // it.
    EXPECT_EQ(spy.calls()[0].inputs.value(2).toInt(), 5);
    EXPECT_EQ(spy.calls()[0].outputs.value(2).toInt(), 6);
    EXPECT_EQ(spy.callsOf(QStringLiteral("firma_adauga")).size(), 1);
    EXPECT_EQ(companies(), 1); // the stub ran, not the body
}

TEST_F(ProcedureTest, TextCommandsBindPositionally) {
    Command insert(
        conn, QStringLiteral("INSERT INTO Rizor_Udirorore.Firme (Cod_Fiscal, Nume_Firma) VALUES (?, ?)"));
    // The parameters have no names; the order of appending alone matches them to the question
    // marks.
    insert.appendParameter({{}, ado::VarChar, ParameterDirection::In, 30, QStringLiteral("RO7")});
    insert.appendParameter({{}, ado::VarChar, ParameterDirection::In, 150, QStringLiteral("Beta")});
    // For a text command the result is the number of rows affected.
    EXPECT_EQ(insert.execute(), 1);
    Command select(conn, QStringLiteral("SELECT Nume_Firma FROM Rizor_Udirorore.Firme WHERE Cod_Fiscal = ?"));
    select.appendParameter({{}, ado::VarChar, ParameterDirection::In, 30, QStringLiteral("RO7")});
    select.execute();
    ASSERT_TRUE(select.recordset());
    // Read without moving first: after execute the recordset already stands on its first row.
    EXPECT_EQ(select.recordset()->value(0).toString(), QStringLiteral("Beta"));
}

} // namespace

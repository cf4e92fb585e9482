// A workstation's PostgreSQL session ended by the server (here an administrator's pg_terminate_backend):
// the failing call says so, the next action runs on a session opened again, nothing is half-written.
#include "platform/core/error.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/transaction.h"
#include "support/db_fixture.h"
#include "support/error_of.h"

#include <QElapsedTimer>
#include <QThread>
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace db = qo::platform::db;

using qo::test::errorOf;

namespace {

class LostSession : public qo::test::DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        if (!onPostgres())
            GTEST_SKIP() << "an embedded database has no server session to lose";
        conn = companyWithTables(
            QStringLiteral("CREATE TABLE Linii (Id INTEGER PRIMARY KEY, Nume VARCHAR(10) NOT NULL);"));
        conn.execute(QStringLiteral("INSERT INTO Linii (Id, Nume) VALUES (1, 'Unu'), (2, 'Doi')"));
    }

    qint64 pidOf(db::Connection& c) {
        return c.scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
    }

    // The administrator ends the session from a session of its own and waits until it is gone.
    void terminate(qint64 pid) {
        db::Connection admin = open(QString::fromLatin1(Company));
        admin.query(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid});
        waitGone(admin, pid);
    }

    static void waitGone(db::Connection& admin, qint64 pid) {
        QElapsedTimer clock;
        clock.start();
        while (admin.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?"), {pid})
                       .toLongLong() > 0 &&
               clock.elapsed() < 10000)
            QThread::msleep(20);
    }

    // The error a call raises (number 0 when none).
    static qo::ErrorInfo failureOf(const std::function<void()>& action) {
        try {
            action();
        } catch (const qo::Error& e) {
            return e.info();
        }
        return {};
    }

    QStringList names() {
        QStringList out;
        auto rs = conn.query(QStringLiteral("SELECT Nume FROM Linii ORDER BY Id"));
        for (rs->moveFirst(); !rs->eof(); rs->moveNext())
            out << rs->value(0).toString();
        return out;
    }

    db::Connection conn;
};

TEST_F(LostSession, BetweenTwoActionsTheFirstSaysSoAndTheNextReopens) {
    conn.setFlag(QStringLiteral("suppress_update_fact_exp"), true);
    auto rs = conn.query(QStringLiteral("SELECT Id, Nume FROM Linii ORDER BY Id"));
    const qint64 before = pidOf(conn);
    terminate(before);

    const qo::ErrorInfo lost = failureOf([&] { conn.query(QStringLiteral("SELECT COUNT(*) FROM Linii")); });
    EXPECT_EQ(lost.number, qo::err::Unreachable);
    EXPECT_TRUE(lost.description.contains(QStringLiteral("connection to the server was lost")))
        << lost.description.toStdString();
    EXPECT_TRUE(lost.description.contains(QStringLiteral("terminat"), Qt::CaseInsensitive))
        << lost.description.toStdString();
    EXPECT_FALSE(conn.isOpen());

    // The next action: a row saved through the recordset read before the loss, on a new session that
    // keeps the connection's flags and time-out.
    rs->moveFirst();
    rs->setValue(QStringLiteral("Nume"), QStringLiteral("Primul"));
    EXPECT_EQ(errorOf([&] { rs->update(); }), 0);
    EXPECT_TRUE(conn.isOpen());
    EXPECT_NE(pidOf(conn), before);
    EXPECT_EQ(
        conn.scalar(QStringLiteral("SELECT current_setting('qo.suppress_update_fact_exp', true)")).toString(),
        QStringLiteral("1"));
    EXPECT_EQ(conn.scalar(QStringLiteral("SHOW statement_timeout")).toString(), QStringLiteral("30s"));
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Primul"), QStringLiteral("Doi")}));
    rs->requery();
    EXPECT_EQ(rs->recordCount(), 2);
}

// Killed while a statement of a save runs: the save fails with the loss's message, every call inside
// the lost transaction fails too (none may run outside it on a new session), the transaction's rows are
// gone whole, and once it is left the next action works.
TEST_F(LostSession, DuringASaveNothingIsHalfWrittenAndTheNextActionWorks) {
    const qint64 pid = pidOf(conn);
    std::atomic<bool> killed{false};
    std::thread administrator([&] {
        db::Connection admin = open(QString::fromLatin1(Company));
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 20000 &&
               admin.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ? AND "
                                           "state = 'active' AND query LIKE '%pg_sleep%'"),
                            {pid})
                       .toLongLong() == 0)
            QThread::msleep(20);
        admin.query(QStringLiteral("SELECT pg_terminate_backend(?)"), {pid});
        waitGone(admin, pid);
        killed = true;
    });
    qo::ErrorInfo lost;
    {
        db::Transaction save(conn);
        conn.execute(QStringLiteral("UPDATE Linii SET Nume = 'Schimbat' WHERE Id = 1"));
        conn.execute(QStringLiteral("INSERT INTO Linii (Id, Nume) VALUES (3, 'Trei')"));
        lost = failureOf([&] {
            conn.execute(QStringLiteral("INSERT INTO Linii (Id, Nume) SELECT 4, 'Patru' FROM pg_sleep(20)"));
        });
        administrator.join();
        EXPECT_TRUE(killed);
        EXPECT_EQ(conn.transactionDepth(), 0);
        // Still inside the lost transaction: refused, nothing written on a session of its own.
        const qo::ErrorInfo inside = failureOf(
            [&] { conn.execute(QStringLiteral("INSERT INTO Linii (Id, Nume) VALUES (5, 'Cinci')")); });
        EXPECT_EQ(inside.number, qo::err::Unreachable);
        EXPECT_EQ(inside.description, lost.description);
        EXPECT_EQ(errorOf([&] { save.commit(); }), qo::err::Unreachable);
    }
    EXPECT_EQ(lost.number, qo::err::Unreachable);
    EXPECT_TRUE(lost.description.contains(QStringLiteral("connection to the server was lost")))
        << lost.description.toStdString();
    EXPECT_FALSE(conn.isOpen());

    EXPECT_EQ(names(), (QStringList{QStringLiteral("Unu"), QStringLiteral("Doi")}));
    EXPECT_TRUE(conn.isOpen());
    {
        db::Transaction again(conn);
        conn.execute(QStringLiteral("INSERT INTO Linii (Id, Nume) VALUES (3, 'Trei')"));
        again.commit();
    }
    EXPECT_EQ(names(), (QStringList{QStringLiteral("Unu"), QStringLiteral("Doi"), QStringLiteral("Trei")}));
}

// A connection its user closed is not opened again by a later call, lost before or not.
TEST_F(LostSession, ClosedByTheUserStaysClosed) {
    terminate(pidOf(conn));
    conn.close();
    EXPECT_EQ(errorOf([&] { conn.query(QStringLiteral("SELECT 1")); }), qo::err::ObjectClosed);
    EXPECT_FALSE(conn.isOpen());
}

} // namespace

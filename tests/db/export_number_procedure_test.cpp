// The numbering of new export invoices: the next number of a series, what it refuses, and that two
// workstations asking at once never get the same number.
#include "export_fixture.h"

#include "platform/core/error.h"
#include "platform/core/values.h"
#include "platform/db/command.h"
#include "server/export_number_procedure.h"

#include <QSet>

#include <atomic>
#include <thread>

#include <gtest/gtest.h>

namespace qo::test {
namespace {

// Exercises the procedure that hands out the next invoice number of a series kept in SeriiFacturi.
// A test stores a series with its range, padding and last issued number, asks for numbers and then
// looks at the stored counter. The single-connection tests go through the fixture's call helper,
// while the concurrent one builds its own commands on two threads and compares the results after
// both have ended.
const QString Number = QStringLiteral("NrFactura_Returneaza");

class ExportNumberProcedure : public ExportFixture {
protected:
    void SetUp() override {
        ExportFixture::SetUp();
        server::registerExportNumberProcedure(*registry);
    }
    void addSeries(const QString& series, const QVariant& first, const QVariant& last, const QVariant& length,
                   int valid = 1, const QVariant& issued = QVariant()) {
        // An invalid variant for the issued number stands for a series that has handed out nothing
        // yet and is stored as NULL.
        company.execute(
            QStringLiteral("INSERT INTO SeriiFacturi (Seria, Numar_Inceput, Numar_Sfarsit, Lungime, "
                           "SerieValida, Ultimul_Numar) VALUES (?, ?, ?, ?, ?, ?)"),
            {series, first, last, length, valid, issued.isValid() ? issued : platform::values::null()});
    }
    // The procedure answers through its second argument, which is index 1 in the returned list.
    QString next(const QString& series) { return call(Number, {series, QString()}).value(1).toString(); }
    // The error a call raises (none: number 0).
    ErrorInfo failureOf(const QString& series) {
        try {
            next(series);
        } catch (const Error& e) {
            return e.info();
        }
        return {};
    }
    QVariant lastIssued(const QString& series) {
        return company.scalar(QStringLiteral("SELECT Ultimul_Numar FROM SeriiFacturi WHERE Seria = ?"),
                              {series});
    }
};

TEST_F(ExportNumberProcedure, NumbersFollowOnPaddedAndPassOverNumbersInvoicesHold) {
    addSeries(QStringLiteral("EX"), 7, 100, 4);
    addInvoice("4.9", QStringLiteral("1"), QStringLiteral("EX0008"));
    addInvoice("4.9", QStringLiteral("1"), QStringLiteral("EX0009"));
    EXPECT_EQ(next(QStringLiteral("EX")), QStringLiteral("EX0007"));
    // The counter stands at 7 and invoices hold 8 and 9, so the search stops at 10, which is also
    // what gets stored.
    EXPECT_EQ(next(QStringLiteral("EX")), QStringLiteral("EX0010")) << "numbers already used are skipped";
    EXPECT_EQ(lastIssued(QStringLiteral("EX")).toInt(), 10);
    // Exemplu still shows the first number after the second call has handed out EX0010.
    EXPECT_EQ(
        company.scalar(QStringLiteral("SELECT Exemplu FROM SeriiFacturi WHERE Seria = 'EX'")).toString(),
        QStringLiteral("EX0007"));

    // No length: the number as it stands; a series that already handed numbers out goes on from there.
    addSeries(QStringLiteral("F"), 1, 99999, QVariant(), 1, 41);
    // The counter of 41 outranks the range start of 1, and the NULL length leaves 42 without
    // padding.
    EXPECT_EQ(next(QStringLiteral("F")), QStringLiteral("F42"));
}

TEST_F(ExportNumberProcedure, RefusesMissingInvalidAndExhaustedSeriesAndChangesNothing) {
    addSeries(QStringLiteral("OLD"), 1, 10, 2, 0);
    // The range ends at 3 and 2 is already issued, so 3 is the one candidate left; invoice END3
    // holds it and the series is exhausted.
    addSeries(QStringLiteral("END"), 1, 3, 1, 1, 2);
    addInvoice("4.9", QStringLiteral("1"), QStringLiteral("END3"));
    const struct {
        QString series;
        QString message;
    } cases[] = {
        {QStringLiteral("0"), QStringLiteral("Seria de facturi 0 nu exista sau nu este valida")},
        {QString(), QStringLiteral("Seria de facturi  nu exista sau nu este valida")},
        {QStringLiteral("XYZ"), QStringLiteral("Seria de facturi XYZ nu exista sau nu este valida")},
        {QStringLiteral("OLD"), QStringLiteral("Seria de facturi OLD nu exista sau nu este valida")},
        // Its last number is held by an invoice already.
        {QStringLiteral("END"), QStringLiteral("Seria END este epuizata")},
    };
    for (const auto& c : cases) {
        const ErrorInfo e = failureOf(c.series);
        // The cast turns the unsigned literal into the negative 32-bit number that the signed
        // error field holds.
        EXPECT_EQ(e.number, qint32(0x80040E14)) << c.series.toStdString();
        EXPECT_TRUE(e.description.contains(c.message)) << e.description.toStdString();
    }
    EXPECT_EQ(lastIssued(QStringLiteral("END")).toInt(), 2) << "a refusal stores nothing";
    EXPECT_TRUE(lastIssued(QStringLiteral("OLD")).isNull());
}

// Two workstations, each on its own connection and thread, asking for numbers of one series at once.
TEST_F(ExportNumberProcedure, TwoConnectionsAskingAtOnceNeverGetTheSameNumber) {
    constexpr int PerConnection = 200;
    // The range is far larger than the 400 numbers drawn, so exhaustion cannot interfere.
    addSeries(QStringLiteral("EX"), 1, 100000, 6);
    std::atomic<int> ready{0};
    QStringList numbers[2];
    QString failures[2];
    auto run = [&](int i) {
        try {
            platform::db::Connection own = open(QLatin1String(Company));
            // Both connections use the same registry object, so the two threads run the same
            // registered procedure.
            own.setProcedures(registry);
            ++ready;
            // Each worker spins until the other is connected too, so that the two loops overlap
            // instead of running one after the other.
            while (ready.load() < 2) {
            }
            for (int n = 0; n < PerConnection; ++n) {
                platform::db::Command cmd(own, Number, platform::db::CommandKind::StoredProcedure);
                cmd.refreshParameters();
                cmd.setValue(1, QStringLiteral("EX"));
                cmd.setValue(2, QString());
                cmd.execute();
                // A command counts its arguments from 1, so the number is read at index 2 here.
                numbers[i] << cmd.value(2).toString();
            }
        } catch (const Error& e) {
            // A worker that fails before connecting still counts itself as ready; otherwise the
            // other would spin forever and join would never return. One that fails later counts
            // twice, which the test for less than 2 tolerates.
            ++ready;
            failures[i] = e.description();
        }
    };
    std::thread a(run, 0), b(run, 1);
    a.join();
    b.join();
    // The plain strings and lists are read only after both joins, so they need no lock.
    ASSERT_TRUE(failures[0].isEmpty() && failures[1].isEmpty())
        << failures[0].toStdString() << " / " << failures[1].toStdString();

    QSet<QString> all;
    for (const QStringList& list : numbers) {
        EXPECT_EQ(list.size(), PerConnection);
        for (const QString& n : list)
            all.insert(n);
    }
    ASSERT_EQ(all.size(), 2 * PerConnection) << "no number handed out twice";
    // Uniqueness alone would allow gaps; this demands the unbroken run from EX000001 to EX000400,
    // and the stored counter must end at 400.
    for (int n = 1; n <= 2 * PerConnection; ++n)
        EXPECT_TRUE(all.contains(QStringLiteral("EX%1").arg(n, 6, 10, QLatin1Char('0')))) << n;
    EXPECT_EQ(lastIssued(QStringLiteral("EX")).toInt(), 2 * PerConnection);
}

} // namespace
} // namespace qo::test

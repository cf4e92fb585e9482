#pragma once

// The benchmarks' shared database: a program folder whose common database holds one catalogued table
// of 100,000 document lines.
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

#include <sqlite3.h>

#include <memory>

namespace benchmark {
class State;
}
namespace qo::platform::db {
class ProcedureRegistry;
}

namespace qo::bench {

constexpr int Rows = 100000;
inline const char* const Select =
    "SELECT Id, Cod, Denumire, Cantitate, Pret, Data, Validat, Observatii FROM Linii ORDER BY Id";

// Runs a statement or aborts the benchmark with SQLite's message.
void exec(sqlite3* h, const char* sql);

// Steps a prepared statement through all its rows, reading every column as a program would (numbers
// summed, texts touched), and returns how many rows it gave; the sum goes to `sum`.
qint64 readAllRows(sqlite3_stmt* st, qint64& sum);

// The bare loop a program's read is measured against: the statement prepared and every row read with the
// sqlite3 C API over a read-only connection to `file`, once per iteration; the row count goes to the
// "rows" counter.
void runBareSelect(benchmark::State& state, const QString& file, const QByteArray& sql);

// Aborts the benchmark with SQLite's message when a call did not give the expected result code.
void check(sqlite3* h, int rc, int expected);

// Writes every purchase line of the company once more, by rowid, as the closing value completion of a
// take-over must: the part of a take-over's floor that comes after its inserts.
void writeEachLineOnceMore(sqlite3* h);

// The server procedures a take-over calls, as the program registers them at its start: the purchase
// documents' and the imports'.
std::shared_ptr<platform::db::ProcedureRegistry> takeOverProcedures();

// Opens a company database for a bare loop or a fill, with the connection flag the export-lines trigger
// reads answering 1, as an open editor leaves it: the trigger is silent and rows are written as given.
sqlite3* openSilenced(const QString& file);

// A SQLite server folder of its own holding the common database and a company database of that name,
// both built from the schema scripts.
struct CompanyFolder {
    QTemporaryDir dir;
    QString folder;
    QString companyFile;
    explicit CompanyFolder(const char* companyName);
};

// Database/Rizor_Udirorore.db in a temporary program folder (QUORENDO_HOME points at it).
struct LinesDatabase {
    QTemporaryDir dir;
    QString file;
    LinesDatabase();
};

} // namespace qo::bench

// The updater's server update on SQLite: the package's whole script set applied to a new common database
// and 20 new company databases, against the same scripts (as the runner translates them) run through the
// sqlite3 C API into new databases of the same names, each script between BEGIN and COMMIT; and a second
// update of databases that are current already.
#include "server/schema_runner.h"
#include "server/schema_text.h"
#include "updater/server_update.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>

namespace db = qo::platform::db;
using qo::server::SchemaKind;

namespace {

// Measures bringing 22 SQLite databases (master, common and 20 companies) up to date, through the
// updater and through plain sqlite3 calls. Each benchmark owns a temporary folder with a script
// package and a database folder. The first two empty the databases with the clock stopped before
// every pass, so each pass starts from nothing. The third updates once before its loop and then
// times repeats on the same files. A failed update or script aborts the program, so no time is
// reported for incomplete work.
constexpr int Companies = 20;

// Pads to two digits: 1 gives "Firma_01" and 20 gives "Firma_20". The Firme rows, the created
// files and the bare run all take names from here, so they agree.
QString companyName(int i) {
    return QStringLiteral("Firma_%1").arg(i, 2, 10, QLatin1Char('0'));
}

// The Firme rows of the 20 companies, as the last common script of the package.
QByteArray companiesScript() {
    // Clearing the table first leaves exactly these 20 companies, whatever rows earlier scripts
    // put in, and lets the script run again without adding duplicates.
    QByteArray text = "DELETE FROM Firme;\n";
    for (int i = 1; i <= Companies; ++i)
        text += "INSERT INTO Firme (Cod_Fiscal, Nume_Firma, DataBaseName) VALUES ('RO" +
                QByteArray::number(i) + "', 'Firma " + QByteArray::number(i) + "', '" +
                companyName(i).toLatin1() + "');\n";
    return text;
}

void copyTree(const QString& from, const QString& to) {
    QDirIterator it(from, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        // Replaces only the leading folder and keeps the rest with its slash, so
        // ":/schema/data/a/b.sql" lands in "Script/data/a/b.sql". The parent folder is made first
        // because QFile::copy does not create it.
        const QString target = to + file.mid(from.size());
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(file, target);
    }
}

// A package of the compiled-in scripts (Script/Master, Comun, DB, with shared/ and data/) and a server
// folder whose master, common and company databases are new, empty files.
struct UpdateFolders {
    // Has to stay the first member: the two paths below are initialized from it, in declaration
    // order.
    QTemporaryDir dir;
    QString package = dir.path() + QStringLiteral("/pachet");
    QString server = dir.path() + QStringLiteral("/Database");

    UpdateFolders() {
        copyTree(QStringLiteral(":/schema/master"), package + QStringLiteral("/Script/Master"));
        copyTree(QStringLiteral(":/schema/common"), package + QStringLiteral("/Script/Comun"));
        copyTree(QStringLiteral(":/schema/company"), package + QStringLiteral("/Script/DB"));
        copyTree(QStringLiteral(":/schema/shared"), package + QStringLiteral("/Script/shared"));
        copyTree(QStringLiteral(":/schema/data"), package + QStringLiteral("/Script/data"));
        QFile extra(package + QStringLiteral("/Script/Comun/9000_firme_bench.sql"));
        if (!extra.open(QIODevice::WriteOnly))
            std::abort();
        extra.write(companiesScript());
    }
    QStringList databases() const {
        QStringList names{QStringLiteral("master"), QStringLiteral("Rizor_Udirorore")};
        for (int i = 1; i <= Companies; ++i)
            names << companyName(i);
        return names;
    }
    // The constructor does not create the server folder, so this has to run before the first
    // update or bare run. Removing the whole folder also takes away any journal files next to the
    // databases. It must not run while a connection to one of them is open.
    void emptyDatabases() const {
        QDir(server).removeRecursively();
        QDir().mkpath(server);
        for (const QString& name : databases()) {
            sqlite3* h = nullptr;
            if (sqlite3_open((server + QLatin1Char('/') + name + QStringLiteral(".db")).toUtf8().constData(),
                             &h) != SQLITE_OK)
                std::abort();
            sqlite3_close(h);
        }
    }
    qo::updater::ServerUpdateRequest request() const {
        return {
            server, QStringLiteral("Rizor_Udirorore"), QStringLiteral("sa"), QString(), QString(), QString(),
            package};
    }
};

void runUpdate(const UpdateFolders& f) {
    const auto outcome = qo::updater::Server_Update(f.request(), {});
    // A connection alone is not success: one failed script is enough to stop the program, with the
    // first reason printed.
    if (!outcome.connected || !outcome.failures.isEmpty()) {
        std::fprintf(stderr, "update failed: %s\n",
                     outcome.failures.isEmpty() ? "no connection"
                                                : qPrintable(outcome.failures.first().reason));
        std::abort();
    }
}

void BM_UpdaterServerUpdate(benchmark::State& state) {
    UpdateFolders f;
    for (auto _ : state) {
        // Without fresh files the second pass would find the databases current and time the same
        // thing as BM_UpdaterNothingNew.
        state.PauseTiming();
        f.emptyDatabases();
        state.ResumeTiming();
        runUpdate(f);
    }
}
BENCHMARK(BM_UpdaterServerUpdate)->Unit(benchmark::kMillisecond)->Iterations(3);

// Answers NULL whatever the arguments. SQLite rejects a statement that calls an unknown function,
// so runBare registers this under four names, with -1 for any number of arguments.
void stub(sqlite3_context* ctx, int, sqlite3_value**) {
    sqlite3_result_null(ctx);
}

void execOrAbort(sqlite3* h, const QByteArray& sql) {
    char* message = nullptr;
    if (sqlite3_exec(h, sql.constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        std::fprintf(stderr, "%s\n", message);
        std::abort();
    }
}

// Each script's translated text between BEGIN and COMMIT, into one database file.
void runBare(const QString& file, const QList<QByteArray>& scripts) {
    sqlite3* h = nullptr;
    if (sqlite3_open(file.toUtf8().constData(), &h) != SQLITE_OK)
        std::abort();
    for (const char* name : {"qo_flag", "qo_year", "qo_month", "qo_mdy"})
        sqlite3_create_function_v2(h, name, -1, SQLITE_UTF8, nullptr, stub, nullptr, nullptr, nullptr);
    // Run before the first BEGIN: inside a transaction SQLite ignores a change of foreign_keys and
    // does not allow a switch to WAL.
    execOrAbort(h, "PRAGMA foreign_keys = ON; PRAGMA journal_mode = WAL");
    for (const QByteArray& script : scripts)
        execOrAbort(h, "BEGIN;\n" + script + "\nCOMMIT;");
    // Closing the last connection moves the WAL contents into the database file, so that cost
    // falls within the measured time.
    sqlite3_close(h);
}

QList<QByteArray> translated(const QList<qo::server::SchemaScript>& scripts, const QByteArray& extra = {}) {
    QList<QByteArray> out;
    for (const auto& s : scripts)
        out << qo::server::translateDdl(s.text, db::Backend::Sqlite).toUtf8();
    // Appended last and as it stands, without translation, so the extra text must already be valid
    // SQLite.
    if (!extra.isEmpty())
        out << extra;
    return out;
}

void BM_UpdaterBareScripts(benchmark::State& state) {
    UpdateFolders f;
    // The three script lists are translated before the loop, so the bare time holds only opening,
    // executing and closing.
    const QList<QByteArray> master =
        translated(qo::server::schemaScripts(SchemaKind::Master, db::Backend::Sqlite));
    const QList<QByteArray> common =
        translated(qo::server::schemaScripts(SchemaKind::Common, db::Backend::Sqlite), companiesScript());
    const QList<QByteArray> company =
        translated(qo::server::schemaScripts(SchemaKind::Company, db::Backend::Sqlite));
    for (auto _ : state) {
        state.PauseTiming();
        f.emptyDatabases();
        state.ResumeTiming();
        runBare(f.server + QStringLiteral("/master.db"), master);
        runBare(f.server + QStringLiteral("/Rizor_Udirorore.db"), common);
        for (int i = 1; i <= Companies; ++i)
            runBare(f.server + QLatin1Char('/') + companyName(i) + QStringLiteral(".db"), company);
    }
}
BENCHMARK(BM_UpdaterBareScripts)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_UpdaterNothingNew(benchmark::State& state) {
    UpdateFolders f;
    f.emptyDatabases();
    // This untimed update does the real work on the empty files; the loop then finds nothing left
    // to apply.
    runUpdate(f);
    for (auto _ : state)
        runUpdate(f);
}
BENCHMARK(BM_UpdaterNothingNew)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

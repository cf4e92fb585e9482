// Build step: turns the common and company schema scripts into the shipped SQLite images
// Rizor_Udirorore_Data.mdf, QO_Etalon_Data.mdf and the demonstration company's QO_Demo_Data.mdf in the
// given output folder. The demonstration scripts (schema/demo/<common|company>) apply to these images only.
#include "platform/core/error.h"
#include "platform/db/connection.h"
#include "platform/db/transaction.h"
#include "server/server.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

using namespace qo;
using namespace qo::platform::db;

namespace {

// Applies the demonstration scripts of one kind of database, in name order, in one transaction.
void applyDemoScripts(Connection connection, const QString& kind) {
    const QDir folder(QStringLiteral(":/schema/demo/") + kind);
    const QStringList files = folder.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    if (files.isEmpty())
        return;
    Transaction transaction(connection);
    for (const QString& file : files) {
        QFile f(folder.filePath(file));
        if (!f.open(QIODevice::ReadOnly))
            throw Error(err::EngineError, QStringLiteral("Cannot read '%1'.").arg(f.fileName()));
        connection.executeScript(QString::fromUtf8(f.readAll()));
    }
    transaction.commit();
}

void buildImages(const QString& outFolder) {
    QTemporaryDir work;
    if (!work.isValid())
        throw Error(err::EngineError, QStringLiteral("No temporary folder."));
    server::Server server(ConnectionDescriptor::osAccount(work.path(), QString()));
    const QStringList images{QStringLiteral("Rizor_Udirorore"), QStringLiteral("QO_Etalon"),
                             QStringLiteral("QO_Demo")};
    for (const QString& name : images)
        server.createDatabase(name);
    applyDemoScripts(server.open(images[0]), QStringLiteral("common"));
    applyDemoScripts(server.open(images[2]), QStringLiteral("company"));
    for (const QString& name : images) {
        {
            // A single self-contained file: no write-ahead log beside it.
            Connection c = server.open(name);
            c.executeScript(QStringLiteral("PRAGMA journal_mode = DELETE"));
        }
        const QString target = outFolder + QLatin1Char('/') + name + QStringLiteral("_Data.mdf");
        QFile::remove(target);
        if (!QFile::copy(work.path() + QLatin1Char('/') + name + QStringLiteral(".db"), target))
            throw Error(err::EngineError, QStringLiteral("Cannot write '%1'.").arg(target));
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_images <output folder>\n");
        return 2;
    }
    const QString out = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(out);
    try {
        buildImages(out);
    } catch (const Error& e) {
        std::fprintf(stderr, "make_images: %s\n", e.what());
        return 1;
    }
    return 0;
}

// Build step: turns the common and company schema scripts into the shipped SQLite images
// Rizor_Udirorore_Data.mdf and QO_Etalon_Data.mdf in the given output folder.
#include "platform/core/error.h"
#include "platform/db/connection.h"
#include "server/server.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

using namespace qo;
using namespace qo::platform::db;

namespace {

void buildImages(const QString& outFolder) {
    QTemporaryDir work;
    if (!work.isValid())
        throw Error(err::EngineError, QStringLiteral("No temporary folder."));
    server::Server server(ConnectionDescriptor::osAccount(work.path(), QString()));
    server.createDatabase(QStringLiteral("Rizor_Udirorore"));
    server.createDatabase(QStringLiteral("QO_Etalon"));
    for (const QString& name : {QStringLiteral("Rizor_Udirorore"), QStringLiteral("QO_Etalon")}) {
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

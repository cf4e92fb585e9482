#pragma once

// Shared by the readers' fuzz targets: the input written as a file in a folder of its own.
#include "platform/core/error.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace qo::fuzz {

inline QTemporaryDir& folder() {
    static int argc = 1;
    static char name[] = "readers_fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
    static QTemporaryDir dir;
    return dir;
}

inline QString writeInput(const QString& name, const QByteArray& bytes) {
    const QString path = folder().filePath(name);
    QFile file(path);
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(bytes);
    return path;
}

// Runs a read; a qo::Error is a clean refusal, anything else escapes to the fuzzer.
template <typename F> void clean(F&& read) {
    try {
        read();
    } catch (const qo::Error&) {
    }
}

} // namespace qo::fuzz

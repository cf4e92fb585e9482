#pragma once

#include "platform/core/error.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <functional>

namespace qo::test {

inline void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(bytes);
}

inline QByteArray readBytes(const QString& path) {
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

// The error an action raises (number 0 when none).
inline qo::ErrorInfo failureOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const qo::Error& e) {
        return e.info();
    }
    return {};
}

// Descriptors open in this process (a reader that leaves a file open shows here).
inline int openFileCount() {
    return int(
        QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size());
}

} // namespace qo::test

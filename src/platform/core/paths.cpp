/*
 * Works out where the program's data and settings lie and finds files in folders. An environment
 * variable, when set, takes the place of each standard location. Paths are built with "/", and the
 * two folder searches ignore case, so that a name spelled in other capitals is also found on a
 * case-sensitive file system.
 */
#include "platform/core/paths.h"

#include <QDir>
#include <QRegularExpression>
#include <QStandardPaths>
#include <algorithm>

namespace qo::platform::paths {

namespace {
// cleanPath() also drops a final separator, so "/data/q/" becomes "/data/q" and progPath() can add
// its own.
QString fromEnv(const char* name) { return QDir::cleanPath(qEnvironmentVariable(name)); }
} // namespace

QString programFolder() {
    // An empty variable counts as unset; taken as it is, it would make progPath() build paths from
    // the root of the file system.
    if (!qEnvironmentVariableIsEmpty("QUORENDO_HOME"))
        return fromEnv("QUORENDO_HOME");
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Quorendo");
}

QString progPath(const QString& relative) {
    QString rel = normalizePath(relative);
    // Leading separators go, so that "\System\X" and "System/X" give the same path without a
    // doubled "/".
    while (rel.startsWith(QLatin1Char('/')))
        rel.remove(0, 1);
    return programFolder() + QLatin1Char('/') + rel;
}

QString settingsFilePath() {
    if (!qEnvironmentVariableIsEmpty("QUORENDO_REGISTRY"))
        return fromEnv("QUORENDO_REGISTRY");
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Quorendo/registry.json");
}

QString normalizePath(const QString& path) {
    QString p = path;
    p.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return p;
}

QString withFinalSeparator(const QString& path) {
    // Only "/" is recognized, so a path with backslashes must go through normalizePath() first.
    if (path.endsWith(QLatin1Char('/')))
        return path;
    return path + QLatin1Char('/');
}

QString resolveNoCase(const QString& folder, const QString& name) {
    const QDir dir(folder);
    // The exact name is tried first, which settles a folder holding both "a.xml" and "A.xml".
    if (dir.exists(name))
        return dir.filePath(name);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QString& entry : entries)
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return dir.filePath(entry);
    return {};
}

QStringList listFolder(const QString& folder, const QStringList& patterns) {
    // Patterns match without regard to case, as the original file system did.
    QList<QRegularExpression> matchers;
    // The converted pattern must match the whole name: "*.xml" does not take "a.xml.bak". An empty
    // pattern list matches nothing.
    for (const QString& p : patterns)
        matchers << QRegularExpression(QRegularExpression::wildcardToRegularExpression(p),
                                       QRegularExpression::CaseInsensitiveOption);
    QStringList names;
    const QStringList all = QDir(folder).entryList(QDir::Files | QDir::NoDotAndDotDot | QDir::Hidden);
    // A name is added once, even when several patterns match it.
    for (const QString& n : all)
        if (std::any_of(matchers.begin(), matchers.end(), [&](const auto& m) { return m.match(n).hasMatch(); }))
            names << n;
    // Names equal but for case are ordered by the exact comparison, "A.txt" before "a.txt", so the
    // order does not depend on how the folder was read.
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return names;
}

} // namespace qo::platform::paths

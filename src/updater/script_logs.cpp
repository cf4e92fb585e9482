#include "updater/script_logs.h"

#include <QDir>
#include <QFile>

namespace qo::updater {

ScriptLogs::ScriptLogs(QString folder) : folder_(std::move(folder)) {}

void ScriptLogs::reset() const {
    QDir dir(folder_);
    if (!dir.exists() && !QDir().mkpath(folder_))
        return;
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        dir.remove(name);
}

QString ScriptLogs::pathOf(const QString& scriptFile) const {
    return QDir(folder_).filePath(scriptFile + QStringLiteral(".txt"));
}

void ScriptLogs::add(const QString& scriptFile, const QString& entry) const {
    QFile log(pathOf(scriptFile));
    if (!log.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    log.write((entry + QStringLiteral("\r\n")).toUtf8());
}

} // namespace qo::updater

/*
 * Writes one text log per script, keeping files open between entries so that each database's entry
 * need not reopen them. reset comes before a run's first add, since it deletes the logs already
 * there.
 */
#include "updater/script_logs.h"

#include <QDir>
#include <QFile>

namespace qo::updater {

namespace {

// Logs kept open at once; past it they are closed and opened again when next written to.
constexpr std::size_t OpenLogs = 256;

} // namespace

ScriptLogs::ScriptLogs(QString folder) : folder_(std::move(folder)) {}

// Defined here, where QFile is a complete type, as destroying the unique_ptr values requires.
ScriptLogs::~ScriptLogs() = default;

void ScriptLogs::reset() {
    // Closes the logs before their files are deleted.
    open_.clear();
    QDir dir(folder_);
    if (!dir.exists() && !QDir().mkpath(folder_))
        return;
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        dir.remove(name);
}

QString ScriptLogs::pathOf(const QString& scriptFile) const {
    return QDir(folder_).filePath(scriptFile + QStringLiteral(".txt"));
}

void ScriptLogs::add(const QString& scriptFile, const QString& entry) {
    auto at = open_.find(scriptFile);
    if (at == open_.end()) {
        // Closing all of them loses nothing: writes are unbuffered, and a reopened log is appended
        // to.
        if (open_.size() >= OpenLogs)
            open_.clear();
        auto log = std::make_unique<QFile>(pathOf(scriptFile));
        if (!log->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
            return;
        at = open_.emplace(scriptFile, std::move(log)).first;
    }
    at->second->write((entry + QStringLiteral("\r\n")).toUtf8());
}

} // namespace qo::updater

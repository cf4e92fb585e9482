#pragma once

#include <QString>

#include <memory>
#include <unordered_map>

class QFile;

namespace qo::updater {

// The package's LOG folder: one text file per script, <script file name>.txt, that every database's run
// of the script appends its entry to (CR LF lines). A log stays open for the run once written to, each
// entry going to the file as it comes.
class ScriptLogs {
public:
    explicit ScriptLogs(QString folder);
    ~ScriptLogs();
    ScriptLogs(const ScriptLogs&) = delete;
    ScriptLogs& operator=(const ScriptLogs&) = delete;

    const QString& folder() const { return folder_; }
    // Makes the folder when missing and deletes every file in it; files that cannot be deleted stay.
    void reset();
    // Appends one entry to the script's log; a log that cannot be written is passed over.
    void add(const QString& scriptFile, const QString& entry);
    // The log of a script (tests read it).
    QString pathOf(const QString& scriptFile) const;

private:
    QString folder_;
    std::unordered_map<QString, std::unique_ptr<QFile>> open_;
};

} // namespace qo::updater

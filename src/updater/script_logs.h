#pragma once

#include <QString>

namespace qo::updater {

// The package's LOG folder: one text file per script, <script file name>.txt, that every database's run
// of the script appends its entry to (CR LF lines).
class ScriptLogs {
public:
    explicit ScriptLogs(QString folder);

    const QString& folder() const { return folder_; }
    // Makes the folder when missing and deletes every file in it; files that cannot be deleted stay.
    void reset() const;
    // Appends one entry to the script's log; a log that cannot be written is passed over.
    void add(const QString& scriptFile, const QString& entry) const;
    // The log of a script (tests read it).
    QString pathOf(const QString& scriptFile) const;

private:
    QString folder_;
};

} // namespace qo::updater

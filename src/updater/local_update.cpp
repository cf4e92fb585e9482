/*
 * Brings an installation folder up to the contents of an update package and records what was done.
 * runLocalUpdate backs up the installed program, decides by version whether to replace it, then
 * copies three data folders over their namesakes. File copies go through replaceFile, so a target
 * is never left half written. A failed step does not stop the later ones and shows only in the
 * outcome.
 */
#include "updater/local_update.h"

#include "core/value_tests.h"
#include "platform/core/paths.h"
#include "platform/core/services.h"
#include "platform/dialogs/dialog_service.h"
#include "platform/numbers/date_text.h"
#include "platform/system/clock.h"
#include "platform/system/instance_lock.h"
#include "updater/file_replacement.h"
#include "updater/file_versions.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace qo::updater {

namespace {

const QString Program = QLatin1String(ProgramFileName);

// Without a clock service the system clock gives the date, so a backup can still be named.
QDate today() {
    const auto& clock = platform::services().clock;
    return clock ? clock->today() : platform::system::SystemClock().today();
}

// Whether a copy of the program started from that file runs now (it holds its instance lock).
bool programRuns(const QString& executable) {
    platform::system::InstanceLock lock(platform::system::InstanceLock::pathFor(executable));
    // Failing to get the lock, for whatever reason, counts as running and so holds back the
    // replacement.
    if (!lock.tryLock())
        return true;
    lock.unlock();
    return false;
}

// Every file directly in the package's folder over its namesake in the installation's (which must exist).
void copyFolder(const QString& from, const QString& to, QStringList& copied) {
    // The target folder is not created when missing. Subfolders are not entered, and a file that
    // cannot be replaced is left out of the list while the rest go on.
    if (!QFileInfo(from).isDir() || !QFileInfo(to).isDir())
        return;
    for (const QString& name : QDir(from).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString target = QDir(to).filePath(name);
        if (replaceFile(QDir(from).filePath(name), target))
            copied.append(target);
    }
}

} // namespace

QString backupDateText(const QDate& date, const QLocale& locale) {
    QString text = date.toString(platform::numbers::shortDateFormat(locale));
    // A separator left in the date would turn the backup's file name into a path through folders
    // that do not exist.
    text.replace(QLatin1Char('/'), QLatin1Char('_'));
    text.replace(QLatin1Char('\\'), QLatin1Char('_'));
    return text;
}

LocalUpdateOutcome runLocalUpdate(const QString& packageFolder, const QString& installFolder,
                                  const QLocale& locale) {
    LocalUpdateOutcome outcome;
    const bool installed = !core::Is_Blank(installFolder) && core::Folder_Exists(installFolder);
    const QString install = platform::paths::withFinalSeparator(installFolder);
    const QString package = platform::paths::withFinalSeparator(packageFolder);
    if (installed) {
        const QString saveApp = install + QStringLiteral("SaveApp/");
        // The result needs no test: if the folder cannot be made, replaceFile finds no target
        // folder and backedUp stays false.
        QDir().mkpath(saveApp);
        const QString program = install + Program;
        // A backup is named like "15.12.2026_Quorendo", so a second run on the same day replaces
        // the first one's file.
        if (QFileInfo(program).isFile())
            outcome.backedUp =
                replaceFile(program, saveApp + backupDateText(today(), locale) + QLatin1Char('_') + Program);
        const QString newProgram = package + QStringLiteral("EXE/") + Program;
        if (QFileInfo(newProgram).isFile()) {
            const std::optional<int> newer = Compare_File_Versions(newProgram, program);
            if (!newer || *newer == 1) {
                outcome.programRunning = QFileInfo(program).isFile() && programRuns(program);
                if (!outcome.programRunning)
                    outcome.replaced = replaceFile(newProgram, program);
            }
        }
    }
    // Only a blank folder is excluded here, since copyFolder itself checks that both folders
    // exist.
    if (!core::Is_Blank(installFolder)) {
        copyFolder(package + QStringLiteral("ReportDefinition"),
                   install + QStringLiteral("System/ReportDefinition"), outcome.copied);
        copyFolder(package + QStringLiteral("XML_Machete"),
                   install + QStringLiteral("System/IntrastatSave/Machete"), outcome.copied);
        copyFolder(package + QStringLiteral("Layout"), install + QStringLiteral("System/Layout"),
                   outcome.copied);
    }
    return outcome;
}

LocalUpdateOutcome Local_Update(const QString& packageFolder, const QString& installFolder) {
    const LocalUpdateOutcome outcome = runLocalUpdate(packageFolder, installFolder);
    // Shown whatever the outcome holds, so a caller that must know about skipped steps has to read
    // the returned value.
    platform::dialogs::msgBox(QStringLiteral("LOCAL - Actualizare Terminata"), platform::dialogs::Buttons::Ok,
                              platform::dialogs::Icon::None, QStringLiteral("Actualizare"));
    return outcome;
}

} // namespace qo::updater

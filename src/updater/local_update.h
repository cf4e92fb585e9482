#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QStringList>

namespace qo::updater {

// The main program's file name, in the installation folder and in the package's EXE folder.
inline constexpr const char* ProgramFileName = "Quorendo";

// What the local update found and did (the window shows only its closing message).
struct LocalUpdateOutcome {
    bool backedUp = false;
    bool replaced = false;
    bool programRunning = false; // a replacement was due, but the installed program runs
    QStringList copied;          // target paths of the three copies
};

// The backup's date part: the short date, every "/" and "\" made "_" ("15.12.2026", "12_15_2026").
QString backupDateText(const QDate& date, const QLocale& locale);

// Brings the installation folder up to the package: a dated backup of the installed program in SaveApp,
// the package's program in its place when it is newer (or the installed one carries no version, or is
// missing) and no copy of it runs, then the report definitions, XML templates and grid layouts copied over
// their namesakes. `installFolder` is the program folder box ("" or ending in "/"); a blank one is a missing
// folder. Every step that fails is passed over. Today's date comes from the clock of the services.
LocalUpdateOutcome runLocalUpdate(const QString& packageFolder, const QString& installFolder,
                                  const QLocale& locale = QLocale());

// The local update, then its closing message "LOCAL - Actualizare Terminata".
LocalUpdateOutcome Local_Update(const QString& packageFolder, const QString& installFolder);

} // namespace qo::updater

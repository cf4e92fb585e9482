#pragma once

#include "core/startup.h"

#include <QString>

// The files shipped beside the program (the database images, later report definitions and templates)
// and their first copy into the program folder.
namespace qo::login {

// The installed share folder: QUORENDO_SHARE when set, else the first of <program dir>/../share,
// <program dir>/../../share and <program dir>/../share/quorendo that exists; "" when none does.
QString shippedFilesFolder();

// Copies every file of `shareFolder` (sub-folders included) that the program folder does not hold yet;
// files already there are never replaced. Returns the number of files copied.
int seedProgramFolder(const QString& shareFolder);

// The program's start: the start-up routine, with the shipped files of `shareFolder` taken into the
// program folder only once the previous-instance test has passed, so that a refused second start leaves
// the folder as it was.
core::StartupResult startProgram(platform::system::InstanceLock& lock, const QString& shareFolder);

} // namespace qo::login

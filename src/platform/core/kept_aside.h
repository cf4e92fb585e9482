#pragma once

#include <QString>

namespace qo::platform {

// Moves a file the program cannot read out of the way, never deleting it: renamed in its folder to
// <name>.corrupt-<date>-<time>, with -2, -3 ... added when that name is taken. Returns the full path it
// now has, "" when it could not be moved (it then stays where it was).
QString keepAside(const QString& path);

} // namespace qo::platform

#pragma once

#include <QString>

namespace qo::platform {

// A named step of work that a power cut may interrupt (making a database, writing a company's row).
// When the environment variable QO_KILL_AT names the step ("step", or "step:subject" for one subject,
// such as a database), the process ends there at once by SIGKILL, leaving what a power cut would
// leave; the crash tests set it in a child process. Otherwise it does nothing.
void crashPoint(const char* step, const QString& subject = {});

} // namespace qo::platform

/*
 * Kills the process at the step an environment variable names, and returns at once when the
 * variable is unset or empty.
 */
#include "platform/core/crash_point.h"

#include <QByteArray>

#include <csignal>
#include <cstdlib>

namespace qo::platform {

void crashPoint(const char* step, const QString& subject) {
    const char* wanted = std::getenv("QO_KILL_AT");
    if (!wanted || !*wanted)
        return;
    const QByteArray name(step);
    const QByteArray at(wanted);
    // SIGKILL cannot be caught, so no destructor or buffer flush runs.
    if (at == name || (!subject.isEmpty() && at == name + ':' + subject.toUtf8()))
        std::raise(SIGKILL);
}

} // namespace qo::platform

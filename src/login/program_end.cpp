/*
 * Ends the program through a replaceable hook, falling back to unloading the windows and leaving
 * the event loop.
 */
#include "login/program_end.h"

#include "platform/forms/form_registry.h"

#include <QCoreApplication>

namespace qo::login {

namespace {
std::function<void()>& endHook() {
    static std::function<void()> hook;
    return hook;
}
} // namespace

void endProgram() {
    // An empty function counts as no hook, so passing one to setProgramEnd() brings the default
    // back.
    if (endHook()) {
        endHook()();
        return;
    }
    platform::forms::registry().unloadAllExcept();
    QCoreApplication::exit(0);
}

void setProgramEnd(std::function<void()> end) {
    endHook() = std::move(end);
}

} // namespace qo::login

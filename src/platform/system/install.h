#pragma once

#include "platform/core/services.h"

namespace qo::platform::system {

// Fills the system services of `services` (facts, clock, opener, mail, starter, launcher) with the real
// ones; the locale is captured now.
void installRealSystemServices(Services& services);

// Fills them with the test stand-ins: settable facts, a fixed clock and recorders.
void installFakeSystemServices(Services& services);

} // namespace qo::platform::system

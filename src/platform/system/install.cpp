/*
 * Fills the six system slots of a services record, either with objects that reach the machine or
 * with in-memory ones. Each call makes new objects, so installing again drops earlier settings and
 * recordings from the record.
 */
#include "platform/system/install.h"

#include "platform/system/clock.h"
#include "platform/system/desktop.h"
#include "platform/system/fakes.h"
#include "platform/system/system_facts.h"

namespace qo::platform::system {

void installRealSystemServices(Services& services) {
    services.system = std::make_shared<RealSystemFacts>();
    services.clock = std::make_shared<SystemClock>();
    services.opener = std::make_shared<DesktopOpener>();
    services.mail = std::make_shared<XdgMailComposer>();
    services.starter = std::make_shared<DetachedStarter>();
    services.launcher = std::make_shared<DetachedLauncher>();
}

void installFakeSystemServices(Services& services) {
    // The fakes start with their default values: the recorders have empty lists and answer true
    // until a test changes them.
    services.system = std::make_shared<FakeSystemFacts>();
    services.clock = std::make_shared<FixedClock>();
    services.opener = std::make_shared<RecordingOpener>();
    services.mail = std::make_shared<RecordingMailComposer>();
    services.starter = std::make_shared<RecordingStarter>();
    services.launcher = std::make_shared<RecordingLauncher>();
}

} // namespace qo::platform::system

/*
 * Keeps one set of services for the whole process, created on first use, which a scope can
 * exchange and later put back.
 */
#include "platform/core/services.h"

namespace qo::platform {

Services& services() {
    static Services current;
    return current;
}

ScopedServices::ScopedServices(Services replacement) : saved_(services()) { services() = std::move(replacement); }

ScopedServices::~ScopedServices() { services() = std::move(saved_); }

} // namespace qo::platform

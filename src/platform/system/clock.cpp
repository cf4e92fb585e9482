/*
 * Reads the machine's local date and time from Qt afresh on every call.
 */
#include "platform/system/clock.h"

namespace qo::platform::system {

QDate SystemClock::today() const {
    return QDate::currentDate();
}

QDateTime SystemClock::now() const {
    return QDateTime::currentDateTime();
}

FixedClock::FixedClock(QDateTime at) : at_(std::move(at)) {}

} // namespace qo::platform::system

#pragma once

#include <QString>

namespace qo::platform::system {
struct AppVersion;
}

namespace qo::login {

// The version as the windows show it: the major number, a full stop, then the minor number and the
// revision written one after the other (2, 4, 0 give "2.40"; 3, 1, 12 give "3.112").
QString versionDigits(const platform::system::AppVersion& version);

// The version of the running program, written as above.
QString programVersionDigits();

} // namespace qo::login

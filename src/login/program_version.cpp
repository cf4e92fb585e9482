/*
 * Formats the program version, taken from the system service when there is one and from the
 * compiled-in values otherwise.
 */
#include "login/program_version.h"

#include "platform/core/services.h"
#include "platform/system/system_facts.h"

namespace qo::login {

QString versionDigits(const platform::system::AppVersion& version) {
    // Nothing separates minor from revision: 2, 4, 10 and 2, 41, 0 both give "2.410", so the text
    // cannot be split back or compared.
    return QString::number(version.major) + QLatin1Char('.') + QString::number(version.minor) +
           QString::number(version.revision);
}

QString programVersionDigits() {
    const auto& facts = platform::services().system;
    return versionDigits(facts ? facts->appVersion() : platform::system::compiledAppVersion());
}

} // namespace qo::login

#include "platform/system/program_locale.h"

namespace qo::platform::system {

bool isUnchosenLocaleName(const QString& name) {
    // "language_TERRITORY.encoding@modifier": only the part before the encoding names the conventions.
    const QString conventions = name.section(u'.', 0, 0).section(u'@', 0, 0).trimmed();
    return conventions.isEmpty() || conventions == QLatin1String("C") ||
           conventions == QLatin1String("POSIX");
}

QLocale programLocale(const QLocale& environment) {
    if (isUnchosenLocaleName(environment.name()) || environment.language() == QLocale::C)
        return QLocale(QLocale::Romanian, QLocale::Romania);
    return environment;
}

void applyProgramLocale() {
    // Another locale stays the system's own (whose dates may follow LC_TIME apart from its numbers).
    const QLocale system = QLocale::system();
    const QLocale chosen = programLocale(system);
    if (chosen != system)
        QLocale::setDefault(chosen);
}

} // namespace qo::platform::system

#pragma once

#include <QList>
#include <QStringView>
#include <QVariant>

namespace qo::core {

namespace settings_catalog {
struct Setting;
}

// A group key and the values it is created with.
struct SettingsGroup {
    QStringView key;
    QList<std::pair<const settings_catalog::Setting*, QVariant>> defaults;
};

// The groups seeded at start-up, in seeding order, with the values of this workstation.
QList<SettingsGroup> defaultGroups();

// Seeds the store at start-up: rewrites AppPath with the program folder, and creates each of the
// groups Culori, Zecimale, Diverse and the vendor's record (the program's name, no telephone) that does
// not exist yet with its default values. A group
// that exists is never completed or reset; the server key is left to the server configuration.
void Write_Default_Settings();

} // namespace qo::core

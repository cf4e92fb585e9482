#include "core/default_settings.h"

#include "core/registry_operations.h"
#include "core/settings_catalog.h"
#include "platform/core/error.h"
#include "platform/core/go_on.h"
#include "platform/core/paths.h"
#include "platform/core/services.h"
#include "platform/dialogs/dialog_types.h"
#include "platform/system/system_facts.h"
#include "platform/ui/colors.h"

#include <QDir>
#include <QStandardPaths>

namespace qo::core {

namespace sc = settings_catalog;

namespace {

using qo::platform::ui::ole::Blue;
using qo::platform::ui::ole::LightGrey;
using qo::platform::ui::ole::PaleYellow;
using qo::platform::ui::ole::White;
const QString Placeholder = QStringLiteral("XXXXX");

QString programFolderNative() {
    return QDir::toNativeSeparators(platform::paths::programFolder());
}

QString reportDefinitionFolder() {
    return platform::paths::programFolder() + QStringLiteral("/System/ReportDefinition");
}

QString documentsFolder() {
    const auto& system = platform::services().system;
    return system ? system->documentsFolder()
                  : QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString declarationSaveFolder() {
    return documentsFolder() + QStringLiteral("/INTRASTAT/declaratii/");
}

quint32 root() {
    return Registry_Root(sc::RootName.toString());
}

// Creates a missing key; true when it exists afterwards.
bool createMissing(const QString& key) {
    return Registry_Key_Exists(root(), key) || Registry_Create_Key(key, root()) == 0;
}

} // namespace

QList<SettingsGroup> defaultGroups() {
    return {
        {sc::keys::Colors,
         {{&sc::EvenRowStyle_BackColor, LightGrey},
          {&sc::OddRowStyle_BackColor, PaleYellow},
          {&sc::HighlightRowStyle_BackColor, Blue},
          {&sc::HighlightRowStyle_ForeColor, White},
          {&sc::Meniu_Color, PaleYellow}}},
        {sc::keys::Decimals,
         {{&sc::UseFormat, QStringLiteral("1")},
          {&sc::ZecRotCalcule, QStringLiteral("4")},
          {&sc::ZecRotLEI, QStringLiteral("0")},
          {&sc::ZecRotValuta, QStringLiteral("2")},
          {&sc::NrZecTaxare, QStringLiteral("0")}}},
        {sc::keys::Misc,
         {{&sc::ReportDefinitionPath, reportDefinitionFolder()},
          {&sc::Nume_1, Placeholder},
          {&sc::Nume_2, Placeholder},
          {&sc::Functie_1, Placeholder},
          {&sc::Functie_2, Placeholder},
          {&sc::DirectorSalvare, declarationSaveFolder()}}},
        {sc::keys::Vendor,
         {{&sc::NumeFirma, platform::dialogs::applicationTitle()}, {&sc::Telefon, QString()}}},
    };
}

void Write_Default_Settings() {
    // Seeding shows nothing and never stops the start: values the settings file cannot take (75) are
    // skipped with the rest of their group, as a group whose key cannot be created is.
    goOn([] {
        if (createMissing(sc::keys::Product.toString()))
            writeSetting(sc::AppPath, programFolderNative());
    });

    bool seededMisc = false;
    for (const SettingsGroup& group : defaultGroups()) {
        const QString key = group.key.toString();
        if (Registry_Key_Exists(root(), key))
            continue;
        if (Registry_Create_Key(key, root()) != 0)
            continue;
        seededMisc = seededMisc || group.key == sc::keys::Misc;
        goOn([&group] {
            for (const auto& [setting, value] : group.defaults)
                writeSetting(*setting, value);
        });
    }
    // The save folder this first start has just set is the program's own choice: it exists from now on,
    // so the first declaration file gets its copy there. A folder the user sets later is the user's.
    if (!seededMisc)
        return;
    goOn([] {
        const QString folder = declarationSaveFolder();
        if (readSetting(sc::DirectorSalvare).toString() == folder)
            QDir().mkpath(folder);
    });
}

} // namespace qo::core

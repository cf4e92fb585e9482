#include "core/registry_operations.h"

#include "core/settings_catalog.h"
#include "platform/core/services.h"
#include "platform/settings/store.h"

namespace qo::core {

namespace {

// The store in force. Without one installed, a store on the workstation's settings file; it keeps no
// state besides the file name, so a fresh one sees exactly what an installed one would.
std::shared_ptr<platform::settings::Store> currentStore() {
    if (std::shared_ptr<platform::settings::Store> store = platform::services().settings)
        return store;
    return std::make_shared<platform::settings::Store>();
}

} // namespace

quint32 Registry_Root(const QString& rootName) {
    return platform::settings::Store::rootHandle(rootName);
}

bool Registry_Key_Exists(quint32 root, const QString& keyPath) {
    return currentStore()->keyExists(root, keyPath);
}

qint32 Registry_Create_Key(const QString& keyPath, quint32 root) {
    return currentStore()->createKey(keyPath, root);
}

void Registry_Write_Value(quint32 root, const QString& keyPath, const QString& valueName,
                          const QVariant& value, int type) {
    currentStore()->writeValue(root, keyPath, valueName, value, type);
}

QVariant Registry_Read_Value(quint32 root, const QString& keyPath, const QString& valueName) {
    return currentStore()->readValue(root, keyPath, valueName);
}

QVariant readSetting(const settings_catalog::Setting& setting) {
    return Registry_Read_Value(Registry_Root(settings_catalog::RootName.toString()), setting.keyPath(),
                               setting.valueName());
}

void writeSetting(const settings_catalog::Setting& setting, const QVariant& value) {
    Registry_Write_Value(Registry_Root(settings_catalog::RootName.toString()), setting.keyPath(),
                         setting.valueName(), value, setting.type);
}

} // namespace qo::core

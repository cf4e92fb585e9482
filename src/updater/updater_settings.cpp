/*
 * Gathers the installation values the updater starts from and brings typed folder text into the
 * form the update uses. One helper turns a missing, null or unreadable setting into an empty
 * string, so the caller needs no error handling.
 */
#include "updater/updater_settings.h"

#include "core/registry_operations.h"
#include "core/settings_catalog.h"
#include "core/value_tests.h"
#include "platform/core/error.h"
#include "platform/core/paths.h"

#include <exception>

namespace qo::updater {

namespace catalog = core::settings_catalog;

namespace {

QString readText(const catalog::Setting& setting) {
    try {
        const QVariant value = core::readSetting(setting);
        return value.isValid() && !value.isNull() ? value.toString() : QString();
    } catch (const std::exception&) {
        return {};
    }
}

} // namespace

UpdaterSettings Read_Updater_Settings() {
    UpdaterSettings s;
    s.serverName = readText(catalog::ServerName);
    s.databaseName = readText(catalog::DataBaseName);
    s.appPath = readText(catalog::AppPath);
    s.reportPath = readText(catalog::ReportDefinitionPath);
    return s;
}

QString folderBoxText(const QString& text) {
    if (core::Is_Blank(text))
        return text; // names no folder, and never the root folder
    // Separators are normalised before the ending is checked, so "C:\Date\" becomes "C:/Date/"
    // without a doubled "/".
    return platform::paths::withFinalSeparator(platform::paths::normalizePath(text));
}

} // namespace qo::updater

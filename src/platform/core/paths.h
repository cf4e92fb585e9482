#pragma once

#include <QString>
#include <QStringList>

namespace qo::platform::paths {

// The installation's data root: QUORENDO_HOME, else <GenericDataLocation>/Quorendo. No final separator.
QString programFolder();

// A path below the program folder; `relative` may use "\" or "/".
QString progPath(const QString& relative);

// The settings file: QUORENDO_REGISTRY, else <GenericConfigLocation>/Quorendo/registry.json.
QString settingsFilePath();

// Turns "\" into "/" (paths from settings, typing or fixed texts).
QString normalizePath(const QString& path);

// Appends the final "/" when it is missing.
QString withFinalSeparator(const QString& path);

// The path of a file in `folder` whose name equals `name` ignoring case; "" when there is none.
// An exact match wins over a case-insensitive one.
QString resolveNoCase(const QString& folder, const QString& name);

// File names (not paths) in `folder` matching the wildcard patterns, in case-insensitive name order.
QStringList listFolder(const QString& folder, const QStringList& patterns = {QStringLiteral("*")});

} // namespace qo::platform::paths

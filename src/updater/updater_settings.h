#pragma once

#include <QString>

// What the updater reads of the main program's settings, and how it takes a folder typed in its boxes.
namespace qo::updater {

// The installation as the main program's settings file describes it; a value that is missing, or that
// cannot be read, is "".
struct UpdaterSettings {
    QString serverName;
    QString databaseName;
    QString appPath;
    QString reportPath;
};

// Reads ServerName, DataBaseName, AppPath and ReportDefinitionPath, in that order, each on its own: one
// read that fails leaves its value empty and the next still runs.
UpdaterSettings Read_Updater_Settings();

// A folder box's text as the update uses it: "\" read as "/", and a final "/" appended when missing. A
// blank text ("" or " ") stays as it is: it names no folder, and never the root folder.
QString folderBoxText(const QString& text);

} // namespace qo::updater

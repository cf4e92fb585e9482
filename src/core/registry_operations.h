#pragma once

#include <QString>
#include <QVariant>
#include <QtGlobal>

// The registry routines every window reads and writes settings through. They work on the store in
// force (services().settings, else the workstation's settings file) and never show a message: a
// missing key or value reads as Empty, a write into a missing key is lost. A value the settings file
// cannot take (it cannot be written or locked, or a newer version of the program wrote it) raises 75
// from Registry_Write_Value, so that its caller reports it or, where its window says so, ignores it.
namespace qo::core {

// The handle of a root named exactly ("HKEY_LOCAL_MACHINE", ...); 0 for anything else.
quint32 Registry_Root(const QString& rootName);

bool Registry_Key_Exists(quint32 root, const QString& keyPath);

// Creates the key and its missing parents: 0, or the error code. Key path first, root second.
qint32 Registry_Create_Key(const QString& keyPath, quint32 root);

// Type 1 writes text, type 4 a 32-bit number; other types write nothing. 75 when the file cannot
// take the value.
void Registry_Write_Value(quint32 root, const QString& keyPath, const QString& valueName,
                          const QVariant& value, int type);

// The text, the 32-bit number, or Empty.
QVariant Registry_Read_Value(quint32 root, const QString& keyPath, const QString& valueName);

namespace settings_catalog {
struct Setting;
}

// A declared setting under HKEY_LOCAL_MACHINE, read or written with its declared type.
QVariant readSetting(const settings_catalog::Setting& setting);
void writeSetting(const settings_catalog::Setting& setting, const QVariant& value);

} // namespace qo::core

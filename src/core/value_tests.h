#pragma once

#include <QString>
#include <QVariant>

// Blank and default tests for values read from the database or from controls, and the existence
// tests for files and folders. Stateless; every window uses them.
namespace qo::core {

// True for Null, Empty, "" and " " (and for values that cannot be tested, such as lists). When
// `showMessage` is set and the value is blank, shows "<label>  -  Obligatoriu de completat !".
bool Is_Blank(const QVariant& value, const QString& label = QStringLiteral("D"), bool showMessage = false);

// The value, or `defaultValue` when the value is Null, Empty or "".
QVariant Value_Or_Default(const QVariant& value, const QVariant& defaultValue);

// The value, or `defaultValue` when it is Null, Empty, "" or numerically zero (a text by the number
// written at its start, "." being the only decimal point).
QVariant Number_Or_Default(const QVariant& value, const QVariant& defaultValue);

// The text trimmed and without one pair of surrounding double quotes. Throws on a lone double quote.
QString Strip_Quotes(const QString& text);

// True when the path names a file that can be opened for reading (quotes and blanks around it
// ignored, one final separator dropped); false for folders and on any failure.
bool File_Exists(const QString& path);

// True when a search on the path finds anything: an existing folder (with or without the final
// separator), a file, or a wildcard pattern that matches. False for a blank path.
bool Folder_Exists(const QString& path);

} // namespace qo::core

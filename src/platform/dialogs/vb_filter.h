#pragma once

#include <QString>
#include <QStringList>

namespace qo::platform::dialogs {

// One pattern made to match names whatever their letter case ("*.xls" -> "*.[xX][lL][sS]"); "*.*"
// becomes "*" so that names without a dot match too.
QString caseInsensitivePattern(const QString& pattern);

// Turns a filter of the form "Description|pattern;pattern|Description|pattern|" into Qt name filters,
// one per pair: "Description (p1 p2)" with the patterns made case-insensitive. A pair without a
// pattern is dropped; a trailing "|" is allowed.
QStringList translateVbFilter(const QString& vbFilter);

} // namespace qo::platform::dialogs

#pragma once

#include <QString>
#include <QStringList>

namespace qo::platform::db::sqltext {

// Splits a script into statements at the ";" outside quotes, comments and dollar-quoted bodies;
// empty statements are dropped.
QStringList splitStatements(const QString& script);

// The text with its comments replaced by blanks (quoted text kept).
QString withoutComments(const QString& text);

} // namespace qo::platform::db::sqltext

#pragma once

#include <QString>
#include <QStringList>

namespace qo::core {

// Cuts `text` at every occurrence of `separator` (case-sensitive, parts not trimmed) and returns the
// number of parts, never 0. `result` is rebuilt: element 0 is always the empty text and the parts
// follow from element 1. "a,,b" at "," gives "a", "", "b"; an empty text one empty part; a text without
// the separator the whole text; a separator at an end an empty first or last part. An empty separator
// gives the whole text as the one part. More than 32767 parts raise an overflow (6).
qint16 Split_Text(QStringList& result, const QString& text, const QString& separator);

} // namespace qo::core

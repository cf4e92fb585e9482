#pragma once

#include <QString>

namespace qo::reference {

// The caption of a read-only list window with its row count: "<caption>  Total Inregistrari :  <count>".
// A caption that already carries a count part keeps one, with the new count.
QString Caption_With_Count(const QString& caption, qint64 count);

} // namespace qo::reference

#pragma once

#include "platform/pages/page_values.h"

#include <QString>

namespace qo::platform::report {

// A header or footer text for one page: \p becomes the page number (1-based), \P the number of pages.
QString expandPageFields(const QString& text, int pageNumber, int pageCount);

} // namespace qo::platform::report

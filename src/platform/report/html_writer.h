#pragma once

#include "platform/pages/page_values.h"

#include <QByteArray>
#include <QString>

namespace qo::platform::report {

// The pages as one HTML document: one block of the paper's size per page, every item absolutely placed
// in it (points from the paper's corner), pictures inline as PNG.
QByteArray pagesToHtml(const PageModel& model);

// Writes pagesToHtml to a file, whole or not at all; raises 75 when the file cannot be written.
void renderToHtml(const PageModel& model, const QString& path);

} // namespace qo::platform::report

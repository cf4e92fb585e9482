#pragma once

#include "platform/pages/page_values.h"

#include <QStringList>

class QPainter;

namespace qo::platform::report {

// Draws one page (0-based) on a painter whose device starts at the paper's top-left corner; the scale
// follows the device's resolution. A page out of range draws nothing.
void paint(const PageModel& model, QPainter& painter, int page);

// Writes the model as a PDF file, one PDF page per page, replacing an earlier file whole or not at all;
// throws qo::Error 75 when the file cannot be written.
void renderToPdf(const PageModel& model, const QString& path);

// The texts of one page in reading order (top to bottom, then left to right); tests read pages this way.
QStringList pageTexts(const PageModel& model, int page);

} // namespace qo::platform::report

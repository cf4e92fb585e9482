#pragma once

#include <QSize>

class QWidget;

namespace qo::purchases::header_layout {

// Places the header controls already made on `area` (found by name) in three framed columns and a
// bottom row, with their captions, colours and tips, gives `area` the header's size, and makes the
// area at the foot of the right column that holds the window's buttons, which it returns.
QWidget* layOut(QWidget* area);

// The header's designed size in twips.
QSize sizeTwips();

} // namespace qo::purchases::header_layout

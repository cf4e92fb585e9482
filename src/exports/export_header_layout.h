#pragma once

#include <QSize>

class QWidget;

namespace qo::exports::header_layout {

// Places the header controls already made on the page frame `frame` of page `page` (0 to 4, found by
// name), with their captions, headings, colours and tips, and gives the frame the page's size.
void layOutPage(int page, QWidget* frame);

// The designed size of a page, in twips.
QSize pageSizeTwips();

} // namespace qo::exports::header_layout

#pragma once

class QAbstractItemView;

namespace qo::platform::grid {

// The pixels a designed column width (twips) takes in a grid or list view. The design's widths hold their
// text in the designed font from one cell edge to the other; here the text is drawn in the font that
// stands in for it (wider by ui::substituteWidthRatio) and the style insets it from both edges of the
// cell, beside the grid line. The column gains both, so that what the design fitted fits. The one place
// where the grids' and lists' designed widths become pixels; columnTwips goes back (a dragged width).
int columnPixels(const QAbstractItemView& view, int twips);
int columnTwips(const QAbstractItemView& view, int pixels);

// What the view's style takes of a cell's width besides its text: the insets and the grid line.
int cellChrome(const QAbstractItemView& view);

} // namespace qo::platform::grid

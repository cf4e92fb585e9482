#pragma once

#include <QHeaderView>

namespace qo::platform::grid {

// The grid's heading row. A heading whose model gives it a background colour is painted flat in that
// colour, as given (styles would shade it), with its caption and a thin border; the others as the
// style paints them.
class HeadingView : public QHeaderView {
public:
    using QHeaderView::QHeaderView;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};

} // namespace qo::platform::grid

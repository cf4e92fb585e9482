#include "platform/grid/column_width.h"

#include "platform/ui/fonts.h"

#include <QStyle>
#include <QTableView>

namespace qo::platform::grid {

int cellChrome(const QAbstractItemView& view) {
    // The style draws a cell's text this far in from each edge (the focus frame's margin and one pixel).
    const int inset = view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1;
    const auto* table = qobject_cast<const QTableView*>(&view);
    return 2 * inset + (table && table->showGrid() ? 1 : 0);
}

int columnPixels(const QAbstractItemView& view, int twips) {
    if (twips <= 0)
        return 0;
    return ui::designedTextWidth(twips, view.font()) + cellChrome(view);
}

int columnTwips(const QAbstractItemView& view, int pixels) {
    return ui::designedTextTwips(qMax(0, pixels - cellChrome(view)), view.font());
}

} // namespace qo::platform::grid

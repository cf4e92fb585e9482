// Merged cells: the runs of equal adjacent cells of the columns that merge, shown as one cell each.
#include "platform/grid/grid.h"
#include "platform/grid/recordset_model.h"

#include <QSet>

namespace qo::platform::grid {

void Grid::applyMerges() {
    bool any = false;
    for (int col = 0; col < gridColumnCount(); ++col)
        any = any || gridColumn(col).merge != GridColumn::MergeNone;
    // Grids without merged columns keep no spans: nothing to clear on every change.
    if (!any && !merged_)
        return;
    merged_ = any;
    clearSpans();
    const int rows = model_->dataRowCount();
    // Where the runs of the nearest visible merged column on the left start.
    QSet<int> leftBreaks;
    bool haveLeft = false;
    for (int col = 0; col < gridColumnCount(); ++col) {
        const GridColumn& c = gridColumn(col);
        if (c.merge == GridColumn::MergeNone || !c.visible)
            continue;
        const bool restricted = c.merge == GridColumn::MergeRestricted && haveLeft;
        QSet<int> breaks;
        int start = 0;
        QString startText;
        for (int row = 0; row <= rows; ++row) {
            const QString text =
                row < rows ? model_->data(model_->index(row, col), Qt::DisplayRole).toString() : QString();
            const bool newRun =
                row == rows || row == 0 || text != startText || (restricted && leftBreaks.contains(row));
            if (!newRun)
                continue;
            if (row - start > 1)
                setSpan(start, col, row - start, 1);
            start = row;
            startText = text;
            breaks.insert(row);
        }
        leftBreaks = breaks;
        haveLeft = true;
    }
}

int Grid::mergedRowSpan(int row, int col) const {
    return rowSpan(row, col);
}

} // namespace qo::platform::grid

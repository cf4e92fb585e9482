// The grouping area's state and the row selection calls.
#include "platform/grid/grid.h"
#include "platform/grid/recordset_model.h"

#include <QItemSelectionModel>

namespace qo::platform::grid {

void Grid::setGroupingCaption(const QString& caption) {
    groupingCaption_ = caption;
}

void Grid::setGroupColumns(const QStringList& fieldNames) {
    QStringList grouped;
    for (const QString& name : fieldNames) {
        const int col = columnOfField(name);
        if (col < 0)
            continue;
        const QString field = gridColumn(col).dataField;
        if (!grouped.contains(field, Qt::CaseInsensitive))
            grouped << field;
    }
    if (grouped == groupColumns_)
        return;
    groupColumns_ = grouped;
    if (events_.groupingChanged)
        events_.groupingChanged();
    Q_EMIT groupingChanged();
}

void Grid::selectRow(int row, bool addToSelection) {
    if (row < 0 || row >= model_->rowCount() || model_->isNewRowLine(row) || model_->columnCount() == 0)
        return;
    const QItemSelection rowCells(model_->index(row, 0), model_->index(row, model_->columnCount() - 1));
    selectionModel()->select(rowCells, addToSelection ? QItemSelectionModel::Select
                                                      : QItemSelectionModel::ClearAndSelect);
}

} // namespace qo::platform::grid

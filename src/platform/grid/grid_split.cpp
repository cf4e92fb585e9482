// The split grid: the first columns kept in place in a pane laid over the grid's left edge (the
// frozen-column technique), and the column order the user may change by dragging headings.
#include "platform/grid/column_width.h"
#include "platform/grid/frozen_pane.h"
#include "platform/grid/grid.h"
#include "platform/grid/grid_delegate.h"
#include "platform/grid/heading_view.h"
#include "platform/grid/recordset_model.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QScrollBar>

namespace qo::platform::grid {

FrozenPane::FrozenPane(Grid* grid) : QTableView(grid), grid_(grid) {
    setHorizontalHeader(new HeadingView(Qt::Horizontal, this));
    setModel(grid->model());
    setSelectionModel(grid->selectionModel());
    // A reset of the rows (sort, filter, re-read) also resets the shared selection through this pane,
    // after the grid has put its current cell back: the grid puts it back once more.
    connect(grid->model(), &QAbstractItemModel::modelReset, this, [grid] {
        QScopedValueRollback<bool> silent(grid->quiet_, true);
        grid->onPositionMoved();
    });
    setItemDelegate(grid->itemDelegate());
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::NoFrame);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setWordWrap(false);
    verticalHeader()->hide();
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setSectionsMovable(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(grid->horizontalHeader()->defaultAlignment());
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The cells of both panes lie side by side: both scroll the rows together.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, grid->verticalScrollBar(), &QScrollBar::setValue);
    connect(grid->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(), &QScrollBar::setValue);
    connect(horizontalHeader(), &QHeaderView::sectionClicked, grid, [grid](int col) {
        if (grid->events().headClick)
            grid->events().headClick(col);
    });
}

void FrozenPane::mousePressEvent(QMouseEvent* event) {
    const QModelIndex index = indexAt(event->position().toPoint());
    // A press on another row leaves the current one: the grid's gate decides, as for its own cells.
    if (grid_->editor_ && !grid_->finishCellEdit()) {
        if (grid_->editor_)
            grid_->editor_->setFocus();
        event->accept();
        return;
    }
    if (index.isValid() && grid_->currentIndex().isValid() && index.row() != grid_->currentIndex().row() &&
        !grid_->commitRow()) {
        event->accept();
        return;
    }
    if (!grid_->hasFocus())
        grid_->setFocus(Qt::MouseFocusReason);
    QTableView::mousePressEvent(event);
}

void FrozenPane::mouseDoubleClickEvent(QMouseEvent* event) {
    if (grid_->events().dblClick)
        grid_->events().dblClick();
    QTableView::mouseDoubleClickEvent(event);
}

void FrozenPane::wheelEvent(QWheelEvent* event) {
    QApplication::sendEvent(grid_->viewport(), event);
}

QTableView* Grid::frozenPane() const {
    return frozen_;
}

void Grid::setSplit(int columns) {
    columns = qBound(0, columns, gridColumnCount());
    if (columns == split_ && (columns == 0) == (frozen_ == nullptr))
        return;
    split_ = columns;
    if (split_ == 0) {
        delete frozen_;
        frozen_ = nullptr;
        setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
        horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    } else {
        if (!frozen_) {
            frozen_ = new FrozenPane(this);
            viewport()->stackUnder(frozen_);
        }
        // Whole columns scroll under the pane: only a scroll by pixels shows the first scrolled one whole.
        setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        // The frozen columns lead, whatever order the headings were dragged into.
        for (int col = 0; col < split_; ++col)
            moveToVisual(col, col);
    }
    applySplit();
    updateGeometries();
}

int Grid::frozenWidth() const {
    int width = 0;
    for (int col = 0; col < split_; ++col)
        if (!isColumnHidden(col))
            width += columnWidth(col);
    return width;
}

void Grid::applySplit() {
    if (!frozen_)
        return;
    split_ = qMin(split_, gridColumnCount());
    for (int col = 0; col < gridColumnCount(); ++col) {
        // The edge of the last frozen heading lies beside the pane: it must not resize the pane either.
        horizontalHeader()->setSectionResizeMode(col, col < split_ ? QHeaderView::Fixed
                                                                   : QHeaderView::Interactive);
        const bool shown = col < split_ && gridColumn(col).visible;
        frozen_->setColumnHidden(col, !shown);
        if (shown)
            frozen_->setColumnWidth(col, columnWidth(col));
    }
    frozen_->setSelectionBehavior(selectionBehavior());
    frozen_->setSelectionMode(selectionMode());
    frozen_->setVerticalScrollMode(verticalScrollMode());
    frozen_->verticalHeader()->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
    frozen_->setPalette(palette());
    frozen_->setFont(font());
    frozen_->setShowGrid(showGrid());
    frozen_->setGridStyle(gridStyle());
    placeFrozenPane();
}

void Grid::placeFrozenPane() {
    if (!frozen_)
        return;
    const QRect vp = viewport()->geometry();
    const bool headings = !horizontalHeader()->isHidden();
    const int headerHeight = headings ? horizontalHeader()->height() : 0;
    frozen_->horizontalHeader()->setFixedHeight(headerHeight);
    frozen_->horizontalHeader()->setHidden(!headings);
    frozen_->setGeometry(vp.left(), vp.top() - headerHeight, qMin(frozenWidth(), vp.width()),
                         vp.height() + headerHeight);
    frozen_->verticalScrollBar()->setValue(verticalScrollBar()->value());
    frozen_->show();
}

void Grid::scrollTo(const QModelIndex& index, ScrollHint hint) {
    if (!frozen_) {
        QTableView::scrollTo(index, hint);
        return;
    }
    // A frozen column is always in view: only the rows scroll for it.
    const int keep = horizontalScrollBar()->value();
    QTableView::scrollTo(index, hint);
    if (index.column() < split_) {
        horizontalScrollBar()->setValue(keep);
        return;
    }
    // A scrolling column that ends up under the frozen pane comes out to its right edge.
    const int left = visualRect(index).left();
    if (left < frozenWidth())
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - (frozenWidth() - left));
}

void Grid::onSectionResized(int col, int, int newSize) {
    if (applyingColumns_ || col < 0 || col >= gridColumnCount() || newSize <= 0 || isColumnHidden(col))
        return;
    // The user's width becomes the column's; a width the grid set from the column stays exact.
    GridColumn& c = model_->column(col);
    if (designedColumnWidth(col) != newSize)
        c.widthTwips = columnTwips(*this, newSize);
    if (frozen_ && col < split_) {
        frozen_->setColumnWidth(col, newSize);
        placeFrozenPane();
    }
}

void Grid::onSectionMoved(int col, int, int newVisual) {
    if (applyingColumns_ || split_ == 0)
        return;
    // The frozen columns keep the first places: a move into or out of them is undone.
    if (col < split_ || newVisual < split_) {
        QScopedValueRollback<bool> applying(applyingColumns_, true);
        for (int c = 0; c < split_; ++c)
            moveToVisual(c, c);
        if (col >= split_ && horizontalHeader()->visualIndex(col) < split_)
            moveToVisual(col, split_);
    }
}

void Grid::moveToVisual(int col, int visual) {
    QHeaderView* header = horizontalHeader();
    const int from = header->visualIndex(col);
    if (from >= 0 && from != visual && visual < header->count()) {
        QScopedValueRollback<bool> applying(applyingColumns_, true);
        header->moveSection(from, visual);
    }
}

void Grid::resetColumnOrder() {
    for (int col = 0; col < gridColumnCount(); ++col)
        moveToVisual(col, col);
}

QList<int> Grid::columnOrder() const {
    QList<int> order;
    const QHeaderView* header = horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int col = header->logicalIndex(visual);
        if (col >= 0 && col < gridColumnCount())
            order << col;
    }
    return order;
}

} // namespace qo::platform::grid

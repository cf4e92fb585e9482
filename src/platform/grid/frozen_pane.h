#pragma once

#include <QTableView>

namespace qo::platform::grid {

class Grid;

// The left pane of a split grid: a view over the grid's own model and selection that shows the first
// columns only, laid over the grid's left edge. It never takes the focus; a press on one of its rows
// goes through the grid's row-leave gate, and its heading clicks and double clicks are the grid's.
class FrozenPane : public QTableView {
public:
    explicit FrozenPane(Grid* grid);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    Grid* grid_;
};

} // namespace qo::platform::grid

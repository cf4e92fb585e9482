#pragma once

#include <QStyledItemDelegate>

namespace qo::platform::grid {

class Grid;

// Draws a check-box cell: its background, then the indicator in the middle of the cell.
void paintCentredCheck(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index);

// The delegate of read-only lists (the combo's): check-box cells centred, the rest as usual.
class CentredCheckDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

// Draws check-box cells centred, word-wrapped columns and the button of the current cell; gives every
// editor's events to the grid, which decides when a cell's text is written.
class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit GridDelegate(Grid* grid);
    // The grid is going: editor events are no longer its business.
    void detach() { grid_ = nullptr; }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    Grid* grid_;
};

} // namespace qo::platform::grid

/*
 * Paints the grid's cells and routes editing to the grid, which alone writes values. Painting
 * fills in the style option first, then draws a check-box cell through a shared helper or any
 * other cell through Qt, and lays the cell button on top. An editor is created empty, filled once
 * from the model and then announced to the grid; from there its events go to the grid through the
 * event filter, and Qt's own write-back is disabled. Check-box columns get no editor, since a
 * mouse release toggles them directly.
 */
#include "platform/grid/grid_delegate.h"

#include "platform/grid/grid.h"
#include "platform/grid/recordset_model.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>

namespace qo::platform::grid {

// Expects an option already filled by initStyleOption(), as both callers do: it only strips the
// text and the built-in indicator before the style draws the cell.
void paintCentredCheck(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) {
    QStyleOptionViewItem opt = option;
    const QWidget* widget = opt.widget;
    QStyle* style = widget ? widget->style() : QApplication::style();
    // Background and selection without the text, then the indicator centred.
    opt.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    opt.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
    // An invalid check state leaves just the background drawn, with no box.
    const QVariant state = index.data(Qt::CheckStateRole);
    if (!state.isValid())
        return;
    QStyleOptionButton box;
    box.rect = style->subElementRect(QStyle::SE_CheckBoxIndicator, &box, widget);
    // The style's rectangle supplies the indicator's size; its position is replaced by the middle
    // of the cell.
    box.rect.moveCenter(option.rect.center());
    // Only Qt::Checked draws as ticked, so a partial state shows as an empty box.
    box.state = QStyle::State_Enabled | (state.toInt() == Qt::Checked ? QStyle::State_On : QStyle::State_Off);
    style->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, painter, widget);
}

void CentredCheckDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index) const {
    if (!index.data(Qt::CheckStateRole).isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    paintCentredCheck(painter, opt, index);
}

GridDelegate::GridDelegate(Grid* grid) : QStyledItemDelegate(grid), grid_(grid) {}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                    const QModelIndex& index) const {
    if (grid_->gridColumn(index.column()).checkBox)
        return nullptr;
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    editor->setFont(option.font);
    // Only the horizontal part of the column's alignment is passed on: AlignRight | AlignVCenter
    // becomes AlignRight.
    editor->setAlignment(grid_->gridColumn(index.column()).alignment & Qt::AlignHorizontal_Mask);
    return editor;
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    // Only the opening fills the editor: the typed text must survive a model refresh while in edit.
    if (auto* line = qobject_cast<QLineEdit*>(editor); line && !line->property("qoFilled").toBool()) {
        // The text goes in before editorOpened(), which records it as the starting text that later
        // decides whether the cell changed.
        line->setText(index.data(Qt::EditRole).toString());
        line->setProperty("qoFilled", true);
        grid_->editorOpened(editor, index);
    }
}

void GridDelegate::setModelData(QWidget*, QAbstractItemModel*, const QModelIndex&) const {
    // The grid writes the typed text itself, through its events.
}

// Qt's base paint() calls this override too, so wrapping reaches ordinary cells without further
// work in paint().
void GridDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    const GridColumn& c = grid_->gridColumn(index.column());
    if (c.wordWrap)
        option->features |= QStyleOptionViewItem::WrapText;
    else
        option->features &= ~QStyleOptionViewItem::WrapText;
    if (c.checkBox) {
        option->displayAlignment = Qt::AlignCenter;
        option->decorationAlignment = Qt::AlignCenter;
    }
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    const GridColumn& c = grid_->gridColumn(index.column());
    if (c.checkBox) {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        paintCentredCheck(painter, opt, index);
    } else {
        QStyledItemDelegate::paint(painter, option, index);
    }
    // Drawn after the cell so that it lies on top; an empty rectangle means this cell has no
    // button.
    const QRect button = grid_->cellButtonRect(index);
    if (!button.isEmpty()) {
        QStyleOptionButton b;
        b.rect = button;
        b.text = QStringLiteral("...");
        b.state = QStyle::State_Enabled | QStyle::State_Raised;
        const QWidget* widget = option.widget;
        QStyle* style = widget ? widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_PushButton, &b, painter, widget);
    }
}

bool GridDelegate::editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                               const QModelIndex& index) {
    if (grid_->gridColumn(index.column()).checkBox) {
        if (event->type() == QEvent::MouseButtonRelease) {
            auto* mouse = static_cast<QMouseEvent*>(event);
            // A release with another button or outside the cell is consumed without toggling.
            if (mouse->button() == Qt::LeftButton && option.rect.contains(mouse->position().toPoint()))
                grid_->toggleCheck(index);
            return true;
        }
        // The press makes the cell current as anywhere else; the release ticks it.
        if (event->type() == QEvent::MouseButtonDblClick)
            return true;
        return false;
    }
    return QStyledItemDelegate::editorEvent(event, model, option, index);
}

// Qt's own filter is not called, so its default handling of Tab, Enter, Escape and focus loss does
// not compete with the grid's. After detach() events pass through unfiltered.
bool GridDelegate::eventFilter(QObject* object, QEvent* event) {
    auto* editor = qobject_cast<QWidget*>(object);
    if (!editor || !grid_)
        return false;
    return grid_->editorEvent(editor, event);
}

} // namespace qo::platform::grid

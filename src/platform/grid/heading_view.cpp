/*
 * Paints a heading by hand when the model supplies a background brush for it, and leaves the
 * others to QHeaderView.
 */
#include "platform/grid/heading_view.h"

#include <QBrush>
#include <QPainter>
#include <QStyleOptionHeader>

namespace qo::platform::grid {

void HeadingView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    const QVariant back =
        model() ? model()->headerData(logicalIndex, orientation(), Qt::BackgroundRole) : QVariant();
    if (!rect.isValid() || !back.canConvert<QBrush>()) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    QStyleOptionHeader option;
    initStyleOption(&option);
    initStyleOptionForIndex(&option, logicalIndex);
    option.rect = rect;

    painter->save();
    // model() cannot be null here: without a model the background is an invalid variant and the
    // method has already returned.
    const QVariant font = model()->headerData(logicalIndex, orientation(), Qt::FontRole);
    if (font.canConvert<QFont>())
        painter->setFont(font.value<QFont>());
    // The fill comes first because the border lines and the label are drawn over it.
    painter->fillRect(rect, back.value<QBrush>());
    painter->setPen(option.palette.color(QPalette::Mid));
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    style()->drawControl(QStyle::CE_HeaderLabel, &option, painter, this);
    painter->restore();
}

} // namespace qo::platform::grid

/*
 * Lays out one box per caption in a row, paints them, and turns a left-button drag of a box into a
 * call to moved. Painting, hit testing and drop placement take their geometry from entryRect, so
 * they stay in step when it changes. A press remembers the box and the point, a long enough move
 * starts the drag and sets the marker, and the release clears that state before reporting. The
 * area does not reorder its own boxes; new captions arrive through setEntries.
 */
#include "platform/grid/group_area.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionHeader>

namespace qo::platform::grid {

namespace {
constexpr int Margin = 4;
constexpr int Gap = 6;
constexpr int Padding = 8;
} // namespace

GroupArea::GroupArea(QWidget* parent) : QWidget(parent) {
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Mid);
}

int GroupArea::areaHeight() const {
    return fontMetrics().height() + 2 * Margin + 8;
}

void GroupArea::setCaption(const QString& caption) {
    caption_ = caption;
    update();
}

void GroupArea::setEntries(const QStringList& captions) {
    entries_ = captions;
    marker_ = -1;
    update();
}

// Adds up widths from the left. Text widths of 40 and 60 give boxes 56 and 76 wide, starting at 4
// and 66. An index past the last box gives a zero-width rectangle at 148, which places the end
// marker.
QRect GroupArea::entryRect(int index) const {
    int left = Margin;
    const int h = height() - 2 * Margin;
    for (int i = 0; i < entries_.size(); ++i) {
        const int w = fontMetrics().horizontalAdvance(entries_.at(i)) + 2 * Padding;
        if (i == index)
            return QRect(left, Margin, w, h);
        left += w + Gap;
    }
    return QRect(left, Margin, 0, h);
}

// The place changes at a box's middle: for a first box covering 4 to 59 the middle is 31, so x =
// 31 gives 0 and x = 32 gives 1.
int GroupArea::dropIndexAt(int x) const {
    int index = 0;
    while (index < entries_.size() && entryRect(index).center().x() < x)
        ++index;
    return index;
}

int GroupArea::entryAt(const QPoint& pos) const {
    for (int i = 0; i < entries_.size(); ++i)
        if (entryRect(i).contains(pos))
            return i;
    return -1;
}

void GroupArea::setDropMarker(int index) {
    if (marker_ != index) {
        marker_ = index;
        update();
    }
}

void GroupArea::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (entries_.isEmpty()) {
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(rect().adjusted(Padding, 0, -Padding, 0), int(Qt::AlignLeft | Qt::AlignVCenter), caption_);
    }
    for (int i = 0; i < entries_.size(); ++i) {
        QStyleOptionHeader option;
        option.initFrom(this);
        option.rect = entryRect(i);
        option.text = entries_.at(i);
        option.textAlignment = Qt::AlignCenter;
        option.state |= QStyle::State_Raised;
        if (dragging_ && i == pressed_)
            option.state |= QStyle::State_Sunken;
        style()->drawControl(QStyle::CE_Header, &option, &p, this);
    }
    if (marker_ >= 0) {
        const QRect at = entryRect(marker_);
        // Centres the bar in the gap before the box: a box starting at 66 gets the bar on 62 to
        // 64. Before the first box qMax keeps it off the area's edge.
        const int x = marker_ < entries_.size() ? at.left() - Gap / 2 : at.left() - Gap / 2 + 1;
        p.fillRect(QRect(qMax(1, x - 1), Margin, 3, height() - 2 * Margin),
                   palette().color(QPalette::Highlight));
    }
}

void GroupArea::mousePressEvent(QMouseEvent* event) {
    pressed_ = event->button() == Qt::LeftButton ? entryAt(event->position().toPoint()) : -1;
    pressPos_ = event->position().toPoint();
    dragging_ = false;
}

void GroupArea::mouseMoveEvent(QMouseEvent* event) {
    if (pressed_ < 0 || !(event->buttons() & Qt::LeftButton))
        return;
    const QPoint pos = event->position().toPoint();
    if (!dragging_ && (pos - pressPos_).manhattanLength() < QApplication::startDragDistance())
        return;
    dragging_ = true;
    setDropMarker(rect().contains(pos) ? dropIndexAt(pos.x()) : -1);
}

void GroupArea::mouseReleaseEvent(QMouseEvent* event) {
    // The drag state is copied and cleared first, so moved can call back into the area, even
    // replace the entries, with no drag pending.
    const int from = pressed_;
    const bool dragged = dragging_;
    pressed_ = -1;
    dragging_ = false;
    setDropMarker(-1);
    if (from < 0 || !dragged || event->button() != Qt::LeftButton)
        return;
    const QPoint pos = event->position().toPoint();
    if (moved)
        moved(from, rect().contains(pos) ? dropIndexAt(pos.x()) : -1);
}

} // namespace qo::platform::grid

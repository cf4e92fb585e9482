#pragma once

#include <QStringList>
#include <QWidget>

#include <functional>

namespace qo::platform::grid {

// The grouping area above a grid's headings: the captions of the grouped columns side by side, in
// order, or the area's caption while none is grouped. A grouped column's box can be dragged within the
// area (to another place) or out of it (no longer grouped); where a heading dragged over the area would
// land shows as a marker.
class GroupArea : public QWidget {
    Q_OBJECT
public:
    explicit GroupArea(QWidget* parent);

    int areaHeight() const;
    void setCaption(const QString& caption);
    QString caption() const { return caption_; }
    void setEntries(const QStringList& captions);
    const QStringList& entries() const { return entries_; }
    // Where a box sits, in the area's coordinates.
    QRect entryRect(int index) const;
    // The place among the boxes a drop at x goes to (0 .. entries().size()).
    int dropIndexAt(int x) const;
    // Shows where a drop would go; -1 hides the marker.
    void setDropMarker(int index);

    // A box dragged to place `to` (counted before it is taken out), or out of the area (to = -1).
    std::function<void(int from, int to)> moved;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    int entryAt(const QPoint& pos) const;

    QString caption_;
    QStringList entries_;
    int marker_ = -1;
    int pressed_ = -1;
    QPoint pressPos_;
    bool dragging_ = false;
};

} // namespace qo::platform::grid

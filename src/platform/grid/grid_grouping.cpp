// The grouping area (headings dragged into, within and out of it) and the row selection calls.
#include "platform/grid/grid.h"
#include "platform/grid/group_area.h"
#include "platform/grid/recordset_model.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QScopedValueRollback>
#include <QStyle>

namespace qo::platform::grid {

namespace {
// Keeps the list of grouped data fields in step with the entries of an area above the headings,
// and selects rows from code. Mouse events of the headings pass through the event filter to
// headingDragEvent(), which turns a drop over the area into a new field list; moves inside the
// area arrive through its callback, and code calls setGroupColumns(). These paths meet in
// applyGrouping(), which stores the list, refreshes the entries and then tells the window. The
// area is created on first need.
const QString DefaultGroupingCaption = QStringLiteral("Pentru grupare trageti coloana in acest spatiu");
} // namespace

void Grid::setGroupView(bool on) {
    if (!groupArea_) {
        groupArea_ = new GroupArea(this);
        groupArea_->setCaption(DefaultGroupingCaption);
        // A negative target takes the field out of the grouping. Otherwise the target counts
        // places before the removal, so it drops by one when the field moves right: with A, B, C,
        // moving 0 to 2 leaves B, C and inserts at 1, giving B, A, C.
        groupArea_->moved = [this](int from, int to) {
            QStringList fields = groupColumns_;
            if (from < 0 || from >= fields.size())
                return;
            const QString field = fields.takeAt(from);
            if (to >= 0)
                fields.insert(qBound(0, from < to ? to - 1 : to, int(fields.size())), field);
            applyGrouping(fields);
        };
        horizontalHeader()->viewport()->installEventFilter(this);
        // Fields grouped before the area existed get their entries now.
        showGrouping();
    }
    groupView_ = on;
    groupArea_->setVisible(on);
    updateGeometries();
}

void Grid::setGroupingCaption(const QString& caption) {
    // The caption is held by the area, so one is created hidden to carry it.
    if (!groupArea_) {
        setGroupView(false);
    }
    groupArea_->setCaption(caption);
}

QString Grid::groupingCaption() const {
    return groupArea_ ? groupArea_->caption() : DefaultGroupingCaption;
}

// Names without a column, columns without a data field and repeats in any letter case are dropped.
// The rest are stored as the column spells them, in the order given.
void Grid::setGroupColumns(const QStringList& fieldNames) {
    QStringList grouped;
    for (const QString& name : fieldNames) {
        const int col = columnOfField(name);
        if (col < 0 || gridColumn(col).dataField.isEmpty())
            continue;
        const QString field = gridColumn(col).dataField;
        if (!grouped.contains(field, Qt::CaseInsensitive))
            grouped << field;
    }
    applyGrouping(grouped);
}

void Grid::applyGrouping(const QStringList& fields) {
    // The comparison includes the order, so a reordering counts as a change while setting the same
    // list again raises nothing.
    if (fields == groupColumns_)
        return;
    groupColumns_ = fields;
    // The entries are refreshed first, so a handler that sorts already finds the area and the list
    // up to date.
    showGrouping();
    if (events_.groupingChanged)
        events_.groupingChanged();
    Q_EMIT groupingChanged();
}

void Grid::showGrouping() {
    if (!groupArea_)
        return;
    QStringList captions;
    for (const QString& field : groupColumns_) {
        const int col = columnOfField(field);
        // A grouped field whose column is gone still shows, under its field name.
        const QString caption = col < 0 ? field : model_->headerData(col, Qt::Horizontal).toString();
        captions << caption.simplified();
    }
    groupArea_->setEntries(captions);
}

bool Grid::eventFilter(QObject* watched, QEvent* event) {
    // Events that replay() sends to this same viewport come through here again; the flag lets them
    // reach the headings instead of starting another round.
    if (groupView_ && !replayingHeading_ && watched == horizontalHeader()->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove ||
         event->type() == QEvent::MouseButtonRelease) &&
        headingDragEvent(static_cast<QMouseEvent*>(event)))
        return true;
    return QTableView::eventFilter(watched, event);
}

// Returns true when the headings must not see the event. The press is noted but passed on, so
// clicks and ordinary column moves go on working.
bool Grid::headingDragEvent(QMouseEvent* event) {
    QHeaderView* header = horizontalHeader();
    QWidget* port = header->viewport();
    const QPoint pos = event->position().toPoint();
    if (event->type() == QEvent::MouseButtonPress) {
        headingPressed_ = event->button() == Qt::LeftButton ? header->logicalIndexAt(pos) : -1;
        headingPressPos_ = pos;
        // A press on the edge of a heading resizes its column: no drag to the area.
        if (headingPressed_ >= 0) {
            // With a grip of 4, a heading from 100 to 180 gives up presses at 100-103 and 176-179.
            const int grip = header->style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, header);
            const int left = header->sectionViewportPosition(headingPressed_);
            const int right = left + header->sectionSize(headingPressed_);
            if (pos.x() < left + grip || pos.x() >= right - grip)
                headingPressed_ = -1;
        }
        return false;
    }
    if (headingPressed_ < 0)
        return false;
    // The positions belong to the headings' viewport, so they go through screen coordinates to be
    // compared with the area.
    const QPoint inArea = groupArea_->mapFromGlobal(port->mapToGlobal(pos));
    const bool over = groupArea_->rect().contains(inArea);
    // Over the area the heading does not move among the others: the headings see the pointer where
    // the drag started.
    auto replay = [&](QEvent::Type type, const QPoint& at) {
        QScopedValueRollback<bool> replaying(replayingHeading_, true);
        QMouseEvent copy(type, at, port->mapToGlobal(at),
                         type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                         type == QEvent::MouseMove ? Qt::MouseButtons(Qt::LeftButton) : Qt::MouseButtons(),
                         event->modifiers());
        QCoreApplication::sendEvent(port, &copy);
    };
    if (event->type() == QEvent::MouseMove) {
        // Away from the area the marker goes and the headings handle the move themselves, so a
        // drag can leave the area and carry on as a column move.
        if (!(event->buttons() & Qt::LeftButton) || !over) {
            groupArea_->setDropMarker(-1);
            return false;
        }
        groupArea_->setDropMarker(groupArea_->dropIndexAt(inArea.x()));
        replay(QEvent::MouseMove, headingPressPos_);
        return true;
    }
    // The release.
    const int col = headingPressed_;
    // Cleared before any return, so later moves without a new press are ignored.
    headingPressed_ = -1;
    groupArea_->setDropMarker(-1);
    if (!over || event->button() != Qt::LeftButton)
        return false;
    // The headings end their drag where it started and away from any heading: no move, no click.
    replay(QEvent::MouseMove, headingPressPos_);
    replay(QEvent::MouseButtonRelease, QPoint(-1, headingPressPos_.y()));
    const QString field = gridColumn(col).dataField;
    // A column without a data field cannot be grouped; the event still counts as handled because
    // the headings have had their release.
    if (field.isEmpty())
        return true;
    QStringList fields = groupColumns_;
    int to = groupArea_->dropIndexAt(inArea.x());
    const int already = int(fields.indexOf(field));
    if (already >= 0) {
        fields.removeAt(already);
        // The drop place was counted with the field's old entry still there, so removing an entry
        // to its left shifts it by one.
        if (already < to)
            --to;
    }
    fields.insert(qBound(0, to, int(fields.size())), field);
    applyGrouping(fields);
    return true;
}

void Grid::placeGroupArea() {
    if (!groupArea_ || !groupView_)
        return;
    const QHeaderView* top = horizontalHeader();
    const QHeaderView* side = verticalHeader();
    const int headerHeight = top->isHidden() ? 0 : top->height();
    const int sideWidth = side->isHidden() ? 0 : side->width();
    const QRect vp = viewport()->geometry();
    // The area sits directly above the headings and reaches left over the row headings: with the
    // viewport at 60, headings of 20 and an area of 30, its top is 10.
    groupArea_->setGeometry(vp.left() - sideWidth, vp.top() - headerHeight - groupArea_->areaHeight(),
                            vp.width() + sideWidth, groupArea_->areaHeight());
}

void Grid::selectRow(int row, bool addToSelection) {
    if (row < 0 || row >= model_->rowCount() || model_->isNewRowLine(row) || model_->columnCount() == 0)
        return;
    // The range runs from the first to the last model column, so the whole row is selected; the
    // current cell stays where it is.
    const QItemSelection rowCells(model_->index(row, 0), model_->index(row, model_->columnCount() - 1));
    selectionModel()->select(rowCells, addToSelection ? QItemSelectionModel::Select
                                                      : QItemSelectionModel::ClearAndSelect);
}

} // namespace qo::platform::grid

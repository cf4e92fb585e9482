/*
 * Keeps a table view and a recordset on the same row in both directions, and lays out the
 * headings, footer strip, grouping area and frozen pane around the cells. A move in the recordset
 * arrives in onPositionMoved(), a move in the view in currentChanged(); the flags syncing_ and
 * moving_ stop one from answering the other. Column changes go through applyColumns(), mode
 * switches through applyModes(), and updateGeometries() places the strips. Handlers in events_
 * hear of cell moves and of focus entering or leaving the grid as a whole.
 */
#include "platform/grid/grid.h"

#include "platform/db/recordset.h"
#include "platform/grid/column_width.h"
#include "platform/grid/footer_strip.h"
#include "platform/grid/frozen_pane.h"
#include "platform/grid/grid_delegate.h"
#include "platform/grid/group_area.h"
#include "platform/grid/heading_view.h"
#include "platform/grid/recordset_model.h"
#include "platform/ui/colors.h"
#include "platform/ui/fonts.h"
#include "platform/ui/twips.h"

#include "platform/core/error.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QHeaderView>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyle>

namespace qo::platform::grid {

namespace {

// The grid's headings and record selectors have the sizes the grid gives them: the headings as many
// lines high as the grid shows (a longer caption is cut, not a taller heading), the record selectors a
// fixed width. Qt's own header would measure every caption, or up to two hundred row headings, each time
// its rows or sections change, which a grid taking one line after another paid on every line.
class FixedHeader : public HeadingView {
public:
    FixedHeader(Qt::Orientation orientation, QWidget* parent) : HeadingView(orientation, parent) {}
    // The vertical width is the minimum that setFixedWidth() sets in the Grid constructor. The
    // horizontal height is the minimum applyColumns() sets for the heading lines, but at least one
    // text line plus 8 pixels.
    QSize sizeHint() const override {
        if (orientation() == Qt::Vertical)
            return QSize(minimumWidth(), length());
        return QSize(length(), qMax(minimumHeight(), fontMetrics().height() + 8));
    }
};

} // namespace

// Installing headers and model can already lead to updateGeometries() while footer_ is still null,
// which is why that method checks it. The modes are applied last, when model, delegate and footer
// exist.
Grid::Grid(QWidget* parent) : QTableView(parent) {
    setHorizontalHeader(new FixedHeader(Qt::Horizontal, this));
    setVerticalHeader(new FixedHeader(Qt::Vertical, this));
    model_ = new RecordsetModel(this);
    model_->setEditable([this](int row, int col) { return isCellEditable(row, col); });
    setModel(model_);
    delegate_ = new GridDelegate(this);
    setItemDelegate(delegate_);
    footer_ = new FooterStrip(this);
    footer_->hide();

    setFont(ui::makeFont(ui::fontnames::MsSansSerif, 8.25));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTabKeyNavigation(false);
    setWordWrap(false);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(ui::twipsToPixels(240));
    verticalHeader()->setFixedWidth(ui::twipsToPixels(240));

    connect(model_, &RecordsetModel::positionMoved, this, &Grid::onPositionMoved);
    // A reset (sort, filter, requery) loses the current cell: the grid goes back to the recordset's row
    // in the same column. An open editor went with the rows.
    connect(model_, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        // The column has to be read before the reset, since afterwards there is no current index
        // to take it from; onPositionMoved() falls back on this number.
        columnBeforeReset_ = currentColumnNumber();
        editor_ = nullptr;
        editIndex_ = QPersistentModelIndex();
    });
    // The spans are rebuilt for the new rows first. While quiet_ is set, putting the current cell
    // back raises neither the rowColChange handler nor the signal, as the user has not moved; the
    // rollback restores the flag when the lambda ends.
    connect(model_, &QAbstractItemModel::modelReset, this, [this] {
        applyMerges();
        QScopedValueRollback<bool> silent(quiet_, true);
        onPositionMoved();
    });
    connect(model_, &QAbstractItemModel::rowsInserted, this, [this] { applyMerges(); });
    connect(model_, &QAbstractItemModel::rowsRemoved, this, [this] { applyMerges(); });
    connect(model_, &QAbstractItemModel::dataChanged, this, [this] { applyMerges(); });
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int col) {
        if (events_.headClick)
            events_.headClick(col);
    });
    // The footer reads the header only when it paints, so whatever shifts a column must also
    // repaint the strip: resizing, moving and sideways scrolling.
    connect(horizontalHeader(), &QHeaderView::sectionResized, footer_, qOverload<>(&QWidget::update));
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, &Grid::onSectionResized);
    horizontalHeader()->setSectionsMovable(true);
    connect(horizontalHeader(), &QHeaderView::sectionMoved, this, &Grid::onSectionMoved);
    connect(horizontalHeader(), &QHeaderView::sectionMoved, footer_, qOverload<>(&QWidget::update));
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, footer_, qOverload<>(&QWidget::update));
    connect(qApp, &QApplication::focusChanged, this, &Grid::onFocusChanged);
    setHighlightColors(highlightBack_, highlightFore_);
    applyModes();
}

// QObject would cut these connections too, but only in its own destructor, after QWidget's has
// deleted the children and the focus may have changed.
Grid::~Grid() {
    // Children (editors, the model) go after this object stopped being a Grid: nothing may call back.
    disconnect(qApp, nullptr, this, nullptr);
    disconnect(model_, nullptr, this, nullptr);
    horizontalHeader()->viewport()->removeEventFilter(this);
    delegate_->detach();
    closePopup(false);
}

// The edit is closed while its row still exists. Columns follow the new recordset because without
// configured ones they come from its fields, and the modes follow because the new-row line needs a
// recordset. The position comes last, since it looks for a visible column.
void Grid::setRecordset(std::shared_ptr<db::Recordset> recordset) {
    abandonCellEdit();
    model_->setRecordset(std::move(recordset));
    applyColumns();
    applyModes();
    onPositionMoved();
}

const std::shared_ptr<db::Recordset>& Grid::recordset() const {
    return model_->recordset();
}

void Grid::setColumns(QList<GridColumn> columns) {
    abandonCellEdit();
    model_->setColumns(std::move(columns));
    resetColumnOrder();
    applyColumns();
    onPositionMoved();
}

int Grid::gridColumnCount() const {
    return int(model_->columns().size());
}

// The column must be within 0 to gridColumnCount() - 1, as at() does not accept another; callers
// such as footerText() and currentDataField() check first.
const GridColumn& Grid::gridColumn(int col) const {
    return model_->columns().at(col);
}

// The callback edits the model's column in place, and the view is brought in line afterwards. With
// a column out of range the callback does not run.
void Grid::changeColumn(int col, const std::function<void(GridColumn&)>& change) {
    if (col < 0 || col >= gridColumnCount())
        return;
    change(model_->column(col));
    model_->columnsChanged();
    applyColumns();
}

int Grid::columnOfField(const QString& field) const {
    for (int col = 0; col < gridColumnCount(); ++col)
        if (gridColumn(col).dataField.compare(field, Qt::CaseInsensitive) == 0)
            return col;
    return -1;
}

void Grid::applyColumns() {
    {
        // resizeSection() emits sectionResized, which reaches onSectionResized(); the flag is up
        // for exactly these resizes made by the grid. The inner scope lowers it before the split
        // and the merges are laid out.
        QScopedValueRollback<bool> applying(applyingColumns_, true);
        for (int col = 0; col < gridColumnCount(); ++col) {
            const GridColumn& c = gridColumn(col);
            setColumnHidden(col, !c.visible);
            horizontalHeader()->resizeSection(col, designedColumnWidth(col));
        }
    }
    const int lineHeight = horizontalHeader()->fontMetrics().height();
    // With a line height of 13 and two heading lines the minimum is 34 pixels, which
    // FixedHeader::sizeHint() then reports.
    horizontalHeader()->setMinimumHeight(lineHeight * headingLines_ + 8);
    applySplit();
    applyMerges();
    footer_->update();
    showGrouping();
}

// Starts from the designed pixels and widens in steps of 2 until the wrapped caption fits the
// heading lines. With 60 designed and 101 needed on one line it tries 60, 62 and so on to 100,
// then settles for 101. A width of zero or less, or a blank caption, is returned without
// measuring.
int Grid::designedColumnWidth(int col) const {
    const GridColumn& c = gridColumn(col);
    const int designed = columnPixels(*this, c.widthTwips);
    if (designed <= 0)
        return designed;
    // A heading shows whole on the lines the grid gives it: the column is never narrower than that needs.
    const QString caption = model_->headerData(col, Qt::Horizontal).toString();
    if (caption.trimmed().isEmpty())
        return designed;
    QFont font = horizontalHeader()->font();
    const QVariant own = model_->headerData(col, Qt::Horizontal, Qt::FontRole);
    // A column's own font may set only some attributes, bold for instance; resolve() takes the
    // others from the header's font, so the text is measured as a full font.
    if (own.canConvert<QFont>())
        font = own.value<QFont>().resolve(font);
    const QFontMetrics fm(font);
    const int margins = 2 * style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, horizontalHeader());
    const int lines = fm.lineSpacing() * headingLines_;
    // The caption on one line, as wide as its ink or its advance, whichever is wider.
    const int widest = qMax(fm.horizontalAdvance(caption),
                            fm.boundingRect(QRect(0, 0, 100000, 1000), Qt::AlignCenter, caption).width()) +
                       margins;
    for (int width = designed; width < widest; width += 2) {
        const QRect needed =
            fm.boundingRect(QRect(0, 0, width - margins, 10000), Qt::AlignCenter | Qt::TextWordWrap, caption);
        // Height alone would not do: a single long word cannot wrap, so it stays on one line while
        // sticking out of the rectangle. The width test catches that case.
        if (needed.width() <= width - margins && needed.height() <= lines)
            return width;
    }
    return qMax(designed, widest);
}

void Grid::refresh() {
    abandonCellEdit();
    model_->refresh();
    onPositionMoved();
    viewport()->update();
}

// Derives the view's settings from the switches, so each setter stores its flag and calls this.
// The new-row line needs adding allowed, neither browse nor list mode, and a recordset. A single
// click is not among the edit triggers: editing starts by double click, the edit key or typing.
void Grid::applyModes() {
    const bool readOnly = browse_ || list_;
    model_->setNewRowLine(allowAdd_ && !readOnly && recordset() != nullptr);
    setSelectionBehavior(readOnly ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    setEditTriggers(readOnly ? QAbstractItemView::NoEditTriggers
                             : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                   QAbstractItemView::AnyKeyPressed);
    applySplit();
    viewport()->update();
}

void Grid::setAllowAddNew(bool on) {
    allowAdd_ = on;
    applyModes();
}

void Grid::setAllowUpdate(bool on) {
    allowUpdate_ = on;
    applyModes();
}

void Grid::setBrowseMode(bool on) {
    // The open editor is closed before the mode changes, and what was typed in it is not written
    // to the row.
    abandonCellEdit();
    browse_ = on;
    applyModes();
}

void Grid::setListMode(bool on) {
    abandonCellEdit();
    list_ = on;
    applyModes();
}

void Grid::setTabAcrossCells(bool on) {
    setTabKeyNavigation(on);
}

void Grid::setMultiSelect(bool on) {
    const auto mode = on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection;
    // Returning early when the mode is already set keeps the rows selected so far; otherwise
    // switching on a second time would clear them.
    if (mode == selectionMode())
        return;
    setSelectionMode(mode);
    // The rows selected are the user's from here on: the current cell alone selects none.
    if (on)
        clearSelection();
}

// The selection lists cells, so a fully selected row appears once per column and is taken once
// here. Rows 4 and 2 selected in that order come back as 2, 4, and the new-row line is left out
// because it is no record.
QList<int> Grid::selectedRowNumbers() const {
    QList<int> rows;
    for (const QModelIndex& i : selectionModel()->selectedIndexes())
        if (!rows.contains(i.row()) && !model_->isNewRowLine(i.row()))
            rows << i.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

void Grid::setEscapeMainRecordset(std::shared_ptr<db::Recordset> recordset) {
    escapeMain_ = std::move(recordset);
}

void Grid::setRowColors(quint32 even, quint32 odd) {
    model_->setRowColors(even, odd);
}

void Grid::setAlternatingRows(bool on) {
    model_->setAlternating(on);
    viewport()->update();
}

bool Grid::alternatingRows() const {
    return model_->alternating();
}

void Grid::setHighlightColors(quint32 back, quint32 fore) {
    highlightBack_ = back;
    highlightFore_ = fore;
    QPalette p = palette();
    // The inactive group gets the same colours, so the highlighted row looks the same while
    // another window is active.
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Highlight, ui::oleToQColor(back));
        p.setColor(group, QPalette::HighlightedText, ui::oleToQColor(fore));
    }
    setPalette(p);
}

void Grid::setFontName(const QString& family) {
    QFont f = font();
    f.setFamily(family);
    setFont(f);
    // The columns' widths follow the font's width.
    applyColumns();
    viewport()->update();
}

QString Grid::fontName() const {
    return font().family();
}

void Grid::setRowHeightTwips(int twips) {
    verticalHeader()->setDefaultSectionSize(ui::twipsToPixels(twips));
    // The frozen pane is a view with row heights of its own, so the split is applied again to
    // follow the new height.
    applySplit();
}

void Grid::setHeadingsBold(bool on) {
    model_->setHeadingsBold(on);
}

void Grid::setHeadingBackColor(std::optional<quint32> color) {
    model_->setHeadingBackColor(color);
}

std::optional<quint32> Grid::headingBackColor() const {
    return model_->headingBackColor();
}

void Grid::setHeadingLines(int lines) {
    // 0 becomes 1 and 5 becomes 2. The columns are applied again because the line count sets both
    // the heading height and how far designedColumnWidth() must widen for a caption.
    headingLines_ = qBound(1, lines, 2);
    applyColumns();
}

void Grid::setFootersVisible(bool on) {
    footersVisible_ = on;
    footer_->setVisible(on);
    updateGeometries();
}

QString Grid::footerText(int col) const {
    return col >= 0 && col < gridColumnCount() ? gridColumn(col).footerText : QString();
}

void Grid::updateGeometries() {
    // The base class works out margins for its own headers only, so the room for the footer and
    // the grouping area has to be added after it on each pass.
    QTableView::updateGeometries();
    if (!footer_)
        return;
    const QMargins m = viewportMargins();
    const int h = footersVisible_ ? footer_->stripHeight() : 0;
    // The grouping area takes a strip above the headings: the cells start below both.
    const int areaHeight = groupView_ && groupArea_ ? groupArea_->areaHeight() : 0;
    const QHeaderView* top = horizontalHeader();
    // isHidden() tells whether the heading was switched off, while isVisible() would also be false
    // for a grid not yet on screen.
    const int headerHeight =
        top->isHidden() ? 0
                        : qMin(qMax(top->minimumHeight(), top->sizeHint().height()), top->maximumHeight());
    // With a heading of 21 and an area of 30 pixels the cells start at 51, and the heading is
    // placed at 30, directly above them. Without an area the margin the base class chose stays.
    const int topMargin = areaHeight > 0 ? headerHeight + areaHeight : m.top();
    if (m.bottom() != h || m.top() != topMargin)
        setViewportMargins(m.left(), topMargin, m.right(), h);
    if (areaHeight > 0) {
        const QRect vp = viewport()->geometry();
        const int sideWidth = verticalHeader()->isHidden() ? 0 : verticalHeader()->width();
        horizontalHeader()->setGeometry(vp.left(), vp.top() - headerHeight, vp.width(), headerHeight);
        verticalHeader()->setGeometry(vp.left() - sideWidth, vp.top(), sideWidth, vp.height());
        // QTableView gives no access to its corner button, so it is looked up as a button that is
        // a direct child; buttons inside the viewport are not considered.
        if (auto* corner = findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly))
            corner->setGeometry(vp.left() - sideWidth, vp.top() - headerHeight, sideWidth, headerHeight);
        placeGroupArea();
    }
    if (footersVisible_) {
        const QRect vp = viewport()->geometry();
        // The strip starts under the record selectors, not under the first cell, which is the
        // offset FooterStrip::paintEvent() adds. QRect::bottom() is the last row inside the
        // viewport, hence the + 1.
        footer_->setGeometry(vp.left() - (verticalHeader()->isVisible() ? verticalHeader()->width() : 0),
                             vp.bottom() + 1, vp.width() + verticalHeader()->width(), h);
        footer_->update();
    }
    placeFrozenPane();
}

// Left empty so that the base class does not jump to a row matching the typed letters.
void Grid::keyboardSearch(const QString&) {
    // The typing search belongs to the window, through KeyPress.
}

int Grid::currentRowNumber() const {
    return currentIndex().isValid() ? currentIndex().row() : -1;
}

int Grid::currentColumnNumber() const {
    return currentIndex().isValid() ? currentIndex().column() : -1;
}

QString Grid::currentCaption() const {
    const int col = currentColumnNumber();
    if (col < 0)
        return {};
    return model_->headerData(col, Qt::Horizontal).toString();
}

QVariant Grid::currentValue() const {
    if (!currentIndex().isValid())
        return {};
    return model_->value(currentIndex().row(), currentIndex().column());
}

QString Grid::currentDataField() const {
    const int col = currentColumnNumber();
    return col < 0 ? QString() : gridColumn(col).dataField;
}

// Only the current cell has a button: a square at its right edge, no wider than the cell. In a
// cell from x 0 to 99 and 16 high it covers 84 to 99. Otherwise the rectangle is empty, and as
// that contains no point, cellButtonHit() gives false.
QRect Grid::cellButtonRect(const QModelIndex& index) const {
    if (!index.isValid() || index != currentIndex() || !gridColumn(index.column()).button)
        return {};
    const QRect cell = visualRect(index);
    const int w = qMin(cell.height(), cell.width());
    return QRect(cell.right() - w + 1, cell.top(), w, cell.height());
}

bool Grid::cellButtonHit(const QModelIndex& index, const QPoint& pos) const {
    return cellButtonRect(index).contains(pos);
}

// Brings the view to the recordset's record: position 5 makes row 4 current. It does nothing while
// currentChanged() is itself moving the recordset, when there is no record (position below 1), or
// when the row is already current.
void Grid::onPositionMoved() {
    const auto& rs = recordset();
    if (moving_ || !rs)
        return;
    const int pos = rs->absolutePosition();
    if (pos < 1)
        return;
    const int row = pos - 1;
    if (currentIndex().isValid() && currentIndex().row() == row)
        return;
    // The column is kept if there is one, or else taken from before the last reset. It may since
    // have been hidden or dropped, in which case the first visible column by number, not by
    // dragged order, is used; with none visible the cell stays as it is.
    int col = currentIndex().isValid() ? currentIndex().column() : columnBeforeReset_;
    if (col >= gridColumnCount() || (col >= 0 && isColumnHidden(col)))
        col = -1;
    if (col < 0)
        for (int c = 0; c < gridColumnCount() && col < 0; ++c)
            if (!isColumnHidden(c))
                col = c;
    if (col < 0)
        return;
    // Setting the index calls currentChanged(), which must not send the position back to the
    // recordset. Only quiet_ silences the events, so a move by the recordset outside a reset still
    // raises rowColChange.
    syncing_ = true;
    // With several rows selectable, the rows selected stay selected wherever the recordset moves.
    if (selectionMode() == QAbstractItemView::ExtendedSelection)
        selectionModel()->setCurrentIndex(model_->index(row, col), QItemSelectionModel::NoUpdate);
    else
        setCurrentIndex(model_->index(row, col));
    syncing_ = false;
}

void Grid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    viewport()->update();
    const auto& rs = recordset();
    // A move by the user or by code takes the recordset along: row 4 becomes position 5. The
    // new-row line has no record behind it, so the recordset stays where it was, and a change of
    // column alone does not touch it.
    if (!syncing_ && rs && current.isValid() && current.row() != previous.row() &&
        !model_->isNewRowLine(current.row())) {
        // The recordset reports its move through the model's positionMoved while this call is
        // still running; moving_ makes onPositionMoved() ignore it.
        moving_ = true;
        try {
            if (rs->absolutePosition() != current.row() + 1)
                rs->setAbsolutePosition(current.row() + 1);
        } catch (const Error&) {
        }
        moving_ = false;
    }
    // Both the handler and the signal get the cell that was left, the handler first. Without a
    // previous cell both numbers are -1.
    if (!quiet_ && (current.row() != previous.row() || current.column() != previous.column())) {
        if (events_.rowColChange)
            events_.rowColChange(previous.row(), previous.column());
        Q_EMIT rowColChanged(previous.row(), previous.column());
    }
}

void Grid::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    // The handler runs only when focus enters from outside. Coming back by activating the window
    // or by a popup closing is no entry, yet it still marks the focus as within.
    if (!focusWithin_ && event->reason() != Qt::ActiveWindowFocusReason &&
        event->reason() != Qt::PopupFocusReason) {
        focusWithin_ = true;
        if (events_.gotFocus)
            events_.gotFocus();
    }
    focusWithin_ = true;
}

void Grid::onFocusChanged(QWidget* old, QWidget* now) {
    auto within = [this](QWidget* w) {
        // The popup is a window of its own, for which isAncestorOf() on the grid gives false, so
        // it is tested separately. Moving between cells, editor and list thus counts as staying in
        // the grid.
        return w && (w == this || isAncestorOf(w) || (popup_ && popup_->isAncestorOf(w)) || w == popup_);
    };
    // Focus going to no widget or to another window does not count as leaving: focusWithin_ stays
    // set, so lostFocus is not raised now, nor gotFocus on return. Only a move to another widget
    // of the same window gets past this line.
    if (!focusWithin_ || !within(old) || within(now) || !now || now->window() != window())
        return;
    focusWithin_ = false;
    if (events_.lostFocus)
        events_.lostFocus();
}

} // namespace qo::platform::grid

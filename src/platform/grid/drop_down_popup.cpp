/*
 * Shows a recordset's rows in a popup table and reports the user's choice through signals. The
 * constructor fills the model, applies the column widths and puts the current row on the
 * recordset's own record; after that a click or Enter emits picked() with the row. Nothing here
 * closes the popup on a pick, so that is the receiver's part, and each hide emits dismissed().
 */
#include "platform/grid/drop_down_popup.h"

#include "platform/db/recordset.h"
#include "platform/grid/column_width.h"
#include "platform/grid/grid_delegate.h"
#include "platform/grid/recordset_model.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>

namespace qo::platform::grid {

DropDownPopup::DropDownPopup(std::shared_ptr<db::Recordset> list, const QList<GridColumn>& columns,
                             QWidget* parent)
    : QTableView(parent), model_(new RecordsetModel(this)) {
    setWindowFlags(Qt::Popup);
    setAttribute(Qt::WA_DeleteOnClose);
    model_->setRecordset(list);
    if (!columns.isEmpty())
        model_->setColumns(columns);
    setModel(model_);
    // Without given columns this loop does not run, and the sections keep the header's default
    // widths.
    for (int c = 0; c < columns.size(); ++c) {
        setColumnHidden(c, !columns[c].visible);
        horizontalHeader()->resizeSection(c, columnPixels(*this, columns[c].widthTwips));
    }
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    verticalHeader()->hide();
    setItemDelegate(new CentredCheckDelegate(this));
    // Recordset positions count from 1 and model rows from 0: position 3 selects row 2. Without a
    // list, or with a position below 1, no row is preselected.
    const int pos = list ? list->absolutePosition() : -1;
    if (pos >= 1)
        setCurrentIndex(model_->index(pos - 1, 0));
    connect(this, &QTableView::clicked, this,
            [this](const QModelIndex& index) { Q_EMIT picked(index.row()); });
}

int DropDownPopup::columnsWidth() const {
    int width = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < model_->columnCount(); ++c)
        if (!isColumnHidden(c))
            width += columnWidth(c);
    return width;
}

void DropDownPopup::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (currentIndex().isValid())
            Q_EMIT picked(currentIndex().row());
        return;
    case Qt::Key_Escape:
        close();
        return;
    default:
        QTableView::keyPressEvent(event);
    }
}

// Closing after a pick passes here as well as Esc, so dismissed() alone does not mean that nothing
// was picked.
void DropDownPopup::hideEvent(QHideEvent* event) {
    QTableView::hideEvent(event);
    Q_EMIT dismissed();
}

} // namespace qo::platform::grid

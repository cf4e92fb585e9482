/*
 * Presents a recordset as a table, with columns_ describing the columns and fields_ holding the
 * matching field numbers. Recordset events arrive at onRecordsetEvent, which turns them into Qt
 * model signals. dataRows_ is the row count the views have been told about; it changes only inside
 * a reset or between begin and end calls, and may briefly differ from the recordset's own count.
 * Cell reads go through value, which bridges that difference. An optional extra line for a new row
 * follows the data rows.
 */
#include "platform/grid/recordset_model.h"

#include "platform/db/recordset.h"
#include "platform/grid/cell_text.h"
#include "platform/ui/colors.h"

#include <QBrush>
#include <QFont>

namespace qo::platform::grid {

RecordsetModel::RecordsetModel(QObject* parent) : QAbstractTableModel(parent) {}

// The listener captures this and the recordset is shared, so it may outlive the model and must not
// keep calling it.
RecordsetModel::~RecordsetModel() {
    detach();
}

void RecordsetModel::detach() {
    if (recordset_ && listener_)
        recordset_->removeListener(listener_);
    listener_ = 0;
}

void RecordsetModel::setRecordset(std::shared_ptr<db::Recordset> recordset) {
    beginResetModel();
    // Needs the old recordset_, so it has to run before the assignment below.
    detach();
    recordset_ = std::move(recordset);
    if (recordset_) {
        std::function<void(db::RecordsetEvent, qsizetype)> listener =
            [this](db::RecordsetEvent e, qsizetype position) { onRecordsetEvent(e, int(position)); };
        listener_ = recordset_->addListener(std::move(listener));
    }
    // Columns made from fields are rebuilt for the new recordset; columns given by the caller are
    // kept and only matched to fields again.
    if (defaultColumns_) {
        columns_.clear();
        if (recordset_)
            for (const db::FieldInfo& f : recordset_->fields())
                columns_ << GridColumn::forField(f.name);
    }
    resolveFields();
    dataRows_ = recordset_ ? recordset_->recordCount() : 0;
    endResetModel();
}

void RecordsetModel::setColumns(QList<GridColumn> columns) {
    beginResetModel();
    defaultColumns_ = columns.isEmpty();
    columns_ = std::move(columns);
    if (defaultColumns_ && recordset_)
        for (const db::FieldInfo& f : recordset_->fields())
            columns_ << GridColumn::forField(f.name);
    resolveFields();
    endResetModel();
}

void RecordsetModel::columnsChanged() {
    resolveFields();
    if (!columns_.isEmpty())
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, int(columns_.size()) - 1);
    if (rowCount() > 0 && !columns_.isEmpty())
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, int(columns_.size()) - 1));
}

// Keeps fields_ parallel to columns_, with -1 for a column when there is no recordset. It must run
// after each change to either, or value would read the wrong field.
void RecordsetModel::resolveFields() {
    fields_.clear();
    for (const GridColumn& c : columns_)
        fields_ << (recordset_ ? recordset_->fieldIndex(c.dataField) : -1);
}

int RecordsetModel::fieldOf(int col) const {
    return col >= 0 && col < fields_.size() ? fields_[col] : -1;
}

void RecordsetModel::setNewRowLine(bool on) {
    if (on == newRowLine_)
        return;
    // The extra line sits right after the data: with 3 data rows it is row 3. The flag flips
    // between begin and end because rowCount depends on it.
    const int row = int(dataRows_);
    if (on) {
        beginInsertRows({}, row, row);
        newRowLine_ = true;
        endInsertRows();
    } else {
        beginRemoveRows({}, row, row);
        newRowLine_ = false;
        endRemoveRows();
    }
}

void RecordsetModel::setRowColors(quint32 even, quint32 odd) {
    even_ = even;
    odd_ = odd;
    // The row colours show only while alternating, so otherwise nothing needs repainting.
    if (alternating_)
        columnsChanged();
}

void RecordsetModel::setAlternating(bool on) {
    if (on == alternating_)
        return;
    alternating_ = on;
    columnsChanged();
}

void RecordsetModel::setHeadingsBold(bool on) {
    headingsBold_ = on;
    if (!columns_.isEmpty())
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, int(columns_.size()) - 1);
}

void RecordsetModel::setHeadingBackColor(std::optional<quint32> color) {
    headingBack_ = color;
    if (!columns_.isEmpty())
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, int(columns_.size()) - 1);
}

// Reads a cell by the row number the views know. A column without a field but with a constant text
// gives that text on data rows only, so the new-row line stays empty.
QVariant RecordsetModel::value(int row, int col) const {
    if (col >= 0 && col < columns_.size() && columns_[col].dataField.isEmpty() &&
        !columns_[col].constantText.isEmpty())
        return recordset_ && row >= 0 && row < dataRows_ ? QVariant(columns_[col].constantText) : QVariant();
    const int field = fieldOf(col);
    if (!recordset_ || field < 0 || row < 0 || row >= dataRows_)
        return {};
    // The recordset already holds the new row while the views still count without it. If X goes
    // into A, B, C at 1, the recordset is A, X, B, C, and view row 1 must still read B from
    // position 2.
    if (inserting_ >= 0 && row >= inserting_)
        ++row;
    // The reverse case: the row has left the recordset but the views still count it. After B is
    // removed from A, B, C, view row 1 reads as empty and view row 2 reads C from position 1.
    if (removing_ >= 0 && row >= removing_) {
        if (row == removing_)
            return {};
        --row;
    }
    return recordset_->rowAt(row).value(field);
}

int RecordsetModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid())
        return 0;
    return int(dataRows_) + (newRowLine_ ? 1 : 0);
}

int RecordsetModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(columns_.size());
}

QVariant RecordsetModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    const GridColumn& c = columns_[index.column()];
    switch (role) {
    case Qt::DisplayRole:
        return displayText(value(index.row(), index.column()), c, locale_);
    case Qt::EditRole:
        return editText(value(index.row(), index.column()), locale_);
    case ValueRole:
        return value(index.row(), index.column());
    case Qt::CheckStateRole:
        // The new-row line has no value yet, so it gets no check box at all rather than an
        // unticked one.
        if (!c.checkBox || isNewRowLine(index.row()))
            return {};
        return isTicked(value(index.row(), index.column())) ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        return c.checkBox ? QVariant(Qt::AlignCenter) : QVariant(c.alignment);
    case Qt::BackgroundRole:
        // A column's own colour takes precedence over the alternating row colours.
        if (c.backColor)
            return ui::oleToQColor(*c.backColor);
        if (alternating_)
            return ui::oleToQColor(index.row() % 2 == 0 ? even_ : odd_);
        return {};
    case Qt::ForegroundRole:
        return c.foreColor ? QVariant(ui::oleToQColor(*c.foreColor)) : QVariant();
    default:
        return {};
    }
}

QVariant RecordsetModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Vertical) {
        if (role == Qt::DisplayRole)
            return isNewRowLine(section) ? QStringLiteral("*") : QString();
        return {};
    }
    if (section < 0 || section >= columns_.size())
        return {};
    const GridColumn& c = columns_[section];
    switch (role) {
    case Qt::DisplayRole: {
        // A column without a caption is headed by its field name.
        QString caption = c.caption.isEmpty() ? c.dataField : c.caption;
        caption.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        return caption;
    }
    case Qt::ForegroundRole:
        return c.captionColor ? QVariant(ui::oleToQColor(*c.captionColor)) : QVariant();
    case Qt::BackgroundRole: {
        // The column's own colour comes before the one for all headings. With neither, the invalid
        // variant makes HeadingView leave the heading to the style.
        const std::optional<quint32> back = c.captionBackColor ? c.captionBackColor : headingBack_;
        return back ? QVariant(QBrush(ui::oleToQColor(*back))) : QVariant();
    }
    case Qt::FontRole:
        if (headingsBold_) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    default:
        return {};
    }
}

Qt::ItemFlags RecordsetModel::flags(const QModelIndex& index) const {
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const GridColumn& c = columns_[index.column()];
    // Without an editable_ callback no cell can be edited; a locked column stays read-only
    // whatever the callback would answer.
    if (!c.locked && editable_ && editable_(index.row(), index.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

void RecordsetModel::refresh() {
    beginResetModel();
    // The field numbers are looked up again because a reset may come with a different field
    // layout.
    resolveFields();
    dataRows_ = recordset_ ? recordset_->recordCount() : 0;
    endResetModel();
}

void RecordsetModel::rowChanged(int row) {
    if (row >= 0 && row < rowCount() && !columns_.isEmpty())
        Q_EMIT dataChanged(index(row, 0), index(row, int(columns_.size()) - 1));
}

void RecordsetModel::onRecordsetEvent(db::RecordsetEvent event, int position) {
    switch (event) {
    case db::RecordsetEvent::RowsReset:
        refresh();
        break;
    case db::RecordsetEvent::PositionMoved:
        Q_EMIT positionMoved();
        break;
    case db::RecordsetEvent::RowChanged:
        rowChanged(position);
        break;
    case db::RecordsetEvent::RowInserted:
        // A position equal to dataRows_ is valid here, as it appends. Anything outside the range
        // means the counts no longer agree, so the model resets instead of announcing a wrong row.
        if (position < 0 || position > dataRows_) {
            refresh();
            break;
        }
        // beginInsertRows lets views and proxies read cells before the row counts as present;
        // inserting_ makes value shift those reads.
        inserting_ = position;
        beginInsertRows({}, position, position);
        // The shift ends before the count grows, because whatever reacts to endInsertRows already
        // uses the new numbering, which matches the recordset.
        inserting_ = -1;
        ++dataRows_;
        endInsertRows();
        break;
    case db::RecordsetEvent::RowRemoved:
        // Unlike an insertion, a removal must name an existing row, so a position equal to
        // dataRows_ also leads to a reset.
        if (position < 0 || position >= dataRows_) {
            refresh();
            break;
        }
        // Set only around beginRemoveRows, for reads made while the views still count the removed
        // row.
        removing_ = position;
        beginRemoveRows({}, position, position);
        removing_ = -1;
        --dataRows_;
        endRemoveRows();
        break;
    }
}

} // namespace qo::platform::grid

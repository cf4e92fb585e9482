#pragma once

#include "platform/grid/grid_column.h"

#include <QAbstractTableModel>
#include <QList>
#include <QLocale>

#include <functional>
#include <memory>
#include <optional>

namespace qo::platform::db {
class Recordset;
enum class RecordsetEvent;
} // namespace qo::platform::db

namespace qo::platform::grid {

// A table model over a recordset's visible rows, read on demand (no row is copied): one model row per
// recordset row, in the recordset's order, plus an optional empty new-row line at the end. Model
// columns are the grid's columns, hidden ones included.
class RecordsetModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // The cell's value as the recordset holds it.
    static constexpr int ValueRole = Qt::UserRole + 1;

    explicit RecordsetModel(QObject* parent = nullptr);
    ~RecordsetModel() override;

    void setRecordset(std::shared_ptr<db::Recordset> recordset);
    const std::shared_ptr<db::Recordset>& recordset() const { return recordset_; }

    // Columns; without any, one column per field of the recordset.
    void setColumns(QList<GridColumn> columns);
    const QList<GridColumn>& columns() const { return columns_; }
    GridColumn& column(int col) { return columns_[col]; }
    // Tells the views that column properties changed.
    void columnsChanged();
    // The recordset field of a column; -1 when the column names no field of it.
    int fieldOf(int col) const;

    // The empty line at the end where new rows start.
    void setNewRowLine(bool on);
    bool hasNewRowLine() const { return newRowLine_; }
    bool isNewRowLine(int row) const { return newRowLine_ && row == dataRows_; }
    int dataRowCount() const { return int(dataRows_); }

    // Row colours (OLE): even rows (0, 2, ...) and odd rows when alternating is on.
    void setRowColors(quint32 even, quint32 odd);
    quint32 evenRowColor() const { return even_; }
    quint32 oddRowColor() const { return odd_; }
    void setAlternating(bool on);
    bool alternating() const { return alternating_; }
    void setHeadingsBold(bool on);
    // The background of every heading whose column names none of its own (OLE); none = the style's.
    void setHeadingBackColor(std::optional<quint32> color);
    std::optional<quint32> headingBackColor() const { return headingBack_; }

    // Which cells may be edited (the grid decides; locked columns never).
    void setEditable(std::function<bool(int row, int col)> editable) { editable_ = std::move(editable); }

    // The value of a cell, read without moving the recordset; invalid outside the data rows. An unbound
    // column gives its constant text.
    QVariant value(int row, int col) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Re-reads the recordset's rows (after changes the recordset did not announce).
    void refresh();
    // Announces that the cells of a row changed.
    void rowChanged(int row);

Q_SIGNALS:
    // The recordset's current row moved (after the model caught up).
    void positionMoved();

private:
    void onRecordsetEvent(db::RecordsetEvent event, int position);
    void resolveFields();
    void detach();

    std::shared_ptr<db::Recordset> recordset_;
    int listener_ = 0;
    QList<GridColumn> columns_;
    QList<int> fields_; // per column
    bool defaultColumns_ = true;
    qsizetype dataRows_ = 0; // the rows the views were told of
    // The recordset announces a row added or removed after the fact; until the views are told, model
    // rows keep their old meaning: the recordset row a model row stands for is shifted past that place.
    int inserting_ = -1;
    int removing_ = -1;
    bool newRowLine_ = false;
    bool alternating_ = false;
    bool headingsBold_ = false;
    std::optional<quint32> headingBack_;
    quint32 even_ = 0xFFFFFF;
    quint32 odd_ = 0xFFFFFF;
    std::function<bool(int, int)> editable_;
    QLocale locale_;
};

} // namespace qo::platform::grid

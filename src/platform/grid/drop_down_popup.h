#pragma once

#include "platform/grid/grid_column.h"

#include <QTableView>

#include <memory>

namespace qo::platform::db {
class Recordset;
}

namespace qo::platform::grid {

class RecordsetModel;

// The list a drop-down cell opens: the drop-down's rows in a popup table, in the given columns (none: one
// per field). A click or Enter picks the row under the cursor; Esc closes it without a pick.
class DropDownPopup : public QTableView {
    Q_OBJECT
public:
    explicit DropDownPopup(std::shared_ptr<db::Recordset> list, const QList<GridColumn>& columns = {},
                           QWidget* parent = nullptr);
    RecordsetModel* listModel() const { return model_; }
    // The width the visible columns take, frame and scroll bar included.
    int columnsWidth() const;

Q_SIGNALS:
    void picked(int row);
    void dismissed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    RecordsetModel* model_;
};

} // namespace qo::platform::grid

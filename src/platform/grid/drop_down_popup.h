#pragma once

#include <QTableView>

#include <memory>

namespace qo::platform::db {
class Recordset;
}

namespace qo::platform::grid {

class RecordsetModel;

// The list a drop-down cell opens: the drop-down's rows in a popup table. A click or Enter picks the
// row under the cursor; Esc closes it without a pick.
class DropDownPopup : public QTableView {
    Q_OBJECT
public:
    explicit DropDownPopup(std::shared_ptr<db::Recordset> list, QWidget* parent = nullptr);
    RecordsetModel* listModel() const { return model_; }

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

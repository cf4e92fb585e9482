#pragma once

#include "platform/core/error.h"
#include "platform/forms/form.h"

#include <memory>
#include <optional>

class QLabel;
class QPushButton;

namespace qo::platform::db {
class Recordset;
}
namespace qo::platform::forms {
class ActionButton;
}
namespace qo::platform::grid {
class Grid;
}

namespace qo::reference {

// The pick list: the rows of the look-up request's statement (Lookup_Sql on the database it names),
// positioned on the typed text. The user moves by typing, sorts by a header click, narrows the rows with
// the search dialog or adds a row; a double click or Enter chooses the current row. Every way of
// leaving (choosing, the close box, the opener unloading it) writes the current row back into the
// opener's grid row (Lookup_*); an empty list writes nothing. Shown modal.
class Frm_CautareTabele : public platform::forms::Form {
    Q_OBJECT
public:
    static constexpr const char* Name = "Frm_CautareTabele";

    Frm_CautareTabele();

    void onLoad() override;
    void onUnload() override;

    // The failure of opening the statement at loading, if any (the opener raises it).
    const std::optional<ErrorInfo>& loadError() const { return loadError_; }
    const std::shared_ptr<platform::db::Recordset>& listRecordset() const { return List_Recordset; }
    bool addMode() const { return Add_Mode; }

private:
    void openList();
    void positionOnStartText();
    void resizeToScreen();
    void setBrowse(bool browse);
    // Writes the current row back and unloads (a double click, Enter).
    void returnCurrentRow();
    // The write-back alone; false when it failed or the list is empty.
    bool writeBack();
    void sortByColumn(int column);
    void addRow();
    void search();
    void onKeyPress(int& keyAscii);

    platform::grid::Grid* GridCautare;
    platform::forms::ActionButton* CmdCautare;
    QPushButton* CmdAdd;
    QLabel* Label1;
    QLabel* Label2;

    std::shared_ptr<platform::db::Recordset> List_Recordset;
    bool Add_Mode = false;
    bool returning_ = false; // the unload comes from the write-back itself
    std::optional<ErrorInfo> loadError_;
};

} // namespace qo::reference

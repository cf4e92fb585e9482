#pragma once

#include "platform/forms/form.h"

#include <memory>

class QLabel;

namespace qo::platform::db {
class Connection;
class HeaderLines;
class Recordset;
} // namespace qo::platform::db
namespace qo::platform::grid {
class Grid;
}

namespace qo::reference {

// The accounting operation kinds and, under them, the entries of the current kind: which account is
// debited, which credited, whether the entry is a VAT operation and its VAT journal. Both grids are edited
// in place and each row is written when its grid stores it. The window reads and writes the common
// database through a connection of its own, open exactly as long as the window.
class Frm_Fel_Op_Conta : public platform::forms::Form {
    Q_OBJECT
public:
    static constexpr const char* Name = "Frm_Fel_Op_Conta";

    Frm_Fel_Op_Conta();
    ~Frm_Fel_Op_Conta() override;

    void onLoad() override;
    void onUnload() override;

    platform::grid::Grid* kindsGrid() const { return GridAntet; }
    platform::grid::Grid* entriesGrid() const { return GridContinut; }
    // The kinds with their entries; null when they could not be opened.
    platform::db::HeaderLines* operations() const { return Operation_Recordset.get(); }
    const std::shared_ptr<platform::db::Recordset>& journals() const { return DropDown_Jurnal_TVA; }
    bool hasOwnConnection() const { return Operation_Connection != nullptr; }

private:
    void buildControls();
    void hookGrids();
    void openOperations();
    void Format_Operation_Grid();
    void Format_Operation_Lines_Grid();
    void setUpGrid(platform::grid::Grid* grid);
    void defaultVatFlag();

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    platform::grid::Grid* GridAntet = nullptr;
    platform::grid::Grid* GridContinut = nullptr;

    std::unique_ptr<platform::db::Connection> Operation_Connection;
    std::unique_ptr<platform::db::HeaderLines> Operation_Recordset;
    std::shared_ptr<platform::db::Recordset> DropDown_Jurnal_TVA;
};

void registerOperationKindsForm();

} // namespace qo::reference

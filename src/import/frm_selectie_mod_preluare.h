#pragma once

#include "platform/forms/form.h"

#include <memory>

class QPushButton;

namespace qo::platform::db {
class Recordset;
}
namespace qo::platform::grid {
class MultiColumnCombo;
}

namespace qo::import {

// "Selectie Mod Preluare": picks a stored import structure of either destination and opens it in the
// structure editor ("Modifica") or deletes it ("Sterge Fisa"). The menu shows exactly one of the two
// buttons.
class Frm_Selectie_Mod_Preluare : public platform::forms::Form {
    Q_OBJECT
public:
    static constexpr const char* Name = "Frm_Selectie_Mod_Preluare";

    Frm_Selectie_Mod_Preluare();
    ~Frm_Selectie_Mod_Preluare() override;

    void onLoad() override;
    void onUnload() override;

    void CmdModifica_Click();
    void CmdSterge_Click();
    const std::shared_ptr<platform::db::Recordset>& list() const { return Structure_List; }

private:
    void loadList();

    platform::grid::MultiColumnCombo* TDBSelectieModPreluare = nullptr;
    QPushButton* CmdModifica = nullptr;
    QPushButton* CmdSterge = nullptr;
    std::shared_ptr<platform::db::Recordset> Structure_List;
};

} // namespace qo::import

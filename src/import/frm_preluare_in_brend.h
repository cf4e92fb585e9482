#pragma once

#include "import/brend_takeover.h"
#include "platform/db/connection.h"
#include "platform/forms/form.h"

#include <memory>

class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qo::platform::db {
class Recordset;
}
namespace qo::platform::grid {
class MultiColumnCombo;
}

namespace qo::import {

// "Preluare date externe": takes a period's purchases, deliveries or export invoices over from the
// customs-management program. The company list comes from that program's common database under the
// login typed here; the copying is done by four procedures of the current company database. The menu
// chooses the mode by showing CmdPreluare_IN (purchases) or CmdPreluare_OUT with Frame1 (deliveries).
class Frm_Preluare_IN_Brend : public platform::forms::Form {
    Q_OBJECT
public:
    static constexpr const char* Name = "Frm_Preluare_IN_Brend";

    Frm_Preluare_IN_Brend();
    ~Frm_Preluare_IN_Brend() override;

    void onActivate() override;
    void onQueryUnload(bool& cancel) override;
    void onUnload() override;

    void Load_Company_List();
    void Cmb_Firma_Validate();
    void CmdPreluare_IN_Click();
    void CmdPreluare_OUT_Click();

    const std::shared_ptr<platform::db::Recordset>& companyList() const { return Company_List; }
    const platform::db::Connection& sourceConnection() const { return Source_Connection; }
    bool running() const { return running_; }

private:
    // The checks and the sequence; true when it ran to its end.
    bool takeOver(brend::Source source);

    QLineEdit* TXT_ServerName = nullptr;
    QLineEdit* TXT_UserName = nullptr;
    QLineEdit* TXT_Password = nullptr;
    platform::grid::MultiColumnCombo* Cmb_Firma = nullptr;
    QLineEdit* TxtCF = nullptr;
    QLineEdit* TxtDBName = nullptr;
    QFrame* Line1 = nullptr;
    QLineEdit* TXT_PerioadaInceput = nullptr;
    QLineEdit* TXT_PerioadaSfarsit = nullptr;
    QGroupBox* Frame1 = nullptr;
    QRadioButton* Liv = nullptr;
    QRadioButton* Fact = nullptr;
    QPushButton* CmdPreluare_IN = nullptr;
    QPushButton* CmdPreluare_OUT = nullptr;

    platform::db::Connection Source_Connection;
    std::shared_ptr<platform::db::Recordset> Company_List;
    bool running_ = false;
};

} // namespace qo::import

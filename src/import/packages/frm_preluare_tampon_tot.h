#pragma once

#include "import/packages/package_takeover.h"
#include "platform/forms/form.h"

#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace qo::platform::db {
class Recordset;
}
namespace qo::platform::forms {
class StatusLabel;
}
namespace qo::platform::grid {
class MultiColumnCombo;
}

namespace qo::import::packages {

// The whole-package import window: a structure of the window's destination, a file read through it into
// the header rows (one per document) and the line rows, then "2. Preluare Date" taking the package over
// into export invoices or purchase documents. One class, two names.
class Frm_Preluare_Tampon_TOT : public platform::forms::Form {
    Q_OBJECT
public:
    static constexpr const char* ExportName = "Frm_EXP_Preluare_Tampon_TOT";
    static constexpr const char* PurchaseName = "Frm_IMP_Preluare_Tampon_TOT";

    explicit Frm_Preluare_Tampon_TOT(Destination destination);
    ~Frm_Preluare_Tampon_TOT() override;

    void onLoad() override;
    void onUnload() override;

    void TDBSelectieModPreluare_Validate();
    void Cmd_Browse_Click();
    void CmdCitesteTOT_Click();
    void CmdPreluareTOT_Click();

    Destination destination() const { return destination_; }
    int headerCount() const { return Package_Header_Count; }
    int detailCount() const { return Package_Detail_Count; }
    // The log as the take-over and the reading wrote it (line breaks CR LF).
    const QString& logText() const { return log_; }
    const std::shared_ptr<platform::db::Recordset>& structures() const { return Structure_List; }

private:
    void buildControls();
    void buildDefaultsGroup();
    void Load_Lookup_Combos();
    QString col(int index) const;
    void setLog(const QString& text);
    void showTakeOver(bool on);
    void discardRows();

    Destination destination_;
    platform::grid::MultiColumnCombo* TDBSelectieModPreluare = nullptr;
    QLineEdit* Txt_Fisier = nullptr;
    QPushButton* Cmd_Browse = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* Txt_Sheet = nullptr;
    QPushButton* CmdCitesteTOT = nullptr;
    QLabel* LblAntet = nullptr;
    QLabel* LblContinut = nullptr;
    QGroupBox* Frame1 = nullptr;
    platform::grid::MultiColumnCombo* Combo_TipOperatiune = nullptr;
    platform::grid::MultiColumnCombo* Combo_TipTranzactie = nullptr;
    platform::grid::MultiColumnCombo* Combo_ModTransport = nullptr;
    platform::grid::MultiColumnCombo* CMB_CondLivrare = nullptr;
    platform::grid::MultiColumnCombo* CMB_ModCalcul = nullptr; // export
    platform::grid::MultiColumnCombo* Combo_TaraExp = nullptr; // purchase
    QLineEdit* DEF_CodVamal = nullptr;
    QLineEdit* DEF_UM = nullptr;
    QPushButton* CmdPreluareTOT = nullptr;
    QPushButton* CmdExit = nullptr;
    platform::forms::StatusLabel* Lbl_Msg = nullptr;
    QPlainTextEdit* Txt_Log = nullptr;
    QList<QLineEdit*> Cols; // Col1 .. Col10

    std::shared_ptr<platform::db::Recordset> Structure_List;
    std::shared_ptr<platform::db::Recordset> Package_Header_Rows;
    std::shared_ptr<platform::db::Recordset> Package_Detail_Rows;
    int Package_Header_Count = 0;
    int Package_Detail_Count = 0;
    QString log_;
};

// Registers both windows under their names.
void registerPackageForms();

} // namespace qo::import::packages

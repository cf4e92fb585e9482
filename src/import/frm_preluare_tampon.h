#pragma once

#include "platform/forms/form.h"

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qo::platform::db {
class Recordset;
}
namespace qo::platform::grid {
class Grid;
class MultiColumnCombo;
} // namespace qo::platform::grid

namespace qo::import {

// "Preluare Date Externe": the structure chosen among those Import_Model_Filter offers, a source file read
// through it into Import_Buffer and shown, and "Preluare Date" handing the buffer to the buffered import of
// the structure's destination, shown modally over this window (which it reads the structure's name from).
class Frm_Preluare_Tampon : public platform::forms::Form {
    Q_OBJECT
public:
    static constexpr const char* Name = "Frm_Preluare_Tampon";
    static constexpr const char* PurchaseImport = "Frm_INTRARI_TAMPON";
    static constexpr const char* ExportImport = "Frm_Factura_Export_Tampon";

    Frm_Preluare_Tampon();
    ~Frm_Preluare_Tampon() override;

    void onLoad() override;
    void onUnload() override;

    void TDBSelectieModPreluare_Validate();
    void Cmd_Browse_Click();
    void CmdCiteste_Click();
    void CmdPreluare_Click();
    const std::shared_ptr<platform::db::Recordset>& structures() const { return Structure_List; }

private:
    void buildControls();
    QLineEdit* hiddenBox(int index) const;
    QString col(int index) const;

    QLabel* Label1 = nullptr;
    platform::grid::MultiColumnCombo* TDBSelectieModPreluare = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Txt_Fisier = nullptr;
    QPushButton* Cmd_Browse = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* Txt_Sheet = nullptr;
    QPushButton* CmdCiteste = nullptr;
    platform::grid::Grid* GridSursa = nullptr;
    QPushButton* CmdPreluare = nullptr;
    QList<QLineEdit*> Cols; // Col1 .. Col10

    std::shared_ptr<platform::db::Recordset> Structure_List;
};

} // namespace qo::import

#pragma once

#include "platform/forms/form.h"

#include <memory>

class QComboBox;
class QLabel;
class QPushButton;

namespace qo::platform::db {
class Recordset;
}
namespace qo::platform::grid {
class Grid;
}

namespace qo::exports {

// The start of a new export invoice: the user chooses a saved invoice model (or manual entry) and the
// invoice series; "OK" (or a double click on a series) has the server reserve the series' next number
// and opens the export invoice editor to add the invoice with that number and model. Modeless; the
// register opens it with Document_Mode 2 and the empty invoice key already set.
//
// The series list starts on the row of the default series (Default_Invoice_Series up to its first "-");
// a default that no valid series has, or a setting without "-", leaves it without a current row, and "OK"
// then asks for the series "0", which the server refuses. A refused number is reported ("Eroare : "
// number, CR LF, text) and the window stays; the editor does not open.
class Frm_Modele : public platform::forms::Form {
    Q_OBJECT
public:
    static constexpr const char* Name = "Frm_Modele";

    Frm_Modele();
    ~Frm_Modele() override;

    void onLoad() override;

    // "OK": the number of the chosen series, then the editor in add mode.
    void createInvoice();
    // The series code "OK" asks for: the current row's, "0" without one.
    QString chosenSeries() const;

    QComboBox* modelList() const { return CMB_modele; }
    platform::grid::Grid* seriesGrid() const { return GridSerii; }

private:
    void fillModels();
    void openSeries();

    QLabel* Label1 = nullptr;
    QComboBox* CMB_modele = nullptr;
    platform::grid::Grid* GridSerii = nullptr;
    QPushButton* CmdOK = nullptr;
    QPushButton* CmdRenunta = nullptr;
    std::shared_ptr<platform::db::Recordset> series_;
};

void registerModelsWindow();

} // namespace qo::exports

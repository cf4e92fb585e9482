#pragma once

#include "documents/register_context.h"
#include "platform/forms/form.h"

#include <QPointer>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qo::platform::grid {
class MultiColumnCombo;
}

namespace qo::documents {

class RegisterCurrentRow;
struct RegisterRow;

// The additional-cost dialog: an amount in a currency at a rate, added to or taken from the statistical
// value of the document on its register's current row, spread over its lines by the server. Modeless:
// while it is open the user may move in the register, and the dialog follows the register's current row
// at every activation (its captions and the stored amount) and at the click. It closes itself after a
// successful run.
class Frm_CalculeazaValuta : public platform::forms::Form, public RegisterReadingDialog {
    Q_OBJECT
public:
    static constexpr const char* Name = "Frm_CalculeazaValuta";

    Frm_CalculeazaValuta();
    ~Frm_CalculeazaValuta() override;

    void onActivate() override;

    // The register the dialog works for (a window that gives its current row through RegisterCurrentRow);
    // its half decides which button shows.
    void setRegister(platform::forms::Form* registerWindow);
    void readRegister(platform::forms::Form* registerWindow) override { setRegister(registerWindow); }

    // "Redistribuie Valori Achizitii" and "Redistribuie Valori Livrari".
    void redistribute();

private:
    // The register while it is loaded; null once it has closed.
    const RegisterCurrentRow* liveRegister() const;
    std::optional<RegisterRow> currentRow() const;
    void fillCurrencies();
    void followCurrentRow();

    QLabel* Label8 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Lbl_Atentionare = nullptr;
    QLineEdit* TxtValoareAdaugat = nullptr;
    QLineEdit* TxtCursAdaugat = nullptr;
    platform::grid::MultiColumnCombo* TxtMonedaAdaugat = nullptr;
    QPushButton* CmdCalculeazaIMP = nullptr;
    QPushButton* CmdCalculeazaEXP = nullptr;

    QPointer<platform::forms::Form> register_;
};

// The registers' "Calcul CIF" and "Calcul FOB", once they have checked their current row: loads the
// dialog (or takes the one already open) for `registerWindow` and shows it modeless.
void openCostSpreadDialog(platform::forms::Form& registerWindow);

void registerCostSpreadDialog();

} // namespace qo::documents

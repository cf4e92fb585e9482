#pragma once

#include "platform/forms/form.h"

#include <memory>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace qo::platform::binding {
class Binder;
}
namespace qo::platform::db {
class Connection;
class Recordset;
} // namespace qo::platform::db
namespace qo::platform::forms {
class ActionButton;
}

namespace qo::login {

// The company window: creates a company with its own database copied from the template, or edits the
// current company's Firme row, as Company_Create_Mode says when it loads. Both modes may store the
// company's letterhead picture. Modeless, maximised.
class Frm_Creare_Firma : public platform::forms::Form {
    Q_OBJECT
public:
    static constexpr const char* Name = "Frm_Creare_Firma";

    Frm_Creare_Firma();
    ~Frm_Creare_Firma() override;

    void onLoad() override;
    void onUnload() override;
    // A failed step: "Eroare: " with the number, CR LF and the description.
    void onHandlerError(const ErrorInfo& error) override;

private:
    void buildLayout();
    void showCreateControls(bool create);
    void loadForEdit();
    // The current company's row, as the edit binds it.
    std::shared_ptr<platform::db::Recordset> readRow() const;
    // Writes the edit: through the row, or as it stands on the screen when the row takes no edits.
    void saveRow();
    void onFiscalCodeLeft();
    void onDatabaseNameLeft();
    void onCreate();
    void onSave();
    void onChooseLogo();
    QLineEdit* box(const char* name) const;

    QLineEdit* NumeBazaDeDate;
    QLineEdit* FisierBazaDeDate;
    QLineEdit* Txt_SA;
    QLineEdit* Txt_Sa_Pass;
    QCheckBox* UseWinNT;
    QCheckBox* Check_ValStatistica;
    QLabel* Label15;
    QLabel* Label16;
    QLabel* Label17;
    QLabel* Label18;
    QLabel* Label19;
    QLabel* Logo;
    QLabel* FileName;
    QGroupBox* Frame1;
    QGroupBox* Frame2;
    platform::forms::ActionButton* CmdCreazaFirma;
    platform::forms::ActionButton* CmdRetine;
    platform::forms::ActionButton* CmdLogo;

    bool createMode_ = false;
    // Create mode: the window's own connections, made by the click that creates.
    std::unique_ptr<platform::db::Connection> master_;
    std::unique_ptr<platform::db::Connection> common_;
    // Edit mode: the current company's row, bound to the boxes.
    std::shared_ptr<platform::db::Recordset> row_;
    platform::binding::Binder* binder_ = nullptr;
};

} // namespace qo::login

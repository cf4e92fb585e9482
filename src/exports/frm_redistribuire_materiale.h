#pragma once

#include "platform/forms/form.h"

#include <QPointer>

class QLineEdit;
class QPushButton;

namespace qo::exports {

// The materials dialog: takes the total lohn materials value of the invoice open in the export
// invoice editor and has the server spread it over the invoice's lines. Modal over the editor, whose
// number and date it reads at the click (MaterialsDialogOpener); it unloads itself once the spread
// has run. A blank value, a value that is no number or an editor without number or date make the
// button do nothing; a failing call is reported and the dialog stays.
class Frm_Redistribuire_Materiale : public platform::forms::Form {
    Q_OBJECT
public:
    static constexpr const char* Name = "Frm_Redistribuire_Materiale";

    Frm_Redistribuire_Materiale();

    // The editor whose invoice the dialog works on.
    void setOpener(platform::forms::Form* opener) { opener_ = opener; }

private:
    void redistribute();

    QLineEdit* TXT_ValoareMateriale = nullptr;
    QPushButton* Iesiri_Redistribuie_Materiale = nullptr;
    QPointer<platform::forms::Form> opener_;
};

// Loads the dialog for `opener` (a window that shows its invoice through MaterialsDialogOpener), runs
// it modal over it and, once it has closed, yields once and lets the opener refresh.
void openMaterialsDialog(platform::forms::Form& opener);

void registerMaterialsDialog();

} // namespace qo::exports

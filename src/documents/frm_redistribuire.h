#pragma once

#include "platform/forms/form.h"

#include <QPointer>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace qo::documents {

class OpenDocumentKey;

// The net-mass dialog: takes the total net mass of the document open in an editor and has the server
// spread it over the document's lines, by quantity or by value. Modal over the editor that opened it,
// whose header boxes it reads at the click; it unloads itself once the spread has run.
class Frm_Redistribuire : public platform::forms::Form {
    Q_OBJECT
public:
    static constexpr const char* Name = "Frm_Redistribuire";

    Frm_Redistribuire();
    ~Frm_Redistribuire() override;

    void onLoad() override;

    // The editor whose document the dialog works on, and which half it serves: the purchase editor's
    // button (CMD_Redistribuie_IN) or the export editor's (CMD_Redistribuie_OUT) is the one shown.
    void setOpener(platform::forms::Form* opener, bool purchase);

private:
    void redistribute(bool purchase);

    QLineEdit* TXT_Greutate = nullptr;
    QGroupBox* Frame1 = nullptr;
    QRadioButton* Option1 = nullptr;
    QRadioButton* Option2 = nullptr;
    QPushButton* CMD_Redistribuie_IN = nullptr;
    QPushButton* CMD_Redistribuie_OUT = nullptr;

    QPointer<platform::forms::Form> opener_;
};

// Loads the dialog for `opener` (a window that shows its document's key through OpenDocumentKey), shows
// the button of its half and runs the dialog modal over it; returns once the dialog has closed.
void openNetMassDialog(platform::forms::Form& opener, bool purchase);

void registerNetMassDialog();

} // namespace qo::documents

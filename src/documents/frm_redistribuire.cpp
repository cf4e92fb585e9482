/*
 * Builds the net-mass dialog in code and turns a click on its button into a server call.
 * openNetMassDialog loads the registered form, gives it its opener and runs it modal. A click then
 * gathers the typed total, the opener's document key and the company connection, and hands them to
 * Spread_Net_Mass. The dialog unloads only after that call has reported a run; a refusal or an
 * error leaves it open with its entries.
 */
#include "documents/frm_redistribuire.h"

#include "core/error_text.h"
#include "core/shared_state.h"
#include "documents/document_sources.h"
#include "documents/redistribution.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_service.h"
#include "platform/forms/control_look.h"
#include "platform/forms/form_registry.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace qo::documents {

namespace dialogs = qo::platform::dialogs;
namespace look = qo::platform::forms::look;
using platform::forms::Form;
using platform::forms::registry;

namespace {

QPushButton* commandButton(Form* form, const char* name, int top) {
    auto* button = new QPushButton(QStringLiteral("Redistribuie"), form);
    button->setObjectName(QLatin1String(name));
    look::setBold(button);
    look::place(button, 1680, top, 1455, 375);
    return button;
}

// Handed to guarded as the reporter for whatever the server call raises.
void reportCallError(const ErrorInfo& error) {
    dialogs::msgBox(core::Numbered_Error_Text(error), dialogs::Buttons::Ok, dialogs::Icon::Critical,
                    QStringLiteral("EROARE"));
}

} // namespace

Frm_Redistribuire::Frm_Redistribuire() {
    setObjectName(QLatin1String(Name));
    setWindowTitle(QStringLiteral("Redistribuire"));
    look::place(this, 0, 0, 4680, 3465);

    QLabel* label = look::label(this, "Label1", QStringLiteral("Greutate neta totala"));
    look::place(label, 480, 600, 1695, 255);
    TXT_Greutate = new QLineEdit(this);
    TXT_Greutate->setObjectName(QStringLiteral("TXT_Greutate"));
    look::place(TXT_Greutate, 2160, 600, 2055, 285);

    Frame1 = new QGroupBox(QStringLiteral("Optiuni redistribuire"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    look::place(Frame1, 600, 1320, 3735, 1215);
    // Both options are children of Frame1, so Qt makes them exclude each other and their positions
    // count from the frame's corner.
    Option1 = new QRadioButton(QStringLiteral("Redistribuire dupa cantitate"), Frame1);
    Option1->setObjectName(QStringLiteral("Option1"));
    look::place(Option1, 120, 360, 3375, 255);
    Option2 = new QRadioButton(QStringLiteral("Redistribuiere dupa valoare"), Frame1);
    Option2->setObjectName(QStringLiteral("Option2"));
    look::place(Option2, 120, 840, 3375, 255);

    CMD_Redistribuie_IN = commandButton(this, "CMD_Redistribuie_IN", 2760);
    CMD_Redistribuie_OUT = commandButton(this, "CMD_Redistribuie_OUT", 2880);
    declareControls({QStringLiteral("TXT_Greutate"), QStringLiteral("Option1"), QStringLiteral("Option2"),
                     QStringLiteral("CMD_Redistribuie_IN"), QStringLiteral("CMD_Redistribuie_OUT")});

    connect(CMD_Redistribuie_IN, &QPushButton::clicked, this, [this] { redistribute(true); });
    connect(CMD_Redistribuie_OUT, &QPushButton::clicked, this, [this] { redistribute(false); });
}

Frm_Redistribuire::~Frm_Redistribuire() = default;

void Frm_Redistribuire::onLoad() {
    // With one option checked from the start, the pair always holds a choice, so redistribute
    // reads Option1 alone and takes unchecked as "by value".
    Option1->setChecked(true);
}

// Has to run before the dialog shows, since the constructor leaves both buttons visible. The half
// is not stored: each button's click handler passes its own flag to redistribute.
void Frm_Redistribuire::setOpener(Form* opener, bool purchase) {
    opener_ = opener;
    CMD_Redistribuie_IN->setVisible(purchase);
    CMD_Redistribuie_OUT->setVisible(!purchase);
}

void Frm_Redistribuire::redistribute(bool purchase) {
    // Every refusal is silent: the dialog stays as the user left it.
    const std::optional<Decimal> total = Net_Mass_Of(TXT_Greutate->text());
    if (!total)
        return;
    // One test covers two cases: the QPointer is null once the opener is destroyed, and the cast
    // gives null for a window that is not an OpenDocumentKey.
    const auto* document = dynamic_cast<const OpenDocumentKey*>(opener_.data());
    const auto& company = core::shared().Company_Connection;
    if (!document || !company)
        return;
    // Stays false both when the call raises and when Spread_Net_Mass refuses a blank key, so only
    // a completed run closes the dialog.
    bool ran = false;
    guarded([&] { ran = Spread_Net_Mass(*company, *document, purchase, Option1->isChecked(), *total); },
            reportCallError);
    if (ran)
        registry().unload(this);
}

void openNetMassDialog(Form& opener, bool purchase) {
    auto* dialog = registry().load<Frm_Redistribuire>(QLatin1String(Frm_Redistribuire::Name));
    if (!dialog)
        return;
    // Comes before showModal, which returns only after the dialog has closed.
    dialog->setOpener(&opener, purchase);
    registry().showModal(dialog, &opener);
}

void registerNetMassDialog() {
    registry().registerForm<Frm_Redistribuire>(QLatin1String(Frm_Redistribuire::Name));
}

} // namespace qo::documents

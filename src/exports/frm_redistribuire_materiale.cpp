/*
 * Asks for a materials value and runs a stored procedure that takes it together with the opener's
 * invoice number and date. openMaterialsDialog loads the dialog, gives it its opener, shows it
 * modally and then has the opener refresh; redistribute does the work in between. The opener is
 * reached through the MaterialsDialogOpener interface, so any form that implements it can use the
 * dialog.
 */
#include "exports/frm_redistribuire_materiale.h"

#include "core/error_text.h"
#include "core/shared_state.h"
#include "core/value_tests.h"
#include "exports/invoice_sources.h"
#include "platform/db/command.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_service.h"
#include "platform/forms/control_look.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/run_guard.h"
#include "platform/numbers/number_text.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

namespace qo::exports {

namespace dialogs = qo::platform::dialogs;
namespace look = qo::platform::forms::look;
using platform::forms::Form;
using platform::forms::registry;

Frm_Redistribuire_Materiale::Frm_Redistribuire_Materiale() {
    setObjectName(QLatin1String(Name));
    setWindowTitle(QStringLiteral("Redistribuire Materiale LOHN"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);
    look::place(this, 0, 0, 4680, 1965);

    QLabel* label = look::label(this, "Label1", QStringLiteral("Valoare Materiale LOHN"));
    look::place(label, 1320, 480, 2055, 255);
    TXT_ValoareMateriale = new QLineEdit(this);
    TXT_ValoareMateriale->setObjectName(QStringLiteral("TXT_ValoareMateriale"));
    look::place(TXT_ValoareMateriale, 1320, 720, 2055, 285);
    Iesiri_Redistribuie_Materiale = new QPushButton(QStringLiteral("Redistribuie"), this);
    Iesiri_Redistribuie_Materiale->setObjectName(QStringLiteral("Iesiri_Redistribuie_Materiale"));
    look::setBold(Iesiri_Redistribuie_Materiale);
    look::place(Iesiri_Redistribuie_Materiale, 1560, 1200, 1455, 375);
    declareControls(
        {QStringLiteral("TXT_ValoareMateriale"), QStringLiteral("Iesiri_Redistribuie_Materiale")});

    connect(Iesiri_Redistribuie_Materiale, &QPushButton::clicked, this, [this] { redistribute(); });
}

void Frm_Redistribuire_Materiale::redistribute() {
    // Every refusal before the call is silent: the dialog stays as the user left it.
    const QString text = TXT_ValoareMateriale->text();
    if (core::Is_Blank(text))
        return;
    // The text is read by the user's locale: with a decimal comma, "12,5" gives 12.5. Text that is
    // no number ends the method before the server is called.
    const std::optional<Decimal> value = platform::numbers::parseLocaleNumber(text, QLocale());
    if (!value)
        return;
    // The cast gives null both for a missing opener and for a form without the interface, so one
    // test below covers the two cases.
    const auto* invoice = dynamic_cast<const MaterialsDialogOpener*>(opener_.data());
    const auto& company = core::shared().Company_Connection;
    if (!invoice || !company)
        return;
    const QString number = invoice->invoiceNumberText(), date = invoice->invoiceDateText();
    if (core::Is_Blank(number) || core::Is_Blank(date))
        return;

    // guarded passes an error to the handler and then returns here, so this flag is what tells
    // success from failure. It is set after execute, the last step that can raise.
    bool ran = false;
    guarded(
        [&] {
            platform::db::Command command(*company, QStringLiteral("Iesiri_Redistribuie_Materiale"),
                                          platform::db::CommandKind::StoredProcedure);
            command.refreshParameters();
            // The procedure's parameters are filled by position: invoice number, invoice date,
            // then the value as a Decimal.
            command.setValue(1, number);
            command.setValue(2, date);
            command.setValue(3, QVariant::fromValue(*value));
            command.execute();
            ran = true;
        },
        [](const ErrorInfo& error) {
            dialogs::msgBox(core::Numbered_Error_Text(error), dialogs::Buttons::Ok, dialogs::Icon::Critical,
                            QStringLiteral("EROARE"));
        });
    // After an error the dialog stays open with the typed value, ready for another try.
    if (ran)
        registry().unload(this);
}

void openMaterialsDialog(Form& opener) {
    auto* dialog =
        registry().load<Frm_Redistribuire_Materiale>(QLatin1String(Frm_Redistribuire_Materiale::Name));
    if (!dialog)
        return;
    // Must come before showModal, because redistribute looks up the invoice through the opener
    // while the dialog is open.
    dialog->setOpener(&opener);
    registry().showModal(dialog, &opener);
    platform::forms::yieldOnce();
    // The refresh does not ask how the dialog ended, so it also runs when the user closes it
    // without redistributing.
    if (auto* invoice = dynamic_cast<MaterialsDialogOpener*>(&opener))
        invoice->refreshAfterMaterials();
}

// Uses the same name that openMaterialsDialog loads by, so it has to run before the dialog is
// first opened.
void registerMaterialsDialog() {
    registry().registerForm<Frm_Redistribuire_Materiale>(QLatin1String(Frm_Redistribuire_Materiale::Name));
}

} // namespace qo::exports

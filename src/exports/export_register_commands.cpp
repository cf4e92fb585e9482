/*
 * Runs the export register's buttons against its current row. A command first obtains the row it
 * may work on, refusing a missing selection and, where the invoice would change, a closed one. It
 * then puts the invoice's key into the shared document filter, which the opened window or the SQL
 * statement uses to reach that invoice. Commands that open an editor, the models or the packing
 * list first close the other windows and stop if that does not succeed.
 */
#include "exports/export_register_commands.h"

#include "core/shared_state.h"
#include "core/value_tests.h"
#include "core/window_helpers.h"
#include "documents/register_support.h"
#include "exports/export_document.h"
#include "exports/frm_lista_fact_exp.h"
#include "platform/core/go_on.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_service.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/target_controls.h"

namespace qo::exports {

namespace {

namespace dialogs = platform::dialogs;
namespace target = platform::forms::target;
using documents::RegisterRow;
using platform::forms::Form;
using platform::forms::registry;

// Together with the register itself, this window is spared when a command closes the others.
const QString MainWindowName = QStringLiteral("Frm_Meniu_Principal");
const QString MessageTitle = QStringLiteral("MESAJ");
const QString CrLf = QStringLiteral("\r\n");

} // namespace

QString Closed_Invoice_Text(const QString& number, const QString& date) {
    return QStringLiteral("Acest document : ") + number + QStringLiteral(" / ") + date + CrLf +
           QStringLiteral("Este INCHIS, nu se poate modifica");
}

ExportRegisterCommands::ExportRegisterCommands(documents::RegisterCommandsContext& context)
    : context_(context) {}

// False means that the calling command must stop; it has changed neither the mode nor the filter
// by then.
bool ExportRegisterCommands::closeOtherWindows() const {
    return core::Close_Forms_Except(MainWindowName, QLatin1String(Frm_Lista_Fact_EXP::Name));
}

// The message is shown here, so callers simply return when they get no row.
std::optional<RegisterRow> ExportRegisterCommands::selectedInvoice() const {
    // A row whose invoice number is blank counts as none.
    std::optional<RegisterRow> row = context_.currentRegisterRow();
    // The first key value is the invoice number and the second its date, an order that the filter
    // and the labels rely on too.
    if (row && core::Is_Blank(row->key.value(0)))
        row.reset();
    if (!row)
        dialogs::msgBox(QStringLiteral("Selectati un document"), dialogs::Buttons::Ok,
                        dialogs::Icon::Critical, MessageTitle);
    return row;
}

// True means refused, with the message already shown. One flag covers both validated and closed
// invoices.
bool ExportRegisterCommands::refuseClosed(const RegisterRow& row) const {
    if (!row.validatedOrClosed)
        return false;
    dialogs::msgBox(Closed_Invoice_Text(documents::registerText(row.key.value(0)),
                                        documents::registerText(row.key.value(1))),
                    dialogs::Buttons::Ok, dialogs::Icon::Exclamation, MessageTitle);
    return true;
}

// The checks run in order, so a missing selection gives one message and never reaches the closed
// test. Commands that only read an invoice call selectedInvoice instead.
std::optional<RegisterRow> ExportRegisterCommands::openInvoice() const {
    std::optional<RegisterRow> row = selectedInvoice();
    if (row && refuseClosed(*row))
        row.reset();
    return row;
}

// The filter is shared state that replaces the one of the previous command, so it must be set
// before the window is loaded or the statement is run.
void ExportRegisterCommands::setDocumentFilter(const RegisterRow& row) const {
    core::shared().Export_Document_Filter =
        Export_Key_Filter(row.key.value(0).toString(), documents::registerDay(row.key.value(1)));
}

QString ExportRegisterCommands::invoiceLabel(const RegisterRow& row, const QString& separator) const {
    return documents::registerText(row.key.value(0)) + separator + documents::registerText(row.key.value(1));
}

void ExportRegisterCommands::Adauga() {
    if (!closeOtherWindows())
        return;
    core::SharedState& s = core::shared();
    // The mode changes only once the other windows have closed, and both mode and filter are in
    // place before the models window loads.
    s.Document_Mode = int(Mode::Add);
    // A new invoice has no key yet, so an empty number and a null date replace the key left by the
    // last command.
    s.Export_Document_Filter = Export_Key_Filter(QString(), QDate());
    goOn([] {
        if (Form* models = registry().load(QLatin1String(ModelsName)))
            registry().show(models);
    });
}

// Modificare and Vizualizare: the other windows close under their own mode before the new mode is set,
// and the mode stays even when the command then refuses. Each later step goes on after a failed one.
void ExportRegisterCommands::openEditor(Mode mode) {
    if (!closeOtherWindows())
        return;
    core::shared().Document_Mode = int(mode);
    // Only modifying refuses a closed invoice; viewing accepts it, since the check for a selected
    // row is then the only one.
    const std::optional<RegisterRow> row = mode == Mode::Modify ? openInvoice() : selectedInvoice();
    if (!row)
        return;
    goOn([&] { setDocumentFilter(*row); });
    Form* editor = nullptr;
    goOn([&] { editor = registry().load(QLatin1String(EditorName)); });
    // A load that failed or gave no window ends the command here; the steps below all need the
    // editor.
    if (!editor)
        return;
    const QString label = invoiceLabel(*row, QStringLiteral(" / "));
    goOn([&] {
        if (mode == Mode::View) {
            // Viewing uses the same editor window as modifying, with this button hidden and
            // another caption.
            target::setVisible(editor, QStringLiteral("CmdUpdate"), false);
            editor->setWindowTitle(QStringLiteral("Vizualizare Factura : ") + label);
        } else {
            editor->setWindowTitle(QStringLiteral("Modificare Factura : ") + label);
        }
    });
    goOn([&] { registry().show(editor); });
}

void ExportRegisterCommands::Modificare() {
    openEditor(Mode::Modify);
}

void ExportRegisterCommands::Vizualizare() {
    openEditor(Mode::View);
}

// Setting the flag makes openInvoice refuse the invoice once the register's row shows it, so
// modifying, deleting, costs and the packing list are no longer available for it.
void ExportRegisterCommands::Inchide_Factura() {
    const std::optional<RegisterRow> row = openInvoice();
    if (!row)
        return;
    setDocumentFilter(*row);
    // The key is bound: only that one invoice can be reached. A failure is an unexpected error.
    const auto& filter = core::shared().Export_Document_Filter;
    // The filter's SQL follows the SET list directly, so it has to bring its own WHERE clause,
    // with its parameters in matching order.
    documents::companyConnection().execute(
        QStringLiteral("UPDATE Factura_Export_Antet SET Inchisa = 1") + filter.sql(), filter.params());
}

void ExportRegisterCommands::Sterge() {
    const std::optional<RegisterRow> row = openInvoice();
    if (!row)
        return;
    const auto answer = dialogs::msgBox(
        QStringLiteral("STERGETI ACEST DOCUMENT?") + CrLf + invoiceLabel(*row, QStringLiteral(" - ")),
        dialogs::Buttons::YesNoCancel, dialogs::Icon::Exclamation, MessageTitle, 2);
    // No and Cancel both leave the invoice untouched, and the shared filter has not been changed
    // yet.
    if (answer != dialogs::Answer::Yes)
        return;
    // The filter, the deletion and the re-reading share one handler, so an error in any of them is
    // reported as a failed deletion. The register is re-read only after the DELETE has succeeded.
    try {
        setDocumentFilter(*row);
        // The header alone: the database removes its lines with it, or refuses when other records depend
        // on the invoice.
        const auto& filter = core::shared().Export_Document_Filter;
        documents::companyConnection().execute(
            QStringLiteral("DELETE FROM Factura_Export_Antet") + filter.sql(), filter.params());
        // The register re-reads its rows as it does when an editor has changed an invoice.
        context_.registerWindow()->onActivate();
    } catch (const Error& e) {
        documents::Report_Delete_Failure(e);
    }
}

// The other windows stay open here, unlike for the editor and the packing list, and the shared
// filter is not set: the dialog gets its invoice from the labels and from the register.
void ExportRegisterCommands::Calcul_FOB() {
    const std::optional<RegisterRow> row = openInvoice();
    if (!row)
        return;
    Form* dialog = registry().load(QLatin1String(CostDialogName));
    if (!dialog)
        return;
    const auto setLabel = [dialog](const char* label, const QString& caption) {
        target::require(dialog, QLatin1String(label));
        dialog->setControlValue(QLatin1String(label), caption);
    };
    setLabel("Lbl_Atentionare", documents::deliveryTermsWarning(row->deliveryTerms));
    setLabel("Label2", QStringLiteral("Numar Document : ") + documents::registerText(row->key.value(0)));
    setLabel("Label3", QStringLiteral("Data Document : ") + documents::registerText(row->key.value(1)));
    // The dialog has a button for each direction; the export register shows its own and hides the
    // import one.
    target::setVisible(dialog, QStringLiteral("CmdCalculeazaEXP"), true);
    target::setVisible(dialog, QStringLiteral("CmdCalculeazaIMP"), false);
    // The dialog follows this register's current row while it is open.
    if (auto* reader = dynamic_cast<documents::RegisterReadingDialog*>(dialog))
        reader->readRegister(context_.registerWindow());
    registry().show(dialog);
}

// The windows are closed before the row is checked, so they are gone even when the invoice is then
// refused.
void ExportRegisterCommands::PackingList() {
    if (!closeOtherWindows())
        return;
    const std::optional<RegisterRow> row = openInvoice();
    if (!row)
        return;
    // The filter goes first so that it is in place when the window loads.
    goOn([&] { setDocumentFilter(*row); });
    Form* packing = nullptr;
    goOn([&] { packing = registry().load(QLatin1String(PackingListName)); });
    if (!packing)
        return;
    const QString number = documents::registerText(row->key.value(0));
    const QString date = documents::registerText(row->key.value(1));
    // Each step is guarded on its own: if one box cannot be filled, the other, the caption, the
    // buttons and the show still follow.
    goOn([&] { packing->setControlValue(QStringLiteral("TXT_DocumentNumar"), number); });
    goOn([&] { packing->setControlValue(QStringLiteral("TXT_DocumentData"), date); });
    goOn([&] {
        packing->setWindowTitle(QStringLiteral("PackingList : ") + number + QStringLiteral(" / ") + date);
    });
    goOn([&] { target::setVisible(packing, QStringLiteral("CmdPachet_Edit"), false); });
    goOn([&] { target::setVisible(packing, QStringLiteral("CmdPachet"), true); });
    goOn([&] { registry().show(packing); });
}

void ExportRegisterCommands::Rapoarte() {
    // No check: the chooser reads the register's current row when a report is opened.
    if (Form* chooser = registry().load(QLatin1String(ReportChooserName)))
        registry().show(chooser);
}

// The table pairs each button's object name with a member function, so a new command needs one
// more row here and a button of that name in the register.
void ExportRegisterCommands::connectButtons() {
    const std::pair<const char*, void (ExportRegisterCommands::*)()> commands[] = {
        {"CmdAdauga", &ExportRegisterCommands::Adauga},
        {"CmdModificare", &ExportRegisterCommands::Modificare},
        {"CmdVizualizare", &ExportRegisterCommands::Vizualizare},
        {"CmdPack", &ExportRegisterCommands::PackingList},
        {"CmdCalculeaza", &ExportRegisterCommands::Calcul_FOB},
        {"CmdInchide", &ExportRegisterCommands::Inchide_Factura},
        {"CmdRapoarte", &ExportRegisterCommands::Rapoarte},
        {"CmdSterge", &ExportRegisterCommands::Sterge}};
    QList<std::pair<QString, std::function<void()>>> runs;
    // Each closure keeps its own copy of the member pointer, because the loop's variables end with
    // each pass. It also holds this object's address, so the object must live as long as the
    // buttons can call it.
    for (const auto& [name, command] : commands)
        runs.append({QLatin1String(name), [this, command] { (this->*command)(); }});
    documents::Connect_Register_Buttons(*context_.registerWindow(), runs);
}

} // namespace qo::exports

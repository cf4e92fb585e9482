/*
 * Runs the purchase register's commands against the row the user stands on. A command typically
 * tests the row, refuses a validated document, records the document's key as a filter in the
 * shared state, and then shows a window or changes the database directly. Adauga needs no row, and
 * Rapoarte makes its own test of the key values. Where a command sets the shared mode and filter,
 * it does so before it loads the window that goes with them. After a validation or a deletion the
 * register is refreshed.
 */
#include "purchases/register_commands.h"

#include "core/document_filters.h"
#include "core/shared_state.h"
#include "core/value_tests.h"
#include "core/window_helpers.h"
#include "documents/register_support.h"
#include "platform/core/error.h"
#include "platform/core/go_on.h"
#include "platform/db/command.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_service.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/target_controls.h"

#include <QDate>

namespace qo::purchases {

namespace {

namespace dialogs = platform::dialogs;
using platform::forms::Form;
using platform::forms::registry;

const QString MainWindowName = QStringLiteral("Frm_Meniu_Principal");
const QString RegisterName = QStringLiteral("Frm_Lista_Intrari");
const QString MessageTitle = QStringLiteral("MESAJ");
const QString CrLf = QStringLiteral("\r\n");

// Positions of the key values in a register row.
enum KeyPart { Number = 0, DocumentDate = 1, ReceptionDate = 2, Supplier = 3 };

// QList::value gives an invalid QVariant for a position past the end, so a short key reads as a
// missing value, not as an error.
QVariant keyPart(const documents::RegisterRow& row, KeyPart part) {
    return row.key.value(part);
}

// The window of that name, loaded (not shown yet); null when no such window can be loaded.
Form* loadWindow(const char* name) {
    return registry().load(QLatin1String(name));
}

void showError(const QString& prefix, const Error& e, dialogs::Icon icon,
               const std::optional<QString>& title) {
    dialogs::msgBox(prefix + QString::number(e.number()) + CrLf + e.description(), dialogs::Buttons::Ok, icon,
                    title);
}

} // namespace

RegisterCommands::RegisterCommands(documents::RegisterCommandsContext& context) : context_(context) {}

// Defined here, where Command is a complete type: the header only declares it, and unique_ptr
// needs the full type to delete it.
RegisterCommands::~RegisterCommands() = default;

bool RegisterCommands::closeOtherWindows() const {
    // The main menu and the register itself are exempt. On false the calling command stops before
    // it changes the mode or the filter.
    return core::Close_Forms_Except(MainWindowName, RegisterName);
}

std::optional<documents::RegisterRow> RegisterCommands::currentDocument() const {
    std::optional<documents::RegisterRow> row;
    // A blank first column counts as no document, and the row is then not even read. The message
    // is shown here, so callers simply return when they get nothing.
    if (!core::Is_Blank(context_.currentColumnValue(0)))
        row = context_.currentRegisterRow();
    if (!row)
        dialogs::msgBox(QStringLiteral("Selectati un document"), dialogs::Buttons::Ok,
                        dialogs::Icon::Critical, MessageTitle);
    return row;
}

QString RegisterCommands::documentLabel(const QString& separator) const {
    // Reads the register's current cells, not a row handed in: column 0 is the number and column 1
    // the date, as in the register's select.
    return documents::registerText(context_.currentColumnValue(0)) + separator +
           documents::registerText(context_.currentColumnValue(1));
}

bool RegisterCommands::refuseValidated(const documents::RegisterRow& row) const {
    // True means that the document is validated and the user has been told so. Most callers then
    // stop; Taxare uses the same answer to choose the view mode instead.
    if (!row.validatedOrClosed)
        return false;
    dialogs::msgBox(QStringLiteral("Acest document : ") + documentLabel(QStringLiteral(" / ")) + CrLf +
                        QStringLiteral("Este VALIDAT, nu se poate modifica"),
                    dialogs::Buttons::Ok, dialogs::Icon::Exclamation, MessageTitle);
    return true;
}

void RegisterCommands::setDocumentFilter(const documents::RegisterRow& row) const {
    // Both dates go through registerDay before they enter the key. The result replaces the shared
    // filter, so an earlier document's key is gone once this returns.
    core::shared().Purchase_Document_Filter = core::purchaseDocumentFilter(
        keyPart(row, Number).toString(), documents::registerDay(keyPart(row, DocumentDate)),
        documents::registerDay(keyPart(row, ReceptionDate)), keyPart(row, Supplier).toString());
}

// Modificare and Vizualizare: the other windows close under their own mode before the new mode is set,
// and the mode stays even when the command then refuses. Each step goes on after a failed one.
void RegisterCommands::openEditor(Mode mode) {
    if (!closeOtherWindows())
        return;
    core::shared().Document_Mode = int(mode);
    const std::optional<documents::RegisterRow> row = currentDocument();
    // Viewing skips the validation test, because the mode is compared first.
    if (!row || (mode == Mode::Modify && refuseValidated(*row)))
        return;
    goOn([&] { setDocumentFilter(*row); });
    goOn([this] {
        if (Form* editor = loadWindow(EditorName))
            registry().show(editor);
    });
}

void RegisterCommands::Adauga() {
    if (!closeOtherWindows())
        return;
    core::shared().Document_Mode = int(Mode::Add);
    // Four empty values replace the key of whichever document was opened before; no current row is
    // needed.
    core::shared().Purchase_Document_Filter = core::purchaseDocumentFilter({}, {}, {}, {});
    goOn([this] {
        if (Form* editor = loadWindow(EditorName))
            registry().show(editor);
    });
}

void RegisterCommands::Modificare() {
    openEditor(Mode::Modify);
}

void RegisterCommands::Vizualizare() {
    openEditor(Mode::View);
}

void RegisterCommands::Taxare() {
    if (!closeOtherWindows())
        return;
    const std::optional<documents::RegisterRow> row = currentDocument();
    if (!row)
        return;
    // A validated document is taxed read-only, after the same warning as a refusal.
    core::shared().Document_Mode = int(refuseValidated(*row) ? Mode::View : Mode::Modify);
    setDocumentFilter(*row);
    Form* taxation = loadWindow(TaxationName);
    if (!taxation)
        return;
    // The title is set between load and show, so the window first appears with the document's
    // number and date in it.
    taxation->setWindowTitle(QStringLiteral("TAXARE PENTRU : ") + documentLabel(QStringLiteral(" / ")));
    registry().show(taxation);
}

void RegisterCommands::Calcul_CIF() {
    const std::optional<documents::RegisterRow> row = currentDocument();
    if (!row || refuseValidated(*row))
        return;
    Form* dialog = loadWindow(CostDialogName);
    if (!dialog)
        return;
    namespace target = platform::forms::target;
    const auto setLabel = [dialog](const char* label, const QString& caption) {
        target::require(dialog, QLatin1String(label));
        dialog->setControlValue(QLatin1String(label), caption);
    };
    setLabel("Lbl_Atentionare", documents::deliveryTermsWarning(row->deliveryTerms));
    setLabel("Label2", QStringLiteral("Numar Document : ") + documents::registerText(keyPart(*row, Number)));
    setLabel("Label3",
             QStringLiteral("Data Document : ") + documents::registerText(keyPart(*row, DocumentDate)));
    target::setVisible(dialog, QStringLiteral("CmdCalculeazaEXP"), false);
    target::setVisible(dialog, QStringLiteral("CmdCalculeazaIMP"), true);
    // Only a dialog that implements this interface is given the register; for another one the cast
    // yields null and the dialog is shown without it.
    if (auto* reader = dynamic_cast<documents::RegisterReadingDialog*>(dialog))
        reader->readRegister(context_.registerWindow());
    registry().show(dialog);
}

void RegisterCommands::Rapoarte() {
    // Asks the context directly, not currentDocument, so the general "select a document" message
    // is not shown. Without a row the key is empty, and all four parts are then tested as missing
    // values.
    const std::optional<documents::RegisterRow> row = context_.currentRegisterRow();
    const QVariantList key = row ? row->key : QVariantList();
    // Every blank key value shows its own message, the supplier first.
    bool blank = false;
    for (const auto& [part, field] :
         {std::pair{Supplier, "Cod_Furnizor"}, std::pair{ReceptionDate, "Document_Intern_Data"},
          std::pair{DocumentDate, "Document_Data"}, std::pair{Number, "Document_Numar"}}) {
        if (core::Is_Blank(key.value(part), context_.columnCaption(QLatin1String(field)), true))
            blank = true;
    }
    if (blank)
        return;
    if (Form* chooser = loadWindow(ReportChooserName))
        registry().show(chooser);
}

void RegisterCommands::Validare() {
    const std::optional<documents::RegisterRow> row = currentDocument();
    if (!row || refuseValidated(*row))
        return;
    const auto answer =
        dialogs::msgBox(QStringLiteral("VALIDATI ACEST FEL DE INTRARE?") + CrLf +
                            QStringLiteral("Daca validati acest document, nu se mai poate modifica"),
                        dialogs::Buttons::YesNoCancel, dialogs::Icon::Exclamation, MessageTitle, 1);
    if (answer != dialogs::Answer::Yes)
        return;
    try {
        if (!Procedure_Command) {
            auto command = std::make_unique<platform::db::Command>(
                documents::companyConnection(), QStringLiteral("Intrari_Validare_Document"),
                platform::db::CommandKind::StoredProcedure);
            command->refreshParameters();
            // The member is filled only after the parameters have been read. If that step throws,
            // it stays empty and the next validation builds the command afresh.
            Procedure_Command = std::move(command);
        }
        // Key parts 0 to 3 go to parameters 1 to 4: the number to 1, the supplier to 4. The
        // procedure's parameters must therefore keep the order of KeyPart.
        for (int part = Number; part <= Supplier; ++part)
            Procedure_Command->setValue(part + 1, keyPart(*row, KeyPart(part)));
        Procedure_Command->execute();
        context_.Refresh_Register();
    } catch (const Error& e) {
        showError(QStringLiteral("Eroare: "), e, dialogs::Icon::None, std::nullopt);
    }
}

void RegisterCommands::Sterge() {
    const std::optional<documents::RegisterRow> row = currentDocument();
    if (!row || refuseValidated(*row))
        return;
    const auto answer = dialogs::msgBox(
        QStringLiteral("STERGETI ACEST DOCUMENT?") + CrLf + documentLabel(QStringLiteral(" - ")),
        dialogs::Buttons::YesNoCancel, dialogs::Icon::Exclamation, MessageTitle, 2);
    if (answer != dialogs::Answer::Yes)
        return;
    try {
        setDocumentFilter(*row);
        // The header alone: its lines and stored amount go with it, and the database refuses a document
        // that other records still need. The key is bound, so only that one document can be reached.
        const auto& filter = core::shared().Purchase_Document_Filter;
        // The filter text follows the table name directly, so it has to bring its own space and
        // WHERE; the values travel separately as parameters.
        documents::companyConnection().execute(QStringLiteral("DELETE FROM Intrari_Antet") + filter.sql(),
                                               filter.params());
        context_.Refresh_Register();
    } catch (const Error& e) {
        documents::Report_Delete_Failure(e);
    }
}

void RegisterCommands::connectButtons(Form& registerWindow) {
    const std::pair<const char*, void (RegisterCommands::*)()> commands[] = {
        {"CmdAdauga", &RegisterCommands::Adauga},           {"CmdModificare", &RegisterCommands::Modificare},
        {"CmdVizualizare", &RegisterCommands::Vizualizare}, {"CmdTaxare", &RegisterCommands::Taxare},
        {"CmdCalculeaza", &RegisterCommands::Calcul_CIF},   {"CmdRapoarte", &RegisterCommands::Rapoarte},
        {"CmdValidare", &RegisterCommands::Validare},       {"CmdSterge", &RegisterCommands::Sterge}};
    QList<std::pair<QString, std::function<void()>>> runs;
    // Each run keeps a pointer to this object, so the object must outlive the buttons' use of it.
    // The method pointer is captured by value, since the loop variable ends with its iteration.
    for (const auto& [name, command] : commands)
        runs.append({QLatin1String(name), [this, command] { (this->*command)(); }});
    documents::Connect_Register_Buttons(registerWindow, runs);
}

} // namespace qo::purchases

#pragma once

#include "documents/register_context.h"
#include "platform/core/error.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace qo::platform::db {
class Command;
}
namespace qo::platform::forms {
class Form;
}

namespace qo::purchases {

// The eight document commands of the purchase register. Each opens its window by name through the window
// registry, after its tests on the current row; the register's buttons run them.
class RegisterCommands {
public:
    static constexpr const char* EditorName = "Frm_INTRARI";
    static constexpr const char* TaxationName = "Frm_INTRARI_Taxare";
    static constexpr const char* CostDialogName = "Frm_CalculeazaValuta";
    static constexpr const char* ReportChooserName = "Frm_Intrari_Report";

    explicit RegisterCommands(documents::RegisterCommandsContext& context);
    ~RegisterCommands();
    RegisterCommands(const RegisterCommands&) = delete;
    RegisterCommands& operator=(const RegisterCommands&) = delete;

    void Adauga();      // a new document in the editor
    void Modificare();  // the current document in the editor, for change
    void Vizualizare(); // the current document in the editor, for viewing
    void Taxare();      // the customs taxation of the current document
    void Calcul_CIF();  // the additional-cost dialog on the current document
    void Rapoarte();    // the report chooser
    void Validare();    // marks the current document validated
    void Sterge();      // deletes the current document

    // Gives the register's eight buttons (CmdAdauga, CmdModificare, CmdVizualizare, CmdTaxare,
    // CmdCalculeaza, CmdRapoarte, CmdValidare, CmdSterge) their commands. Action buttons take the command
    // as their action; plain push buttons run it on each click, a failure reported for the register.
    // A button the window does not have is left out.
    void connectButtons(platform::forms::Form& registerWindow);

private:
    enum class Mode { View = 0, Modify = 1, Add = 2 };

    bool closeOtherWindows() const;
    std::optional<documents::RegisterRow> currentDocument() const;
    bool refuseValidated(const documents::RegisterRow& row) const;
    void setDocumentFilter(const documents::RegisterRow& row) const;
    void openEditor(Mode mode);
    QString documentLabel(const QString& separator) const;

    documents::RegisterCommandsContext& context_;
    // The validation procedure's command, made at the first validation and used for the later ones.
    std::unique_ptr<platform::db::Command> Procedure_Command;
};

} // namespace qo::purchases

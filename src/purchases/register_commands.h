#pragma once

#include "platform/core/error.h"
#include "purchases/document_sources.h"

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

// What the document commands read of the purchase register and ask of it. The register's current row
// (key, validated flag, delivery terms) comes through RegisterCurrentRow, the same row the additional-cost
// dialog reads.
class RegisterCommandsContext : public RegisterCurrentRow {
public:
    // The value of the list's column in the current row, by position: 0 is the document number and 1 its
    // date in the register's set-up. Empty when the list has no current row.
    virtual QVariant currentColumnValue(int column) const = 0;
    // The caption of the list column that shows the field (Document_Numar, Document_Data,
    // Document_Intern_Data, Cod_Furnizor).
    virtual QString columnCaption(const QString& field) const = 0;
    // Re-reads the register's rows and keeps the current row's place.
    virtual void Refresh_Register() = 0;
    // The register window itself: it stays open under what the commands open, and the additional-cost
    // dialog keeps it to read its current row.
    virtual platform::forms::Form* registerWindow() = 0;
};

// What "Calcul CIF" hands the additional-cost dialog once it is loaded: the register whose current row
// the dialog reads at each activation and at the click (the window also implements RegisterCurrentRow).
class RegisterReadingDialog {
public:
    virtual ~RegisterReadingDialog() = default;
    virtual void readRegister(platform::forms::Form* registerWindow) = 0;
};

// The eight document commands of the purchase register. Each opens its window by name through the window
// registry, after its tests on the current row; the register's buttons run them.
class RegisterCommands {
public:
    static constexpr const char* EditorName = "Frm_INTRARI";
    static constexpr const char* TaxationName = "Frm_INTRARI_Taxare";
    static constexpr const char* CostDialogName = "Frm_CalculeazaValuta";
    static constexpr const char* ReportChooserName = "Frm_Intrari_Report";

    explicit RegisterCommands(RegisterCommandsContext& context);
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
    std::optional<RegisterRow> currentDocument() const;
    bool refuseValidated(const RegisterRow& row) const;
    void setDocumentFilter(const RegisterRow& row) const;
    void openEditor(Mode mode);
    QString documentLabel(const QString& separator) const;

    RegisterCommandsContext& context_;
    // The validation procedure's command, made at the first validation and used for the later ones.
    std::unique_ptr<platform::db::Command> Procedure_Command;
};

// Gives a register's buttons their commands, by button name: action buttons take the command as their
// action; plain push buttons run it on each click, a failure reported for the register. A button the
// window does not have is left out.
void Connect_Register_Buttons(platform::forms::Form& registerWindow,
                              const QList<std::pair<QString, std::function<void()>>>& commands);

// How a register's "Sterge" reports a delete that failed: the database refusing because other records
// depend on the document ("NU SE POATE STERGE" CR LF "Din aceast document s-a consumat"), any other error
// as "Eroare:" with its number, CR LF and its description; critical icon, title "MESAJ".
void Report_Delete_Failure(const Error& e);

// The warning of the additional-cost dialog for a delivery-terms code: the code, CR LF, and which sign
// the amounts typed must have.
QString deliveryTermsWarning(const QString& deliveryTerms);

} // namespace qo::purchases

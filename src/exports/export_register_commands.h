#pragma once

#include "documents/register_context.h"

#include <QString>
#include <optional>

namespace qo::exports {

// The invoice commands of the export register, on its current row: the three that open an invoice
// (a new one through the invoice models, the current one to modify or to view), and closing, deleting,
// the additional-cost dialog, the packing list and the report chooser. Each opens its window by name
// through the window registry. The register is reached through the context its window implements.
class ExportRegisterCommands {
public:
    static constexpr const char* EditorName = "Frm_Factura_Export";
    static constexpr const char* ModelsName = "Frm_Modele";
    static constexpr const char* PackingListName = "Frm_PackingList";
    static constexpr const char* CostDialogName = "Frm_CalculeazaValuta";
    static constexpr const char* ReportChooserName = "Frm_Export_Report";

    explicit ExportRegisterCommands(documents::RegisterCommandsContext& context);

    void Adauga();          // a new invoice, from a model
    void Modificare();      // the current invoice in the editor, for change
    void Vizualizare();     // the current invoice in the editor, for viewing
    void Inchide_Factura(); // closes the current invoice for good
    void Sterge();          // deletes the current invoice
    void Calcul_FOB();      // the additional-cost dialog on the current invoice
    void PackingList();     // the packing list of the current invoice
    void Rapoarte();        // the report chooser

    // Gives the register's buttons their commands: action buttons take them as their action; plain
    // push buttons run them on each click, a failure reported for the register.
    void connectButtons();

private:
    enum class Mode { View = 0, Modify = 1, Add = 2 };

    bool closeOtherWindows() const;
    // The current invoice after the common checks (none selected, closed); none after a refusal, its
    // message shown.
    std::optional<documents::RegisterRow> openInvoice() const;
    std::optional<documents::RegisterRow> selectedInvoice() const;
    bool refuseClosed(const documents::RegisterRow& row) const;
    void setDocumentFilter(const documents::RegisterRow& row) const;
    QString invoiceLabel(const documents::RegisterRow& row, const QString& separator) const;
    void openEditor(Mode mode);

    documents::RegisterCommandsContext& context_;
};

// "Acest document : <number> / <date>" CR LF "Este INCHIS, nu se poate modifica".
QString Closed_Invoice_Text(const QString& number, const QString& date);

} // namespace qo::exports

#pragma once

#include "documents/document_sources.h"
#include "exports/export_lines_grid.h"
#include "exports/invoice_sources.h"
#include "platform/db/sql_filter.h"
#include "platform/forms/form.h"

#include <initializer_list>
#include <memory>

class QCheckBox;
class QLabel;

namespace qo::platform::binding {
class Binder;
}
namespace qo::platform::db {
class HeaderLines;
class Recordset;
} // namespace qo::platform::db
namespace qo::platform::forms {
class ActionButton;
class TabPages;
} // namespace qo::platform::forms
namespace qo::platform::grid {
class Grid;
}

namespace qo::exports {

class ExportHeader;
class ExportHeaderEvents;

// The export invoice editor: one export invoice, its header on five tab pages above and its lines
// below, for viewing (Document_Mode 0), changing (1) or adding (2). It opens the invoice that
// Export_Document_Filter selects and stores the header through its header/lines recordset; when it
// closes after a change or an add it stores the header once more and has the server complete the
// invoice (Iesiri_Calcul_Valori).
//
// While it is open for a change or an add, the lines trigger Update_Fact_Exp is quiet on the company
// connection: the flag is per connection, so every window of this workstation writes lines without
// the trigger until the editor closes, while other workstations' writes still fire it.
class Frm_Factura_Export : public platform::forms::Form,
                           public ExportLinesContext,
                           public documents::OpenDocumentKey,
                           public MaterialsDialogOpener {
    Q_OBJECT
public:
    static constexpr const char* Name = "Frm_Factura_Export";
    static constexpr const char* Caption = "Facturi Export";

    Frm_Factura_Export();
    ~Frm_Factura_Export() override;

    void onLoad() override;
    void onActivate() override;
    void onQueryUnload(bool& cancel) override;
    void onUnload() override;

    // "Retine Modificari": tests the mandatory header fields and the consignee's VAT ID and stores the
    // header. True when it was stored; every refusal or failure has been reported to the user and
    // leaves the values typed. A stored number or date that changed opens the invoice again under it.
    bool saveDocument();

    // The footers of the lines grid from the invoice's totals: quantity (10), value with the header's
    // four sums (12), net mass (18) and materials value (20).
    void Set_Footers(std::initializer_list<int> columns = {10, 12, 18, 20});
    // Column 20 and the materials redistribution shown for the calculation modes "12" and "2", hidden
    // and locked for any other; the button stays hidden in the view mode.
    void Apply_Lohn_Column_Rule(const QString& mode);

    // "Redistribuie NET" and "Redistribuie Valoare Materiale": the dialog modal over this window, then
    // the invoice stored, read again and its net or materials footer renewed. Nothing in the view mode.
    void redistributeNet();
    void redistributeMaterials();
    // After a redistribution dialog has closed: the header's pending values stored, the invoice read
    // again (an invoice first stored here is found under the key it was stored with), the lines grid
    // bound and laid out again and the footer of `footerColumn` set from the new total.
    void Refresh_After_Redistribution(int footerColumn);
    // "Transfera Excel": a copy of the lines to a new workbook; the grid keeps its row.
    void exportLines();

    // The invoice's number and date as the header boxes show them (the net-mass and materials dialogs).
    QString documentNumberText() const override;
    QString documentDateText() const override;
    QString receptionDateText() const override { return {}; }
    QString partnerCodeText() const override { return {}; }
    QString invoiceNumberText() const override { return documentNumberText(); }
    QString invoiceDateText() const override { return documentDateText(); }
    void refreshAfterMaterials() override;

    platform::db::HeaderLines* document() const { return Document_Recordset.get(); }
    platform::binding::Binder* binder() const { return binder_.get(); }
    platform::grid::Grid* linesGrid() const { return GridFactCon; }
    ExportHeader& header() const { return *header_; }
    platform::forms::TabPages* tabStrip() const { return TabStrip1; }
    ExportLinesGrid& lines() const { return *lines_; }

    // What the lines grid reads of the header and asks of the window.
    QString deliveryDateText() const override { return text("TXT_Data_Livrarii"); }
    QString calculationMode() const override { return text("CMB_ModCalcul"); }
    int documentMode() const override;
    bool saveHeader() override { return saveDocument(); }
    void afterLinesChange() override { Set_Footers(); }
    QLabel* messageLabel() const override { return Lbl_Mesaj; }
    std::shared_ptr<platform::db::Recordset> mainRecordset() const override;
    platform::forms::Form* ownerForm() const override { return const_cast<Frm_Factura_Export*>(this); }
    // Esc has dropped the new invoice before it was ever stored: it starts again with the defaults and the
    // model an add opens with, so that the boxes show what the window holds.
    void newHeaderCancelled() override;

private:
    void buildControls();
    void placeControls();
    void openDocument();
    void bindDocument();
    void placeFrames();
    void setPackingColumn(int mode);
    enum class Store { Stored, Nothing, Failed };
    Store storeHeader();
    void reopenOnSavedKey();
    void completeInvoice();
    void setTriggerQuiet(bool quiet);
    QString text(const char* control) const;
    QList<QWidget*> modelControls() const;

    platform::forms::TabPages* TabStrip1 = nullptr;
    ExportHeader* header_ = nullptr;
    ExportHeaderEvents* events_ = nullptr;
    platform::grid::Grid* GridFactCon = nullptr;
    QLabel* Lbl_Mesaj = nullptr;
    platform::forms::ActionButton* CmdUpdate = nullptr;
    platform::forms::ActionButton* Cmd_Excel = nullptr;
    platform::forms::ActionButton* CmdRedistribuieNet = nullptr;
    platform::forms::ActionButton* CmdRedistribuieMateriale = nullptr;
    QCheckBox* SaveModel = nullptr;
    std::unique_ptr<ExportLinesGrid> lines_;

    std::unique_ptr<platform::binding::Binder> binder_;
    std::unique_ptr<platform::db::HeaderLines> Document_Recordset;
    platform::db::SqlFilter openedFilter_; // the key the invoice was last read under
    bool triggerQuiet_ = false;            // this window set the connection's trigger flag
    bool headerStored_ = false;            // the closing store succeeded: the invoice may be completed
};

// Registers the editor with the window registry.
void registerExportEditor();

} // namespace qo::exports

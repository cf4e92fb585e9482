#pragma once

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

// The export invoice editor: one export invoice, its header on five tab pages above and its lines
// below, for viewing (Document_Mode 0), changing (1) or adding (2). It opens the invoice that
// Export_Document_Filter selects and stores the header through its header/lines recordset; when it
// closes after a change or an add it stores the header once more and has the server complete the
// invoice (Iesiri_Calcul_Valori).
//
// While it is open for a change or an add, the lines trigger Update_Fact_Exp is quiet on the company
// connection: the flag is per connection, so every window of this workstation writes lines without
// the trigger until the editor closes, while other workstations' writes still fire it.
class Frm_Factura_Export : public platform::forms::Form {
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
    // and locked for any other.
    void Apply_Lohn_Column_Rule(const QString& mode);

    platform::db::HeaderLines* document() const { return Document_Recordset.get(); }
    platform::grid::Grid* linesGrid() const { return GridFactCon; }
    ExportHeader& header() const { return *header_; }
    platform::forms::TabPages* tabStrip() const { return TabStrip1; }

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
    platform::grid::Grid* GridFactCon = nullptr;
    QLabel* Lbl_Mesaj = nullptr;
    platform::forms::ActionButton* CmdUpdate = nullptr;
    platform::forms::ActionButton* Cmd_Excel = nullptr;
    platform::forms::ActionButton* CmdRedistribuieNet = nullptr;
    platform::forms::ActionButton* CmdRedistribuieMateriale = nullptr;
    QCheckBox* SaveModel = nullptr;

    std::unique_ptr<platform::binding::Binder> binder_;
    std::unique_ptr<platform::db::HeaderLines> Document_Recordset;
    platform::db::SqlFilter openedFilter_; // the key the invoice was last read under
    bool triggerQuiet_ = false;            // this window set the connection's trigger flag
    bool headerStored_ = false;            // the closing store succeeded: the invoice may be completed
};

// Registers the editor with the window registry.
void registerExportEditor();

} // namespace qo::exports

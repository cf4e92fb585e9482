#pragma once

#include "documents/document_sources.h"
#include "platform/forms/form.h"
#include "purchases/lines_grid.h"

#include <QStringList>
#include <initializer_list>
#include <memory>

class QLabel;

namespace qo::platform::db {
class HeaderLines;
class Recordset;
} // namespace qo::platform::db
namespace qo::platform::forms {
class ActionButton;
}
namespace qo::platform::grid {
class Grid;
}

namespace qo::purchases {

class PurchaseHeader;

// The purchase document editor: one purchase document, its header above and its lines below, for
// viewing (Document_Mode 0), changing (1) or adding (2). It opens the document that
// Purchase_Document_Filter selects, stores it through its header/lines recordset and, when it closes
// after a change or an add, has the server complete the document's values (Intrari_Calcul_Valori).
class Frm_INTRARI : public platform::forms::Form, public documents::OpenDocumentKey, public LinesContext {
    Q_OBJECT
public:
    static constexpr const char* Name = "Frm_INTRARI";
    static constexpr const char* Caption = "INTRARI MARFURI / MATERII PRIME / PRODUSE FINITE";

    Frm_INTRARI();
    ~Frm_INTRARI() override;

    void onLoad() override;
    void onActivate() override;
    void onUnload() override;

    // "Retine Modificari": tests the mandatory header fields and stores the header. True when it was
    // stored; every refusal or failure has been reported to the user and leaves the values typed.
    bool saveDocument();
    // "Refresh": re-reads the document under the key the header shows (after the user's Yes), then binds
    // the header again, saves and renews the footers.
    void rekeyDocument();
    // "Reds. Net": the net-mass redistribution dialog over this window, then the document read again.
    void redistributeNet();
    // "Excel": all twenty line columns, in line order, to a new workbook.
    void exportLines();
    // "Tipareste": the lines grid in the print preview.
    void printLines();

    // The footers of the lines grid from the document's totals: quantity (8), value with the header's
    // additional sums (9), net mass (11) and VAT (18). A value footer whose sums are not all numbers
    // keeps its text.
    void Set_Footers(std::initializer_list<int> columns = {8, 9, 11, 18});

    // What the lines grid works with.
    platform::db::HeaderLines* document() const { return Document_Recordset.get(); }
    platform::grid::Grid* linesGrid() const { return GridContinut; }
    QLabel* messageLabel() const override { return Lbl_Mesaj; }
    PurchaseHeader& header() const { return *header_; }
    bool domesticOperation() const override { return Domestic_Operation; }
    LinesGrid& lines() const { return *lines_; }

    // What the lines grid reads of the header and asks of the window.
    QString vatPercentText() const override;
    bool supplierVatChecked() const override;
    QString dispatchCountry() const override;
    int documentMode() const override;
    bool storeHeader() override { return saveDocument(); }
    void afterLinesChange() override { Set_Footers(); }
    std::shared_ptr<platform::db::Recordset> mainRecordset() const override;
    platform::forms::Form* ownerForm() const override { return const_cast<Frm_INTRARI*>(this); }
    // Esc has dropped the new document before it was ever stored: it starts again at the values an add
    // opens with (defaults and remembered values), so that the boxes show what the window holds.
    void newHeaderCancelled() override;

    // The document's key as the header boxes show it.
    QString documentNumberText() const override;
    QString documentDateText() const override;
    QString receptionDateText() const override; // also what the lines grid reads
    QString partnerCodeText() const override;

private:
    void buildControls();
    void placeControls();
    void openDocument();
    void bindLines();
    void Resize_To_Screen();
    void Show_Intrastat_Columns(bool domestic);
    void startNewHeader();
    void readRememberedValues();
    QStringList headerValues() const;
    bool untouchedAdd() const;
    void storeAndComplete();
    void writeRememberedValues();
    QString text(const char* control) const;
    bool refusedInViewMode() const;

    PurchaseHeader* header_ = nullptr;
    platform::grid::Grid* GridContinut = nullptr;
    QLabel* Lbl_Mesaj = nullptr;
    platform::forms::ActionButton* CmdUpdate = nullptr;
    platform::forms::ActionButton* Cmd_Excel = nullptr;
    platform::forms::ActionButton* CmdPrint = nullptr;
    platform::forms::ActionButton* CmdRefresh = nullptr;
    platform::forms::ActionButton* Cmd_Redistribuie_Net = nullptr;

    std::unique_ptr<platform::db::HeaderLines> Document_Recordset;
    // The lines grid's typing, checks and look-ups; released before the grid.
    std::unique_ptr<LinesGrid> lines_;
    bool Domestic_Operation = false;
    QStringList loadedValues_; // the header as an add opened it, to tell whether the user changed it
};

// Registers the editor with the window registry.
void registerPurchaseEditor();

} // namespace qo::purchases

#pragma once

#include "platform/forms/form.h"

#include <memory>

class QFrame;
class QLabel;
class QLineEdit;

namespace qo::platform::binding {
class Binder;
}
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

// The customs taxation of one purchase document: its header for reference and its lines, where the
// duty, other-taxes and VAT rates are typed and the amounts in lei computed. Each line is written when
// the grid stores it (on leaving the row, and at the latest when the window closes); the footers show
// the document's totals. The opener sets Document_Mode (0: a validated document, view only; 1: taxing)
// and Purchase_Document_Filter before loading it, and its title after; closing empties the filter.
class Frm_INTRARI_Taxare : public platform::forms::Form {
    Q_OBJECT
public:
    static constexpr const char* Name = "Frm_INTRARI_Taxare";
    static constexpr const char* ViewOnlySuffix = " - DOAR VIZUALIZARE";

    Frm_INTRARI_Taxare();
    ~Frm_INTRARI_Taxare() override;

    void onLoad() override;
    void onQueryUnload(bool& cancel) override;
    void onUnload() override;

    platform::grid::Grid* linesGrid() const { return GridContinut; }
    // The document with its lines; null when it could not be opened.
    platform::db::HeaderLines* document() const { return Document_Recordset.get(); }
    bool viewOnly() const { return documentMode_ == 0; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void buildControls();
    void hookGrid();
    void openDocument();
    void Bind_Header_Fields();
    void Resize_To_Screen();
    void showTotals();
    void computeTaxes(int column);
    void exportToExcel();
    void printGrid();
    void markViewOnly();

    QFrame* Frame1 = nullptr;
    QList<QLineEdit*> headerBoxes_;
    platform::forms::ActionButton* Cmd_Excel = nullptr;
    platform::forms::ActionButton* CmdPrint = nullptr;
    platform::grid::Grid* GridContinut = nullptr;
    QLabel* Lbl_Mesaj = nullptr;

    int documentMode_ = 1; // read once, when the window loads
    bool titling_ = false;
    std::unique_ptr<platform::db::HeaderLines> Document_Recordset;
    std::unique_ptr<platform::binding::Binder> binder_;
};

void registerTaxationForm();

} // namespace qo::purchases

#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QString>

#include <vector>

class QWidget;

namespace qo::platform::binding {
class Binder;
}
namespace qo::platform::forms {
class Form;
class TabPages;
} // namespace qo::platform::forms
namespace qo::platform::grid {
class MultiColumnCombo;
}

namespace qo::documents {
struct HeaderPickList;
}

namespace qo::exports {

// The header combos' lists, in the order they are filled (the partner list: code, name, address
// lines, VAT number, country code).
std::vector<documents::HeaderPickList> Export_Header_Pick_Lists();

// The header of the export invoice editor: the 54 text boxes, look-up combos and check boxes on the
// five pages of the editor's tab strip, each bound to one column of the invoice's header row. The
// controls carry their names (TXT_DocumentNumar, CMB_ModCalcul, Scutit_TVA_1, ...) and their tags
// ("1" for the mandatory ones, which the editor's save tests), so that the window, the invoice model
// and the dialogs it opens find them by name.
//
// Pages (0-based, as the tab strip counts them): 0 "General", 1 "Cumparator", 2 "Transport",
// 3 "Financiar", 4 "Altele". The constructor places each control on its page; a page the tab strip
// does not hold yet is added with its caption and tool tip.
class ExportHeader : public QObject {
public:
    static constexpr int PageCount = 5;

    // Creates the controls with their labels, tags, colours and designed places on the pages of `pages`.
    ExportHeader(platform::forms::Form& form, platform::forms::TabPages& pages);
    ~ExportHeader() override;

    // A header control by name (letter case ignored); null for a name that is none of them.
    QWidget* control(const QString& name) const;
    platform::grid::MultiColumnCombo* combo(const QString& name) const;
    // The page (0 to 4) a header control stands on; -1 for any other name.
    int pageOf(const QString& name) const;

    // The window's control order of the header: the mandatory controls in the order the save tests them
    // (CMB_ModCalcul, TXT_Curs, TXT_Data_Livrarii, CHK_Incasare, TXT_DocumentNumar, ...), then the others.
    QList<QWidget*> controlOrder() const;

    // Binds the 54 controls to their columns of the binder's recordset, in the fixed binding order, then
    // fills the pick lists. The first step that fails raises; what was done before it stays done.
    void Bind_Header_Fields(platform::binding::Binder& binder);
    // Fills the eleven pick lists afresh, in their order: each list with a query of its own reads it again
    // (read-only), the partner and country lists also feed the consignee's combos. The first list that
    // fails raises and leaves it and the later ones as they were. Combos bound through
    // Bind_Header_Fields stay bound to their columns.
    void Fill_Pick_Lists();

    // View mode: text boxes read-only, combos and check boxes closed to the user; false opens them again.
    void setReadOnly(bool on);
    bool readOnly() const { return readOnly_; }

    // Fits the window to the screen: the lines grid GridFactCon grows by Extra_Width and Extra_Height,
    // the message label Lbl_Mesaj moves down by Extra_Height and widens by Extra_Width (both found by
    // name on the form). Nothing else moves.
    void Resize_To_Screen();

    // The designed size of a page's client area, in twips; the tab strip's pages should be at least this.
    static QSize pageSizeTwips();

private:
    platform::forms::Form& form_;
    QList<QWidget*> controls_; // in the order of the header's table
    QList<int> pages_;         // the page of each control
    QPointer<platform::binding::Binder> binder_;
    bool readOnly_ = false;
};

} // namespace qo::exports

#pragma once

#include <QObject>
#include <QSize>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

class QWidget;

namespace qo::platform::binding {
class Binder;
}
namespace qo::platform::db {
class Recordset;
}
namespace qo::platform::forms {
class Form;
}
namespace qo::platform::grid {
class MultiColumnCombo;
}

namespace qo::documents {
struct HeaderPickList;
}

namespace qo::purchases {

// The look-up lists of a purchase header's combos, in the order they are read.
std::vector<documents::HeaderPickList> Purchase_Header_Pick_Lists();

// What the header asks of the editor window around it.
struct HeaderHooks {
    // The operation kind was changed and left: the window records whether it is a domestic operation
    // and shows or hides the lines' Intrastat columns.
    std::function<void(bool domestic)> operationKindValidated;
    // One of the three additional sums was left: the window puts the value total under the lines.
    std::function<void()> sumsValidated;
};

// The header of the purchase document editor: the text boxes, look-up combos and check boxes above the
// lines grid, each bound to one column of the document's header row. The controls carry their names
// (TXT_DocumentNumar, Combo_Furnizor, Check_TVA_Furnizor, ...) so that the window and the dialogs it
// opens find them by name.
//
// Leaving a control runs its checks through the window's validation gate: a supplier chosen fills its
// countries and VAT number, the reception date and the currency fetch the exchange rate into an empty
// rate box, the operation kind and the three sums call the window's hooks. A code typed into a look-up
// combo that is not in its list keeps the focus there.
class PurchaseHeader : public QObject {
public:
    // Creates the controls on `area`, inside `form`, with their captions, tags and keyboard behaviour,
    // and gives `area` the header's designed size (sizeTwips()).
    PurchaseHeader(platform::forms::Form& form, QWidget* area, HeaderHooks hooks);
    ~PurchaseHeader() override;

    // Binds every header control to its column of `header` and fills the look-up lists afresh. The first
    // step that fails raises; what was bound before it stays bound.
    void Bind_Header_Fields(const std::shared_ptr<platform::db::Recordset>& header);
    platform::binding::Binder& binder() const;

    // The header controls in tab order: those before the lines grid (tabs 0 to 29) and those after the
    // window's buttons (the two check boxes and the VAT percent).
    QList<QWidget*> controlsBeforeGrid() const;
    QList<QWidget*> controlsAfterButtons() const;
    // The mandatory controls (tag "1"), in the order the window tests them before a save.
    QList<QWidget*> mandatoryControls() const;
    // Where the window puts its command buttons: the foot of the header's right column, 3780 x 1440
    // twips (two rows of three buttons of 1215 x 375).
    QWidget* buttonArea() const;

    // The header's designed size in twips; the lines grid goes below it.
    static QSize sizeTwips();

private:
    platform::grid::MultiColumnCombo* combo(const char* name) const;
    QWidget* box(const char* name) const;
    void hookKeys();
    void hookValidators();
    void fillLookups();

    void supplierLeft();
    void operationKindLeft();
    // The rate of the currency on the reception date into an empty rate box; `announce` shows the
    // notice before the rate is written (the reception date), otherwise it is written silently.
    void fetchRate(bool announce);
    void setHeaderValue(const char* field, const QVariant& value);

    platform::forms::Form& form_;
    HeaderHooks hooks_;
    std::unique_ptr<platform::binding::Binder> binder_;
    QList<QWidget*> beforeGrid_;
    QList<QWidget*> afterButtons_;
    QWidget* buttonArea_ = nullptr;
    QString lastMissingRate_; // the currency and date the user was last told have no rate
};

} // namespace qo::purchases

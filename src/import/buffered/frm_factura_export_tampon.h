#pragma once

#include "platform/forms/form.h"

namespace qo::platform::forms {
class StatusLabel;
class TabPages;
} // namespace qo::platform::forms
namespace qo::platform::grid {
class MultiColumnCombo;
}

namespace qo::import::buffered {

struct TakeoverInput;

// The header of one export invoice whose lines come from the import buffer, on five tab pages: look-up
// combos, the seller block, the values remembered from the last "Preluare", the buyer and consignee
// from the partner list, the rate, and "Preluare" taking the buffer rows over as one invoice.
class Frm_Factura_Export_Tampon : public platform::forms::Form {
    Q_OBJECT
public:
    static constexpr const char* Name = "Frm_Factura_Export_Tampon";
    explicit Frm_Factura_Export_Tampon(QWidget* parent = nullptr);

    void onLoad() override;
    void onUnload() override;

    // The tagged controls, then the others in tab order: the values file and the mandatory check.
    QList<QWidget*> controlOrder() const;
    // The remembered-values file (found ignoring case).
    static QString valuesFilePath();
    platform::forms::TabPages* tabs() const { return TabStrip1; }

    void CmdPreluare_Click();
    void partnerLeft(bool consignee);
    void fetchRate();
    void collectionLeft();
    void exemptionLeft();

private:
    void build();
    platform::grid::MultiColumnCombo* combo(const char* name) const;
    QString textOf(const char* name) const;
    // Writes the values file, then looks for the first blank mandatory control; false when one stops the run.
    bool rememberAndCheck();
    TakeoverInput input() const;

    platform::forms::TabPages* TabStrip1 = nullptr;
    platform::forms::StatusLabel* Lbl_Msg = nullptr;
    bool running_ = false;
};

} // namespace qo::import::buffered

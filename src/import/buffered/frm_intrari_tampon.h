#pragma once

#include "platform/forms/form.h"

#include <QStringList>

namespace qo::platform::forms {
class StatusLabel;
}
namespace qo::platform::grid {
class MultiColumnCombo;
}

namespace qo::import::buffered {

struct TakeoverInput;

// The header of one purchase document whose lines come from the import buffer: look-up combos, the
// values remembered from the last "Preluare", the supplier's countries and VAT number, the rate, and
// "Preluare" taking the buffer rows over as one document.
class Frm_INTRARI_TAMPON : public platform::forms::Form {
    Q_OBJECT
public:
    static constexpr const char* Name = "Frm_INTRARI_TAMPON";
    explicit Frm_INTRARI_TAMPON(QWidget* parent = nullptr);

    void onLoad() override;
    void onUnload() override;

    // The controls in the order the take-over walks them (values file, mandatory check).
    QList<QWidget*> walkOrder() const;
    // The remembered-values file (found ignoring case).
    static QString valuesFilePath();

    void CmdPreluare_Click();
    void supplierLeft();
    void fetchRate();

private:
    void build();
    platform::grid::MultiColumnCombo* combo(const char* name) const;
    QString textOf(const char* name) const;
    // Writes the values file up to the first blank mandatory control; false when that control stops the run.
    bool rememberAndCheck();
    TakeoverInput input() const;

    platform::forms::StatusLabel* Lbl_Msg = nullptr;
    bool running_ = false;
};

} // namespace qo::import::buffered

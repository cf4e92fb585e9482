#pragma once

#include <QString>

namespace qo::exports {

// What the materials dialog reads of the export invoice editor that opened it: the invoice's number
// and date as the editor's header boxes show them at the moment of the click, and the refresh the
// editor runs once the dialog has closed (whether or not it spread anything): the editor stores and
// re-reads its invoice and shows the new materials total.
class MaterialsDialogOpener {
public:
    virtual ~MaterialsDialogOpener() = default;
    virtual QString invoiceNumberText() const = 0;
    virtual QString invoiceDateText() const = 0;
    virtual void refreshAfterMaterials() = 0;
};

} // namespace qo::exports

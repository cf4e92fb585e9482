#pragma once

#include <QString>
#include <QVariantList>
#include <optional>

namespace qo::documents {

// The document open in an editor, as its header boxes show it at this moment: what the net-mass dialog
// reads of the editor that opened it. The purchase editor gives all four texts; the export invoice editor
// gives the number and the date and leaves the other two empty.
class OpenDocumentKey {
public:
    virtual ~OpenDocumentKey() = default;
    virtual QString documentNumberText() const = 0;
    virtual QString documentDateText() const = 0;
    virtual QString receptionDateText() const = 0;
    virtual QString partnerCodeText() const = 0;
};

// The current row of a register, read again whenever a dialog opened from it needs the document.
struct RegisterRow {
    // The document key as the list holds it: purchase number, date, reception date and supplier code;
    // export number and date.
    QVariantList key;
    bool validatedOrClosed = false; // a validated purchase document, a closed export invoice
    QString deliveryTerms;          // the row's delivery-terms code
};

// What the additional-cost dialog reads of the register that opened it. The dialog holds the register
// through a guarded pointer: a register that has closed is gone, and the dialog then applies nothing.
class RegisterCurrentRow {
public:
    virtual ~RegisterCurrentRow() = default;
    virtual bool isPurchaseRegister() const = 0;
    // The current row; none when the list has no current row.
    virtual std::optional<RegisterRow> currentRegisterRow() const = 0;
};

} // namespace qo::documents

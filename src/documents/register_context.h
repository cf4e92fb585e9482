#pragma once

#include "documents/document_sources.h"

#include <QString>
#include <QVariant>

namespace qo::platform::forms {
class Form;
}

namespace qo::documents {

// What a register's document commands read of the register and ask of it (the purchase register and the
// export invoice register alike). The register's current row (key, validated or closed flag, delivery
// terms) comes through RegisterCurrentRow, the same row the additional-cost dialog reads.
class RegisterCommandsContext : public RegisterCurrentRow {
public:
    // The value of the list's column in the current row, by position: 0 is the document number and 1 its
    // date in the register's set-up. Empty when the list has no current row.
    virtual QVariant currentColumnValue(int column) const = 0;
    // The caption of the list column that shows the field (the purchase register's Document_Numar,
    // Document_Data, Document_Intern_Data, Cod_Furnizor).
    virtual QString columnCaption(const QString& field) const = 0;
    // Re-reads the register's rows and keeps the current row's place.
    virtual void Refresh_Register() = 0;
    // The register window itself: it stays open under what the commands open, and the additional-cost
    // dialog keeps it to read its current row.
    virtual platform::forms::Form* registerWindow() = 0;
};

// What "Calcul CIF" and "Calcul FOB" hand the additional-cost dialog once it is loaded: the register whose
// current row the dialog reads at each activation and at the click (the window also implements
// RegisterCurrentRow).
class RegisterReadingDialog {
public:
    virtual ~RegisterReadingDialog() = default;
    virtual void readRegister(platform::forms::Form* registerWindow) = 0;
};

} // namespace qo::documents

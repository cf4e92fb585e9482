// "Fisier XML" of the declaration editor: the month's declaration file from the editor's boxes.
#include "core/shared_state.h"
#include "intrastat/declaration_file_writer.h"
#include "intrastat/frm_intrastat.h"
#include "platform/core/error.h"
#include "platform/core/go_on.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace qo::intrastat {

// Copies the editor's boxes into a DeclarationFileJob, hands it to writeDeclarationFile() and then
// refreshes the window. The texts go in as they stand; padding of codes and month happens when the
// file's text is composed.
void Frm_INTRASTAT::Cmd_Fisier_Click() {
    // A control that is not found reads as an empty text, so callers need no null test of their
    // own.
    const auto box = [this](const char* name) {
        const auto* edit = control<QLineEdit>(QString::fromLatin1(name));
        return edit ? edit->text() : QString();
    };
    // A missing check box counts as not ticked.
    const auto ticked = [this](const char* name) {
        const auto* check = control<QCheckBox>(QString::fromLatin1(name));
        return check && check->isChecked();
    };
    const auto* kind = control<QComboBox>(QStringLiteral("Combo_Tip"));

    DeclarationFileJob job;
    DeclarationHeader& h = job.header;
    h.tip = box("TXT_Tip");
    h.kind = kind ? kind->currentText() : QString();
    h.anul = box("TXT_Anul");
    h.luna = box("TXT_Luna");
    h.codFiscal = box("TXT_CodFiscal");
    h.numeCompanie = box("TXT_NumeCompanie");
    h.lastName = box("TXT_Nume_Prenume");
    h.firstName = box("TXT_Nume_Pers");
    h.email = box("TXT_Email");
    h.phone = box("TXT_Tel");
    h.fax = box("TXT_Fax");
    h.position = box("TXT_PozitieCompanie");
    h.representative = ticked("Check_Dec_Tert");
    h.repCui = box("TXT_CUI_Dec");
    h.repName = box("TXT_Nume_Dec");
    h.street = box("TXT_Strada_Dec");
    h.streetNumber = box("TXT_Nr_Dec");
    h.block = box("TXT_BL_Dec");
    h.stairs = box("TXT_Sc_Dec");
    h.apartment = box("TXT_Ap_Dec");
    h.postalCode = box("TXT_CodPostal_Dec");
    h.locality = box("TXT_Oras_Dec");
    h.county = box("TXT_Judet_Dec");
    h.statisticalValue = ticked("Check_ValStatistica");

    core::SharedState& s = core::shared();
    // The filter comes from the shared state while the header's year and month come from the
    // boxes, so the two have to describe the same month.
    job.month = s.Intrastat_Filter;
    job.saveFolder = s.Declaration_Save_Folder;
    // The pointer is tested before it is dereferenced; without a connection the job's member keeps
    // its initial value.
    if (s.Company_Connection)
        job.company = *s.Company_Connection;
    if (s.Common_Connection)
        job.common = *s.Common_Connection;

    const DeclarationFileOutcome outcome = writeDeclarationFile(job);
    // Done without looking at whether a file was written, so the box takes the outcome's name in
    // either case.
    if (auto* name = control<QLineEdit>(QStringLiteral("TXT_NumeCompanie")))
        name->setText(outcome.cleanedCompanyName);
    // The grid shows all lines of the month again, whatever the writer did.
    goOn([this] { Reopen_Lines(); });
}

} // namespace qo::intrastat

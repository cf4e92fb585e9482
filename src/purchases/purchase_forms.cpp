#include "purchases/purchase_forms.h"

#include "documents/document_forms.h"
#include "platform/forms/stub_form.h"
#include "purchases/frm_intrari.h"
#include "purchases/frm_intrari_taxare.h"
#include "purchases/frm_lista_intrari.h"
#include "purchases/register_commands.h"

namespace qo::purchases {

void registerPurchaseForms() {
    registerPurchaseRegister();
    registerPurchaseEditor();
    registerTaxationForm();
    documents::registerDocumentForms();
    // The report chooser comes with the reports; until then "Rapoarte" opens a stand-in.
    platform::forms::registerStubForm(QLatin1String(RegisterCommands::ReportChooserName));
}

} // namespace qo::purchases

#include "app/form_catalogue.h"

#include "core/startup.h"
#include "exports/export_forms.h"
#include "import/import_forms.h"
#include "import/packages/frm_preluare_tampon_tot.h"
#include "intrastat/intrastat_forms.h"
#include "line_views/line_view_forms.h"
#include "login/administration_forms.h"
#include "login/login_forms.h"
#include "login/menu_targets.h"
#include "platform/forms/stub_form.h"
#include "purchases/purchase_forms.h"
#include "reference/reference_forms.h"
#include "reports/report_forms.h"

namespace qo::app {

void registerForms() {
    // The server configuration, the installation instructions and the login.
    qo::login::registerLoginForms();
    // The main window, the About box and stand-ins for the windows its menu opens.
    qo::login::registerMainWindowForms();
    // The company window, the settings dialog and the logins window.
    qo::login::registerAdministrationForms();
    // The reference data: the nomenclature editor, the tariff browser, the reference-table list, the pick
    // list and the search dialog.
    qo::reference::registerReferenceForms();
    // The purchase documents: the register, the document editor and their dialogs.
    qo::purchases::registerPurchaseForms();
    // The export invoices: the invoice editor and its dialogs.
    qo::exports::registerExportForms();
    // The Intrastat declaration: taking a month over, opening one, the declaration editor and its windows.
    qo::intrastat::registerIntrastatForms();
    // The report viewer.
    qo::reports::registerReportForms();
    // The period line views: the month pickers and the views they open.
    qo::line_views::registerLineViewForms();
    // The import side: the structure editor, its chooser and the reading of a file into the buffer.
    qo::import::registerImportForms();
    // The whole-package import of purchase documents and export invoices.
    qo::import::packages::registerPackageForms();
}

} // namespace qo::app

// The desktop program: real services, the window catalogue, then the start-up routine.
#include "app/form_catalogue.h"
#include "core/startup.h"
#include "login/shipped_files.h"
#include "platform/core/services.h"
#include "platform/dialogs/qt_dialog_service.h"
#include "platform/forms/form_registry.h"
#include "platform/report/preview_pane.h"
#include "platform/settings/store.h"
#include "platform/system/install.h"
#include "platform/system/instance_lock.h"
#include "platform/system/program_locale.h"
#include "platform/system/working_memory.h"
#include "platform/ui/look.h"
#include "server/common_procedures.h"
#include "server/export_materials_procedure.h"
#include "server/export_number_procedure.h"
#include "server/export_procedures.h"
#include "server/import_procedures.h"
#include "server/intrastat_adjust_procedures.h"
#include "server/intrastat_procedures.h"
#include "server/intrastat_verify_procedure.h"
#include "server/login_procedures.h"
#include "server/package_procedures.h"
#include "server/purchase_procedures.h"
#include "server/report_procedures.h"

#include <QApplication>
#include <QStyleFactory>

int main(int argc, char** argv) {
    qo::platform::system::keepFreedMemoryForReuse();
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorendo"));
    // Dates and numbers follow the workstation's locale, or the Romanian conventions where it names none.
    qo::platform::system::applyProgramLocale();
    qo::platform::ui::applyProgramLook();

    qo::platform::Services services;
    services.dialogs =
        std::make_shared<qo::platform::dialogs::QtDialogService>(qo::platform::report::showPreview);
    qo::platform::system::installRealSystemServices(services);
    services.settings = std::make_shared<qo::platform::settings::Store>();
    qo::platform::services() = std::move(services);

    qo::server::registerCommonProcedures();
    qo::server::registerPurchaseProcedures();
    qo::server::registerExportMaterialsProcedure();
    qo::server::registerExportNumberProcedure();
    qo::server::registerExportProcedures();
    qo::server::registerImportProcedures();
    qo::server::registerPackageProcedures();
    qo::server::registerIntrastatProcedures();
    qo::server::registerIntrastatAdjustProcedures();
    qo::server::registerIntrastatVerifyProcedure();
    qo::server::registerLoginProcedures();
    qo::server::registerReportProcedures();
    qo::app::registerForms();
    // The program ends with its last window, whichever window that is (the configuration, the login,
    // the installation guide or the main window).
    QObject::connect(&qo::platform::forms::registry(), &qo::platform::forms::FormRegistry::lastFormUnloaded,
                     &app, &QCoreApplication::quit);

    // A first start takes the shipped database images (and whatever else is shipped) into the program
    // folder, so that "(local)" has its server folder and the installation finds its files; a second
    // start refused as "already running" copies nothing.
    qo::platform::system::InstanceLock lock;
    if (qo::login::startProgram(lock, qo::login::shippedFilesFolder()) != qo::core::StartupResult::Started)
        return 0;
    return app.exec();
}

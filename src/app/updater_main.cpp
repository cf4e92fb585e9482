// The updater: run from the folder of an update package, it shows its one window; the program ends with
// that window. It reads no command line.
#include "platform/core/services.h"
#include "platform/dialogs/qt_dialog_service.h"
#include "platform/forms/form_registry.h"
#include "platform/report/preview_pane.h"
#include "platform/settings/store.h"
#include "platform/system/install.h"
#include "platform/system/program_locale.h"
#include "platform/system/working_memory.h"
#include "platform/ui/look.h"
#include "updater/frm_update.h"

#include <QApplication>
#include <QStyleFactory>

// The order of set-up matters: the style is chosen before the application object exists, so its
// first palette and metrics already come from Fusion.
int main(int argc, char** argv) {
    qo::platform::system::keepFreedMemoryForReuse();
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QuorendoUpdate"));
    qo::platform::system::applyProgramLocale();
    qo::platform::ui::applyProgramLook();

    qo::platform::Services services;
    services.dialogs =
        std::make_shared<qo::platform::dialogs::QtDialogService>(qo::platform::report::showPreview);
    qo::platform::system::installRealSystemServices(services);
    services.settings = std::make_shared<qo::platform::settings::Store>();
    // The local set of services is moved into the global one here, so anything added to it must be
    // assigned above; a later change to the local object would not reach the windows.
    qo::platform::services() = std::move(services);

    qo::updater::registerUpdaterForms();
    // Connected before the window is loaded, so no unloading can come before the link to quit.
    QObject::connect(&qo::platform::forms::registry(), &qo::platform::forms::FormRegistry::lastFormUnloaded,
                     &app, &QCoreApplication::quit);
    auto& forms = qo::platform::forms::registry();
    // The window is loaded by its name, which needs registerUpdaterForms to have run.
    forms.show(forms.load(QLatin1String(qo::updater::UpdaterWindowName)));
    return app.exec();
}

/*
 * Shows the first-installation guide as a column of texts with two buttons among them. When it
 * loads, it asks for the SQL Server version and hides the steps about installing the engine if one
 * is found. The first button starts the engine's setup from the CD and leaves the guide open; the
 * second closes the guide and opens the server configuration window.
 */
#include "login/frm_instructiuni_mssql.h"

#include "core/startup.h"
#include "core/value_tests.h"
#include "login/engine_setup.h"
#include "login/window_parts.h"
#include "platform/core/services.h"
#include "platform/dialogs/dialog_service.h"
#include "platform/forms/form_registry.h"
#include "platform/system/desktop.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace qo::login {

namespace dialogs = qo::platform::dialogs;
using platform::forms::registry;

// The widgets go into the layout in the order they are created, which is the order in which the
// steps are read, so a new step has to be created at its place.
Frm_Instructiuni_MSSQL::Frm_Instructiuni_MSSQL() {
    setObjectName(QStringLiteral("Frm_Instructiuni_MSSQL"));
    setWindowTitle(QStringLiteral("Instructiuni de instalare"));
    parts::place(this, 0, 0, 7200, 6600);

    auto* layout = new QVBoxLayout(this);
    // Makes one paragraph and appends it to the layout. Wrapping keeps these long texts from
    // forcing the window wide, and the returned pointer lets onLoad hide single paragraphs.
    auto text = [&](const char* name, const QString& caption) {
        QLabel* l = parts::label(this, name, caption, true);
        l->setWordWrap(true);
        layout->addWidget(l);
        return l;
    };
    Label7 = text("Label7", QStringLiteral("Cititi va rog cu atentie instructiunile de mai jos."));
    Label3 = text("Label3", QStringLiteral(
                                "1. Verificati daca calculatorul d-voastra ruleaza intr-o retea si bazele de "
                                "date au fost instalate pe alt server (pentru aceasta operatiune contactati "
                                "administratorul d-voastra de retea)"));
    Label4 = text("Label4", QStringLiteral("In cazul in care d-voastra ati instalat singur aplicatia urmati "
                                           "instructiunile de mai jos"));
    Label1 = text("Label1", QStringLiteral("2. Verificati data aveti instalat MDSE sau MSSQL "));
    Label2 = text("Label2", QStringLiteral("In dreapta jos langa ora calcultorului trebuie sa fie urmatoarea "
                                           "pictograma. Daca exista treceti la punctul 3"));
    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    // A fixed size in pixels, so the layout doesn't stretch the frame with the window.
    Picture1->setFixedSize(229, 80);
    Picture1->setFrameShape(QFrame::Box);
    layout->addWidget(Picture1);
    Label5 = text("Label5",
                  QStringLiteral("Daca pictograma de mai sus NU apare pe calculatorul d-voastra introduceti "
                                 "in unitatea CD-ROM CD-ul primit pentru instalare si apasati butonul de mai "
                                 "jos \"Instalare MSDE\". Dupa instalarea MSDE restartati (reporniti) "
                                 "calculatorul si apoi porniti programul \"QUORENDO\". ATENTIE instalarea "
                                 "MSDE este posibila doar pe Windows 2000 sau XP"));
    CmdInstallMSDE = new QPushButton(QStringLiteral("Instalare MSDE"), this);
    CmdInstallMSDE->setObjectName(QStringLiteral("CmdInstallMSDE"));
    layout->addWidget(CmdInstallMSDE);
    Label6 =
        text("Label6",
             QStringLiteral("3. Apasati butonul de mai jos \"Continuare\" si asteptati 2-3 minute si apoi "
                            "in fereastra urmatoare butonul \"Instalare Baze de Date\""));
    CmdContinuare = new QPushButton(QStringLiteral("Continuare"), this);
    CmdContinuare->setObjectName(QStringLiteral("CmdContinuare"));
    layout->addWidget(CmdContinuare);

    declareControls({QStringLiteral("CmdInstallMSDE"), QStringLiteral("CmdContinuare")});
    // Guarded, so an Error from looking up the drive or starting the setup is shown by
    // onHandlerError.
    connect(CmdInstallMSDE, &QPushButton::clicked, this, [this] {
        guarded([this] { onInstallEngine(); }, [this](const ErrorInfo& e) { onHandlerError(e); });
    });
    connect(CmdContinuare, &QPushButton::clicked, this, [this] { onContinue(); });
}

// The version "0" means that no engine was found, and the whole guide stays. Otherwise step 2
// goes; hidden widgets take no room in the layout, so the remaining steps close up.
void Frm_Instructiuni_MSSQL::onLoad() {
    if (Get_SQL_Server_Version() == QLatin1String("0"))
        return;
    for (QWidget* w :
         {static_cast<QWidget*>(Label1), static_cast<QWidget*>(Label2), static_cast<QWidget*>(Label5),
          static_cast<QWidget*>(Picture1), static_cast<QWidget*>(CmdInstallMSDE)})
        w->hide();
}

// Builds the setup command for the CD drive and starts it without waiting for its end. The guide
// stays open, as its text asks for a restart afterwards.
void Frm_Instructiuni_MSSQL::onInstallEngine() {
    const SetupCommand setup = setupCommand(Get_CD_Drive());
    // Tested beforehand because a failed start gives no message. The first box names the file that
    // was looked for, the second tells the user what to run by hand.
    if (!core::File_Exists(setup.program)) {
        dialogs::msgBox(QStringLiteral("NU exista fisierul: \"") + setup.program + QLatin1Char('"'));
        dialogs::msgBox(QStringLiteral("Pentru instalarea MSSQL (Microsoft Desktop Engine)\r\n"
                                       "Rulati de pe CD fisierul :  \"MSDE\\pornire.bat\""),
                        dialogs::Buttons::Ok, dialogs::Icon::Critical);
        return;
    }
    // A program that cannot be started is not reported.
    if (const auto& starter = platform::services().starter)
        starter->start(setup.program, setup.arguments);
}

// Closes the guide before the next window appears, so the two are never shown together. If the
// form can't be loaded, load gives null and nothing is shown.
void Frm_Instructiuni_MSSQL::onContinue() {
    registry().unload(this);
    if (auto* next = registry().load(QLatin1String(core::ServerConfigurationForm)))
        registry().show(next);
}

} // namespace qo::login

/*
 * Exercises the guide window Frm_Instructiuni_MSSQL, whose visible steps follow from an engine
 * version that the tests supply in place of a real check. Its buttons are then clicked, and the
 * outcome is read from a starter that records programs without running them, from the dialogs and
 * from the loaded forms. The version text "0" means that no engine was found, and the last test
 * ties that value to a real connection attempt.
 */
#include "login_support.h"

#include "platform/system/fakes.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>

using namespace qo;

namespace {

class EngineSetupGuide : public test::LoginTest {
protected:
    // The version source is replaced before the form is shown, because the form decides on its
    // steps while loading. The lambda holds its own copy of the text, so it stays valid after this
    // call returns.
    platform::forms::Form* showGuide(const QString& engineVersion) {
        login::setEngineVersionSource([engineVersion] { return engineVersion; });
        return showForm("Frm_Instructiuni_MSSQL");
    }
    static QStringList shown(platform::forms::Form* f) {
        QStringList names;
        for (const char* name : {"Label7", "Label3", "Label4", "Label1", "Label2", "Picture1", "Label5",
                                 "CmdInstallMSDE", "Label6", "CmdContinuare"})
            if (f->findControl(QLatin1String(name))->isVisibleTo(f))
                names << QLatin1String(name);
        return names;
    }
    // A mounted disc at <temp>/cd<n>/, holding the setup program when asked.
    QString disc(int n, bool withSetup) {
        // The returned root ends in a slash, so callers can append a relative path directly.
        const QString root = programFolder() + QStringLiteral("/cd") + QString::number(n) + QLatin1Char('/');
        QDir().mkpath(root + QStringLiteral("MSDE"));
        if (withSetup) {
            // Opening for writing is enough to create the file; it stays empty, since the program
            // is never run.
            QFile setup(root + QStringLiteral("MSDE/setup.exe"));
            EXPECT_TRUE(setup.open(QIODevice::WriteOnly));
        }
        return root;
    }
    platform::system::RecordingStarter& starter() {
        // The cast is unchecked and holds only while the services in use carry a RecordingStarter.
        return static_cast<platform::system::RecordingStarter&>(*platform::services().starter);
    }
};

TEST_F(EngineSetupGuide, TheEngineCheckDecidesWhichStepsShow) {
    auto* present = showGuide(QStringLiteral("3.40.1"));
    ASSERT_NE(present, nullptr);
    EXPECT_EQ(present->windowTitle(), QStringLiteral("Instructiuni de instalare"));
    EXPECT_EQ(shown(present),
              (QStringList{QStringLiteral("Label7"), QStringLiteral("Label3"), QStringLiteral("Label4"),
                           QStringLiteral("Label6"), QStringLiteral("CmdContinuare")}));
    // Removes the first form, so the next call loads a new one that asks for the version again.
    platform::forms::registry().discardAll();

    auto* absent = showGuide(QStringLiteral("0"));
    ASSERT_NE(absent, nullptr);
    // shown() looks at ten names, so ten means that each of them is visible.
    EXPECT_EQ(shown(absent).size(), 10);
}

TEST_F(EngineSetupGuide, SetupStartsFromTheFirstDiscOrNamesTheMissingProgram) {
    auto* f = showGuide(QStringLiteral("0"));
    ASSERT_NE(f, nullptr);
    const QString first = disc(1, true), second = disc(2, true);
    system().drives = {first, second};
    f->control<QPushButton>(QStringLiteral("CmdInstallMSDE"))->click();
    ASSERT_EQ(starter().started.size(), 1);
    EXPECT_EQ(starter().started[0].program, first + QStringLiteral("MSDE/setup.exe"));
    // Only the first three arguments are compared; what follows the logging switch is left open.
    EXPECT_EQ(starter().started[0].arguments.mid(0, 3),
              (QStringList{QStringLiteral("/settings"), first + QStringLiteral("MSDE/Settings.ini"),
                           QStringLiteral("/L*v")}));
    EXPECT_TRUE(dialogs().records().isEmpty());
    EXPECT_EQ(loadedNames(), QStringList{QStringLiteral("Frm_Instructiuni_MSSQL")});

    // The disc in the first drive has no setup program: the second drive is not looked at.
    QFile::remove(first + QStringLiteral("MSDE/setup.exe"));
    f->control<QPushButton>(QStringLiteral("CmdInstallMSDE"))->click();
    // Still the one start from the first click: the missing program was noticed before anything
    // was handed to the starter.
    EXPECT_EQ(starter().started.size(), 1);
    EXPECT_EQ(dialogs().lines(),
              (QStringList{QStringLiteral("Quorendo | NU exista fisierul: \"") + first +
                               QStringLiteral("MSDE/setup.exe\""),
                           QStringLiteral("Quorendo | Pentru instalarea MSSQL (Microsoft Desktop Engine)\r\n"
                                          "Rulati de pe CD fisierul :  \"MSDE\\pornire.bat\"")}));
    EXPECT_EQ(dialogs().records()[1].icon, platform::dialogs::Icon::Critical);
}

TEST_F(EngineSetupGuide, ContinuareLeadsToTheServerConfiguration) {
    auto* f = showGuide(QStringLiteral("0"));
    ASSERT_NE(f, nullptr);
    f->control<QPushButton>(QStringLiteral("CmdContinuare"))->click();
    QApplication::processEvents();
    EXPECT_EQ(loadedNames(), QStringList{QStringLiteral("Frm_Configurare")});
    EXPECT_TRUE(platform::forms::registry().find(QStringLiteral("Frm_Configurare"))->isVisible());
}

} // namespace

namespace {

TEST_F(EngineSetupGuide, EngineCheckAnswersForTheConfiguredServer) {
    core::shared().Server_Name = serverName();
    EXPECT_NE(login::Get_SQL_Server_Version(), QStringLiteral("0"));
    // A refused connection must come back as "0", the same answer that makes the guide show its
    // installation steps, and not as an exception.
    core::shared().Server_Name = QStringLiteral("127.0.0.1:1"); // nothing listens there
    EXPECT_EQ(login::Get_SQL_Server_Version(), QStringLiteral("0"));
}

} // namespace

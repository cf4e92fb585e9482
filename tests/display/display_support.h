#pragma once

// Shared set-up of the tests of windows on a real X display: the login tests' fixture, skipped without
// an X display, with what a login leaves for the windows set up part by part as a test needs it.
#include "core/default_settings.h"
#include "core/settings_readers.h"
#include "core/shared_state.h"
#include "login/login_logic.h"
#include "login/login_support.h"
#include "platform/forms/form_registry.h"
#include "platform/system/fakes.h"
#include "platform/ui/twips.h"
#include "support/window_audit.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <memory>

namespace qo::test {

class DisplayTest : public LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            GTEST_SKIP() << "needs an X display";
        setUpWindows();
    }
    // A fixture's own set-up, run only on an X display.
    virtual void setUpWindows() {}

    // The window of that name when it is loaded and shown, else nullptr.
    static platform::forms::Form* shown(const char* name) {
        platform::forms::Form* form = platform::forms::registry().find(QLatin1String(name));
        return form && form->isVisible() ? form : nullptr;
    }
    static void click(platform::forms::Form* form, const char* button) {
        auto* b = form->control<QPushButton>(QLatin1String(button));
        ASSERT_NE(b, nullptr) << button;
        ASSERT_TRUE(b->isVisible()) << button;
        QTest::mouseClick(b, Qt::LeftButton);
        QApplication::processEvents();
    }
    static void expectClean(QWidget* window, const WindowDesign& design) {
        const QStringList faults = auditWindow(window, design);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
    }

    // The workstation's work area is the screen's the windows are shown on.
    void useScreenWorkArea() {
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        system().workArea = QRect(0, 0, platform::ui::pixelsToTwips(area.width()),
                                  platform::ui::pixelsToTwips(area.height()));
    }

    // The parts of what a login leaves:
    // the default settings written and their colours read;
    static void useDefaultSettings() {
        core::Write_Default_Settings();
        core::Read_Color_Settings();
    }
    // the connections to the common and to the company database (made by createDatabases());
    void openCommonDatabase() {
        core::shared().Common_Connection =
            std::make_shared<platform::db::Connection>(open(QLatin1String(platform::db::CommonDatabase)));
    }
    void openCompanyDatabase() {
        core::shared().Company_Connection =
            std::make_shared<platform::db::Connection>(open(QLatin1String(Company)));
    }
    // the grids grown by what the work area has beyond the designed size, as the login measures it.
    void measureWorkArea() {
        const login::ScreenMetrics metrics = login::screenMetrics(system().workArea);
        core::shared().Extra_Height = metrics.extraHeight;
        core::shared().Extra_Width = metrics.extraWidth;
    }
    // All of them over freshly created databases.
    void logIn() {
        createDatabases();
        useDefaultSettings();
        openCommonDatabase();
        openCompanyDatabase();
        measureWorkArea();
    }

    // The demonstration company's documents, as its shipped image carries them, in the open company.
    static void loadDemoCompany() {
        const QDir demo(QStringLiteral(":/schema/demo/company"));
        for (const QString& script : demo.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
            QFile file(demo.filePath(script));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << script.toStdString();
            core::shared().Company_Connection->executeScript(QString::fromUtf8(file.readAll()));
        }
    }
};

} // namespace qo::test

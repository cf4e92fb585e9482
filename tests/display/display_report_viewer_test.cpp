// The report viewer on a real X display: the printed declaration opened as "Tipareste" opens it, maximised,
// audited from inside its modal loop.
#include "core/default_settings.h"
#include "core/settings_readers.h"
#include "core/shared_state.h"
#include "platform/core/paths.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_recorder.h"
#include "platform/forms/form_registry.h"
#include "platform/report/preview_pane.h"
#include "platform/system/fakes.h"
#include "platform/ui/twips.h"
#include "reports/frm_report.h"
#include "reports/open_report.h"
#include "reports/report_forms.h"
#include "server/report_procedures.h"
#include "support/db_fixture.h"
#include "support/window_audit.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

using namespace qo;

namespace {

using platform::forms::registry;

// Fills the shared state as a login would leave it and writes its own report definition, so the
// viewer can be opened without passing through the program's other windows.
class DisplayReportViewer : public test::DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        // The skip leaves SetUp here and the test body does not run, but TearDown still does, so
        // it has to cope with a half-prepared fixture.
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            GTEST_SKIP() << "needs an X display";
        // The shared state outlives a single test, so it is cleared before this one fills it.
        core::resetShared();
        reports::registerReportForms();
        server::registerReportProcedures();
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        // Only the size of the screen's free area is taken, converted from pixels to twips; the
        // origin is set to 0, 0.
        system().workArea = QRect(0, 0, platform::ui::pixelsToTwips(area.width()),
                                  platform::ui::pixelsToTwips(area.height()));
        createDatabases();
        core::Write_Default_Settings();
        core::Read_Color_Settings();
        auto& s = core::shared();
        // The databases have been created above; both connections are shared pointers held by the
        // shared state until resetShared() lets them go.
        s.Common_Connection =
            std::make_shared<platform::db::Connection>(open(QLatin1String(platform::db::CommonDatabase)));
        s.Company_Connection = std::make_shared<platform::db::Connection>(open(QLatin1String(Company)));
        s.Company_Fiscal_Code = QStringLiteral("RO12345678");
        s.Company_Name = QStringLiteral("Firma Afisaj SRL");
        s.Login_User_Name = QStringLiteral("ana");
        s.Computer_Name = QStringLiteral("STATIE1");
        s.Vendor_Name = QStringLiteral("Quorendo");

        const QString folder = platform::paths::progPath(QStringLiteral("System/ReportDefinition"));
        QDir().mkpath(folder);
        // The file object closes when SetUp ends, so the definition is completely written before
        // the test asks for the report.
        QFile file(folder + QStringLiteral("/QO_Reports.xml"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"(<Reports>
  <Report name="Declaratie_Intrastat">
    <Section kind="Header" height="1500">
      <Field name="Titlu" width="6000" height="400" size="14" bold="1">Declaratia Intrastat</Field>
      <Field name="Rep_ID" left="9000" width="2500"></Field>
      <Field name="USER" top="450" width="4000"></Field>
      <Field name="Antet" top="750" width="6000" height="700" canGrow="1"></Field>
    </Section>
    <Section kind="Detail" height="300">
      <Field name="Cod_NC" width="1500">=[Cod_NC]</Field>
    </Section>
    <Section kind="Page Footer" height="300">
      <Field name="Producator" width="5000"></Field>
    </Section>
  </Report>
</Reports>)");
    }
    void TearDown() override {
        registry().discardAll();
        // No event loop runs at this point, so deletions queued with deleteLater() are carried out
        // here, before resetShared() drops the connections.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        core::resetShared();
        DbFixture::TearDown();
    }
};

} // namespace

TEST_F(DisplayReportViewer, PrintedDeclarationMaximised) {
    bool audited = false;
    // The viewer is audited once it is shown, from inside its modal loop.
    QTimer poll;
    // Repeats because the viewer may not be visible on the first turn; each round returns early
    // until it is.
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* viewer = registry().find<reports::Frm_Report>(QLatin1String(reports::ReportViewerName));
        if (!viewer || !viewer->isVisible())
            return;
        // Stopped before the audit so that no later tick can start a second one or look for the
        // viewer after it is unloaded.
        poll.stop();
        // A maximised window has no designed size to compare, hence the empty QSize.
        const QStringList faults = test::auditWindow(viewer, {QSize(), true});
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
        EXPECT_EQ(viewer->windowTitle(), QStringLiteral("Declaratie Intrastat"));
        EXPECT_GT(viewer->preview()->pageCount(), 0);
        // The preview fills the window below its menu bar.
        EXPECT_LE(viewer->preview()->geometry().bottom(), viewer->height());
        // Guards against a preview that is inside the window but squeezed into a small part of it.
        EXPECT_GT(viewer->preview()->height(), viewer->height() / 2);
        audited = true;
        // Unloading ends the modal loop, so Open_Report() below returns.
        registry().unload(viewer);
    });
    // Has to start before Open_Report(), which blocks until the viewer is closed.
    poll.start();
    reports::Open_Report(10001,
                         {QStringLiteral("I"), QStringLiteral("RO12345678"), QStringLiteral("2016"),
                          QStringLiteral("3"), QStringLiteral("N")},
                         nullptr);
    EXPECT_TRUE(audited);
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(u'\n').toStdString();
}

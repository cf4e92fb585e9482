// Opening the report viewer: the request it finds while it loads, the hourglass, and a viewer that
// abandons its opening.
#include "core/shared_state.h"
#include "platform/forms/form_registry.h"
#include "reports/open_report.h"
#include "support/fixture.h"

#include <QApplication>
#include <QCoreApplication>
#include <QTimer>

using namespace qo;

namespace {

// What a viewer saw of the request and the pointer while it loaded; `abandon` makes it unload itself
// there, as the viewer does with a request it cannot load.
struct Seen {
    qint32 id = 0;
    QVariantList parameters;
    QString mode;
    bool busyWhileLoading = false;
    bool shown = false;
};
Seen seen;
bool abandon = false;

class ViewerProbe : public platform::forms::Form {
public:
    void onLoad() override {
        const auto& s = core::shared();
        seen = {s.Report_Id, s.Report_Parameters, s.Report_Mode, QApplication::overrideCursor() != nullptr,
                false};
        if (abandon)
            platform::forms::registry().unload(this);
    }
    void onActivate() override {
        seen.shown = true;
        QTimer::singleShot(0, this, [this] { platform::forms::registry().unload(this); });
    }
};

class OpenReport : public test::Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        core::resetShared();
        seen = {};
        abandon = false;
        platform::forms::registry().registerForm<ViewerProbe>(QLatin1String(reports::ReportViewerName));
    }
    void TearDown() override {
        platform::forms::registry().discardAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        core::resetShared();
        Fixture::TearDown();
    }
};

} // namespace

TEST_F(OpenReport, WritesTheRequestAndShowsTheViewerUnderTheHourglass) {
    core::shared().Report_Mode = QStringLiteral("2");
    core::shared().Report_Parameters = {1, 2, 3, 4, 5, 6};
    reports::Open_Report(101, {QStringLiteral("FE-7/A"), QDate(2021, 11, 2), QVariant()}, nullptr);
    EXPECT_EQ(seen.id, 101);
    EXPECT_EQ(seen.parameters, (QVariantList{QStringLiteral("FE-7/A"), QDate(2021, 11, 2), QVariant()}));
    EXPECT_EQ(seen.mode, QStringLiteral("0"));
    EXPECT_TRUE(seen.busyWhileLoading);
    EXPECT_TRUE(seen.shown);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(platform::forms::registry().find(QLatin1String(reports::ReportViewerName)), nullptr);
}

TEST_F(OpenReport, AnAbandonedOpeningShowsNothingAndResetsThePointer) {
    abandon = true;
    reports::Open_Report(10001, {}, nullptr);
    EXPECT_EQ(seen.id, 10001);
    EXPECT_TRUE(seen.busyWhileLoading);
    EXPECT_FALSE(seen.shown);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

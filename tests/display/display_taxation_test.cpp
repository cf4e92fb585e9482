// The customs taxation window on a real X display, over the demonstration company's purchase documents:
// maximised with its header, buttons, grid and status line readable, for taxing and for viewing.
#include "core/default_settings.h"
#include "core/document_filters.h"
#include "core/settings_readers.h"
#include "core/shared_state.h"
#include "login/login_logic.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/dialogs/dialog_recorder.h"
#include "platform/forms/form_registry.h"
#include "platform/grid/grid.h"
#include "platform/grid/recordset_model.h"
#include "platform/system/fakes.h"
#include "platform/ui/twips.h"
#include "purchases/frm_intrari_taxare.h"
#include "purchases/purchase_forms.h"
#include "support/db_fixture.h"
#include "support/window_audit.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QScreen>

using namespace qo;

namespace {

using platform::forms::registry;

class DisplayTaxation : public test::DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            GTEST_SKIP() << "needs an X display";
        core::resetShared();
        purchases::registerPurchaseForms();
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
        system().workArea = QRect(0, 0, platform::ui::pixelsToTwips(area.width()),
                                  platform::ui::pixelsToTwips(area.height()));
        // What the login sets: the grids grow by what the work area has beyond the designed size.
        const login::ScreenMetrics metrics = login::screenMetrics(system().workArea);
        core::shared().Extra_Height = metrics.extraHeight;
        core::shared().Extra_Width = metrics.extraWidth;
        createDatabases();
        core::Write_Default_Settings();
        core::Read_Color_Settings();
        auto& s = core::shared();
        s.Common_Connection =
            std::make_shared<platform::db::Connection>(open(QLatin1String(platform::db::CommonDatabase)));
        s.Company_Connection = std::make_shared<platform::db::Connection>(open(QLatin1String(Company)));
        // The demonstration company's documents, as its shipped image carries them.
        const QDir demo(QStringLiteral(":/schema/demo/company"));
        for (const QString& file : demo.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name)) {
            QFile f(demo.filePath(file));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
            s.Company_Connection->executeScript(QString::fromUtf8(f.readAll()));
        }
    }
    void TearDown() override {
        registry().discardAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        core::resetShared();
        DbFixture::TearDown();
    }
};

TEST_F(DisplayTaxation, TaxingAndViewingADemoDocument) {
    struct Case {
        const char* number;
        const char* supplier;
        QDate date;
        QDate reception;
        int mode;
        int lines;
    };
    const Case cases[] = {{"IT/0452", "IT001", QDate(2024, 2, 6), QDate(2024, 2, 8), 1, 3},
                          {"DE-2024-0117", "DE001", QDate(2024, 2, 1), QDate(2024, 2, 5), 0, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        auto& s = core::shared();
        s.Document_Mode = c.mode;
        s.Purchase_Document_Filter = core::purchaseDocumentFilter(QLatin1String(c.number), c.date,
                                                                  c.reception, QLatin1String(c.supplier));
        auto* f = registry().load<purchases::Frm_INTRARI_Taxare>(
            QLatin1String(purchases::Frm_INTRARI_Taxare::Name));
        ASSERT_NE(f, nullptr) << dialogs().lines().join(QLatin1Char('\n')).toStdString();
        f->setWindowTitle(QStringLiteral("TAXARE PENTRU : ") + QLatin1String(c.number) +
                          QStringLiteral(" / ") + c.date.toString(QStringLiteral("dd.MM.yyyy")));
        registry().show(f);
        QApplication::processEvents();
        EXPECT_EQ(f->linesGrid()->recordsetModel()->dataRowCount(), c.lines);
        ASSERT_TRUE(f->linesGrid()->setCurrentCell(0, 8));
        QApplication::processEvents();
        const QStringList faults = test::auditWindow(f, {QSize(), true});
        EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(registry().unload(f));
    }
}

} // namespace

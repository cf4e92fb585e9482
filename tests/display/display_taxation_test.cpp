// The customs taxation window on a real X display, over the demonstration company's purchase documents:
// maximised with its header, buttons, grid and status line readable, for taxing and for viewing.
#include "core/document_filters.h"
#include "display/display_support.h"
#include "platform/grid/grid.h"
#include "platform/grid/recordset_model.h"
#include "purchases/frm_intrari_taxare.h"
#include "purchases/purchase_forms.h"

using namespace qo;

namespace {

using platform::forms::registry;

// Runs the customs taxation window through one load, show, audit and unload per demonstration
// document. The fixture prepares the databases and shared state once per test; each pass then
// hands its mode and document filter to the window through the shared state.
class DisplayTaxation : public test::DisplayTest {
protected:
    void setUpWindows() override {
        purchases::registerPurchaseForms();
        // Must precede logIn(), which works out the extra grid height and width from this work
        // area.
        useScreenWorkArea();
        logIn();
        // Runs its scripts through the shared company connection, so it can only follow logIn(),
        // which opens it.
        loadDemoCompany();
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
        // Mode and filter are set before the load, so the window finds this case's document and
        // not the previous one's.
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
        // Indexes count from zero: this is the first line's ninth column.
        ASSERT_TRUE(f->linesGrid()->setCurrentCell(0, 8));
        QApplication::processEvents();
        expectClean(f, {QSize(), true});
        EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(QLatin1Char('\n')).toStdString();
        // Unloading lets the next case start with a new window; a refused unload fails the test.
        EXPECT_TRUE(registry().unload(f));
    }
}

} // namespace

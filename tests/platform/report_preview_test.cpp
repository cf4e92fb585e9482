// The preview through the dialog service, and the preview pane itself.
#include "platform/dialogs/dialog_recorder.h"
#include "platform/dialogs/qt_dialog_service.h"
#include "platform/report/preview_pane.h"
#include "platform/report/table_layout.h"
#include "report_support.h"
#include "support/fixture.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>

using namespace qo::platform;
using namespace qo::platform::report;

namespace {

// Exercises the print preview at three levels: the dialog service with a recorder answering for
// the user, a PreviewPane driven directly, and the real Qt service showing a modal window. Replies
// and failures are set on the recorder before the call that meets them, and its records are read
// afterwards. Page models come mostly from numberedPages, where a page's text is its own number,
// so page counts and contents are easy to tell apart.
class ReportPreview : public qo::test::Fixture {};

// Sets a header, landscape and a left margin besides the title, so that a test can see whether the
// settings were carried along whole.
PrintSettings titled(const QString& title) {
    PrintSettings s;
    s.previewTitle = title;
    s.pageHeader = QStringLiteral("DOCUMENT: XXX");
    s.orientation = QPageLayout::Landscape;
    s.marginLeft = 400;
    return s;
}

} // namespace

TEST_F(ReportPreview, RecorderKeepsModelAndSettingsAndFailsOnCue) {
    const PageModel model = qo::test::numberedPages(2);
    const PrintSettings s = titled(QStringLiteral("Quorendo  REPORT - TARI"));

    EXPECT_TRUE(dialogs::preview(model, s));
    // Must come before the call it affects, and it covers that one call only: the third preview
    // succeeds again.
    dialogs().failNextPreview();
    EXPECT_FALSE(dialogs::preview(qo::test::numberedPages(3), s));
    EXPECT_TRUE(dialogs::preview(qo::test::numberedPages(1), titled(QStringLiteral("second"))));

    const auto& kept = dialogs().previews();
    ASSERT_EQ(kept.size(), 2); // the failed one is not kept
    EXPECT_EQ(kept.at(0).model.pages.size(), 2);
    // Page index 1 is the second page, whose only text is "2", so the page contents were kept and
    // not just their count.
    EXPECT_EQ(pageTexts(kept.at(0).model, 1), QStringList{QStringLiteral("2")});
    EXPECT_EQ(kept.at(0).settings.previewTitle, s.previewTitle);
    EXPECT_EQ(kept.at(0).settings.pageHeader, s.pageHeader);
    EXPECT_EQ(kept.at(0).settings.orientation, QPageLayout::Landscape);
    EXPECT_EQ(kept.at(0).settings.marginLeft, 400);
    EXPECT_EQ(kept.at(1).settings.previewTitle, QStringLiteral("second"));

    // Previews are recorded beside the other dialogs but are no messages.
    const auto& records = dialogs().records();
    // Refused previews are recorded too, so there are three records against two kept previews, and
    // index 1 is the refused one.
    ASSERT_EQ(records.size(), 3);
    EXPECT_EQ(records.at(1).kind, dialogs::DialogKind::Preview);
    EXPECT_FALSE(records.at(1).accepted);
    EXPECT_TRUE(dialogs().lines().isEmpty());
    EXPECT_TRUE(dialogs().failures().isEmpty());
}

TEST_F(ReportPreview, PaneOpensAtPageWidthWithNavigationAndCommands) {
    PreviewPane pane(qo::test::numberedPages(3), titled(QStringLiteral("t")));
    EXPECT_EQ(pane.viewMode(), ViewMode::PageWidth);
    EXPECT_EQ(pane.previewWidget()->zoomMode(), QPrintPreviewWidget::FitToWidth);
    EXPECT_EQ(pane.pageCount(), 3);
    EXPECT_EQ(pane.navigationText(), QStringLiteral("Pagina 1 din 3"));
    // Pages count from 1 here, unlike the indexes into the model's page list.
    pane.setCurrentPage(3);
    EXPECT_EQ(pane.navigationText(), QStringLiteral("Pagina 3 din 3"));
    pane.setCurrentPage(4); // past the end: stays
    EXPECT_EQ(pane.currentPage(), 3);

    QStringList captions;
    for (QAction* a : pane.commands())
        captions << a->text();
    // The order matters to other code: the view menu is fetched below as command 2, and the modal
    // test leaves the preview by triggering the last command.
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Setare Pagina"), QStringLiteral("Tipareste"),
                                     QStringLiteral("Vizualizari"), QStringLiteral("Marire"),
                                     QStringLiteral("Micsorare"), QStringLiteral("Iesire")}));
    QStringList modes;
    for (QAction* a : pane.commands().at(2)->menu()->actions())
        modes << a->text();
    EXPECT_EQ(modes.join(u'|'), QStringLiteral("Toata &Pagina|Latime &Pagina|&Doua Pagini|Toate Paginile"));

    // WholePage and PageWidth share the single page view and differ only in zoom. PageWidth comes
    // last because the pane opens in it; by then the other modes have moved the pane away, so the
    // check proves a real switch.
    const struct {
        ViewMode mode;
        QPrintPreviewWidget::ViewMode view;
        QPrintPreviewWidget::ZoomMode zoom;
    } views[] = {
        {ViewMode::AllPages, QPrintPreviewWidget::AllPagesView, QPrintPreviewWidget::FitInView},
        {ViewMode::TwoPages, QPrintPreviewWidget::FacingPagesView, QPrintPreviewWidget::FitInView},
        {ViewMode::WholePage, QPrintPreviewWidget::SinglePageView, QPrintPreviewWidget::FitInView},
        {ViewMode::PageWidth, QPrintPreviewWidget::SinglePageView, QPrintPreviewWidget::FitToWidth},
    };
    for (const auto& v : views) {
        pane.setViewMode(v.mode);
        EXPECT_EQ(pane.previewWidget()->viewMode(), v.view) << int(v.mode);
        EXPECT_EQ(pane.previewWidget()->zoomMode(), v.zoom) << int(v.mode);
    }
}

// An open pane takes another model and closes its document; a navigation text set on it survives page
// moves and new models, while a pane without one keeps its page counter.
TEST_F(ReportPreview, PaneTakesModelsAndKeepsItsNavigationText) {
    // A pane may be built without pages and filled later, though showPreview refuses an empty
    // model.
    PreviewPane pane(PageModel{}, PrintSettings());
    EXPECT_EQ(pane.pageCount(), 0);
    pane.setModel(qo::test::numberedPages(3));
    EXPECT_EQ(pane.pageCount(), 3);
    EXPECT_EQ(pane.model().pages.size(), 3);
    EXPECT_EQ(pane.navigationText(), QStringLiteral("Pagina 1 din 3"));
    pane.setViewMode(ViewMode::TwoPages);

    // From here on this text takes the place of the page counter. The page move, new model and
    // view changes that follow are the moments when the counter could overwrite it.
    pane.setNavigationText(QStringLiteral("Raport generat in: ,25 secunde"));
    pane.setCurrentPage(2);
    EXPECT_EQ(pane.currentPage(), 2);
    pane.setModel(qo::test::numberedPages(2));
    pane.setViewMode(ViewMode::AllPages);
    EXPECT_EQ(pane.navigationText(), QStringLiteral("Raport generat in: ,25 secunde"));
    EXPECT_EQ(pane.pageCount(), 2);

    pane.setViewMode(ViewMode::TwoPages);
    pane.setModel(qo::test::numberedPages(1));
    EXPECT_EQ(pane.viewMode(), ViewMode::TwoPages); // a new model keeps the view
    // Empties the document but leaves the navigation text alone.
    pane.clear();
    EXPECT_EQ(pane.pageCount(), 0);
    EXPECT_TRUE(pane.model().pages.isEmpty());
    EXPECT_EQ(pane.navigationText(), QStringLiteral("Raport generat in: ,25 secunde"));

    // A fresh pane with no text of its own shows that the counter still follows page moves.
    PreviewPane grid(qo::test::numberedPages(2), PrintSettings());
    grid.setCurrentPage(2);
    EXPECT_EQ(grid.navigationText(), QStringLiteral("Pagina 2 din 2"));
}

TEST_F(ReportPreview, ZoomStepsThroughTheFixedSteps) {
    PreviewPane pane(qo::test::numberedPages(1), PrintSettings());
    // The pane opens fitted to the page width, so a known percentage is needed before stepping.
    pane.setZoomPercent(100);
    QList<int> seen;
    for (int i = 0; i < 2; ++i) {
        pane.zoomIn();
        seen << pane.zoomPercent();
    }
    for (int i = 0; i < 6; ++i) {
        pane.zoomOut();
        seen << pane.zoomPercent();
    }
    // The steps are 25, 50, 75, 100 and 150. Two steps in from 100 give 150 and stay there; six
    // steps out give 100, 75, 50 and 25, then stay at 25.
    EXPECT_EQ(seen, (QList<int>{150, 150, 100, 75, 50, 25, 25, 25}));
    EXPECT_DOUBLE_EQ(pane.previewWidget()->zoomFactor(), 0.25);
    pane.setZoomPercent(60); // between steps: in goes to the next larger one
    pane.zoomIn();
    EXPECT_EQ(pane.zoomPercent(), 75);
}

TEST_F(ReportPreview, PrintingGoesThroughThePrinterDialog) {
    QTemporaryDir dir;
    PreviewPane pane(qo::test::numberedPages(3), PrintSettings());
    const QString path = dir.filePath(QStringLiteral("printed.pdf"));
    // Printing to a PDF file needs no real printer and leaves something whose pages can be
    // counted.
    pane.printer()->setOutputFormat(QPrinter::PdfFormat);
    pane.printer()->setOutputFileName(path);

    // The declined print has to run first: a file left by the accepted one would spoil the check
    // that nothing was written.
    dialogs().replyPrinter(false);
    EXPECT_FALSE(pane.print());
    EXPECT_FALSE(QFile::exists(path));

    dialogs().replyPrinter(true);
    EXPECT_TRUE(pane.print());
    EXPECT_EQ(qo::test::pdfPageCount(path), 3);
    // The declined dialog counts as a record as well, so the accepted one is at index 1.
    ASSERT_EQ(dialogs().records().size(), 2);
    EXPECT_EQ(dialogs().records().at(1).kind, dialogs::DialogKind::Printer);
}

TEST_F(ReportPreview, EmptyModelIsNotShown) {
    EXPECT_FALSE(showPreview(PageModel{}, PrintSettings()));
}

TEST_F(ReportPreview, RealServiceShowsThePaneModallyUntilExit) {
    QString title;
    int pages = 0;
    // Armed before the preview call, because that call blocks until the window closes. The
    // callback runs inside the window's own event loop and writes to the locals above, which
    // outlive it.
    QTimer::singleShot(0, [&] {
        QWidget* window = QApplication::activeModalWidget();
        if (!window)
            return;
        title = window->windowTitle();
        if (auto* pane = window->findChild<PreviewPane*>()) {
            pages = pane->pageCount();
            // The title and page count are read first, since this command ends the preview.
            pane->commands().constLast()->trigger(); // "Iesire"
        } else {
            // Without a pane there is no exit command, so closing the window lets the blocked call
            // return and the checks below fail instead of hanging.
            window->close();
        }
    });
    dialogs::QtDialogService service(showPreview);
    EXPECT_TRUE(
        service.preview(qo::test::numberedPages(2), titled(QStringLiteral("Quorendo  REPORT - TARI"))));
    EXPECT_EQ(title, QStringLiteral("Quorendo  REPORT - TARI"));
    EXPECT_EQ(pages, 2);
}

// The page model on paper: PDF output, and the texts a page carries.
#include "platform/core/error.h"
#include "platform/report/table_layout.h"
#include "report_support.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace qo::platform::report;

// Checks the step from page model to device: renderToPdf by counting the pages of the written
// file, paint by reading pixels of an image, and pageTexts by the order of its result. The PDF
// cases use both hand-made pages and a table from layoutTable, so the page count also holds for a
// real layout.
TEST(ReportRender, PdfHasOnePagePerModelPage) {
    QTemporaryDir dir;
    for (int pages : {1, 4}) {
        const QString path = dir.filePath(QStringLiteral("out%1.pdf").arg(pages));
        renderToPdf(qo::test::numberedPages(pages), path);
        EXPECT_EQ(qo::test::pdfPageCount(path), pages);
    }

    PrintSettings s;
    s.pageHeader = QStringLiteral("HEADER");
    TableData t;
    t.columns << TableColumn{QStringLiteral("Cod"), 1500, Qt::AlignLeft};
    for (int r = 0; r < 100; ++r)
        t.rows << QStringList{QString::number(r)};
    const PageModel model = layoutTable(t, s);
    const QString path = dir.filePath(QStringLiteral("table.pdf"));
    renderToPdf(model, path);
    EXPECT_EQ(qo::test::pdfPageCount(path), model.pages.size());
}

TEST(ReportRender, UnwritablePdfRaises) {
    QTemporaryDir dir;
    // The parent folders are never created, so the file cannot be opened for writing.
    const QString path = dir.filePath(QStringLiteral("missing/folder/out.pdf"));
    EXPECT_THROW(renderToPdf(qo::test::numberedPages(1), path), qo::Error);
}

TEST(ReportRender, PaintScalesTwipsToTheDevice) {
    // One inch square at 1440 twips = 96 pixels at 96 DPI: the pixel just inside is filled, the one past
    // it is not, whatever the device.
    PageModel model;
    Page page;
    page.items << PageItem::makeRectangle(QRect(0, 0, 1440, 1440), Qt::black, 0);
    model.pages << page;
    QImage image(200, 200, QImage::Format_RGB32);
    // 3780 dots a metre times 0.0254 gives about 96 an inch. Both axes are set, as paint is
    // expected to take its scale from the device.
    image.setDotsPerMeterX(3780); // 96 DPI
    image.setDotsPerMeterY(3780);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the pixels are read.
        QPainter painter(&image);
        paint(model, painter, 0);
        paint(model, painter, 5); // out of range: nothing
    }
    // The edge lies at pixel 96, so 90 and 100 keep clear of any blending there.
    EXPECT_EQ(image.pixel(90, 90), QColor(Qt::black).rgb());
    EXPECT_EQ(image.pixel(100, 100), QColor(Qt::white).rgb());
}

TEST(ReportRender, PageTextsReadTopToBottomThenLeftToRight) {
    PageModel model;
    Page page;
    const QFont font(QStringLiteral("Arial"), 8);
    // Added out of reading order on purpose: a and b share the top 500, so the left edge decides,
    // and c at 900 comes last although it starts as far left as a. The line adds no text.
    page.items << PageItem::makeText(QRect(3000, 500, 100, 100), QStringLiteral("b"), font);
    page.items << PageItem::makeLine(QPoint(0, 0), QPoint(100, 0));
    page.items << PageItem::makeText(QRect(100, 900, 100, 100), QStringLiteral("c"), font);
    page.items << PageItem::makeText(QRect(100, 500, 100, 100), QStringLiteral("a"), font);
    model.pages << page;
    EXPECT_EQ(pageTexts(model, 0),
              (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_TRUE(pageTexts(model, 1).isEmpty());
    EXPECT_TRUE(pageTexts(model, -1).isEmpty());
}

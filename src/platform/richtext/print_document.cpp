#include "platform/richtext/print_document.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QPrinter>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <cmath>
#include <memory>

namespace qo::platform::richtext {

namespace {

// A copy of the document laid out in pages of the printable body: the paper less the margins, in the
// printer's pixels, with the painter's origin at the paper's corner.
struct PageLayout {
    std::unique_ptr<QTextDocument> document;
    QRectF body;
};

PageLayout layOut(const QTextDocument& source, QPrinter& printer, const QMargins& twips) {
    printer.setFullPage(true);
    const QRectF paper = printer.paperRect(QPrinter::DevicePixel);
    const qreal perTwip = printer.resolution() / 1440.0;
    QRectF body = paper.adjusted(twips.left() * perTwip, twips.top() * perTwip, -twips.right() * perTwip,
                                 -twips.bottom() * perTwip);
    if (body.width() < 1 || body.height() < 1)
        body = paper; // margins wider than the paper: the whole sheet rather than nothing
    PageLayout out{std::unique_ptr<QTextDocument>(source.clone()), body};
    out.document->documentLayout()->setPaintDevice(&printer);
    out.document->setDocumentMargin(0);
    out.document->setPageSize(body.size());
    return out;
}

} // namespace

bool printDocument(const QTextDocument& document, QPrinter& printer, const QMargins& marginsTwips) {
    const PageLayout pages = layOut(document, printer, marginsTwips);
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const int count = pages.document->pageCount();
    const qreal height = pages.body.height();
    for (int page = 0; page < count; ++page) {
        if (page > 0 && !printer.newPage())
            break;
        painter.save();
        painter.translate(pages.body.left(), pages.body.top() - page * height);
        const QRectF clip(0, page * height, pages.body.width(), height);
        painter.setClipRect(clip);
        QAbstractTextDocumentLayout::PaintContext context;
        // The layout draws every line that touches its clip: a pixel less at either end keeps the lines
        // that start the next page, or end the previous one, off this page.
        context.clip = clip.adjusted(0, 1, 0, -1);
        context.palette.setColor(QPalette::Text, Qt::black);
        pages.document->documentLayout()->draw(&painter, context);
        painter.restore();
    }
    return painter.end();
}

QList<int> paginate(const QTextDocument& document, QPrinter& printer, const QMargins& marginsTwips) {
    const PageLayout pages = layOut(document, printer, marginsTwips);
    const qreal height = pages.body.height();
    QAbstractTextDocumentLayout* layout = pages.document->documentLayout();
    QList<int> firsts;
    int lastPage = -1;
    for (QTextBlock block = pages.document->begin(); block.isValid(); block = block.next()) {
        const QRectF box = layout->blockBoundingRect(block);
        const QTextLayout* lines = block.layout();
        for (int i = 0; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            // Half a pixel of slack: a line starting exactly on a page's top belongs to that page.
            const int page = int(std::floor((box.top() + line.y() + 0.5) / height));
            if (page > lastPage) {
                firsts << block.position() + line.textStart();
                lastPage = page;
            }
        }
    }
    return firsts;
}

} // namespace qo::platform::richtext

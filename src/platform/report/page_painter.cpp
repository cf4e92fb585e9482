/*
 * Draws page models through QPainter, on any paint device or into a PDF file. The paint() function
 * derives a scale from the device's resolution and hands each item of the page to paintItem(), in
 * model order, so later items lie on top. The PDF export runs the same function page by page on a
 * PDF writer.
 */
#include "platform/report/page_model.h"

#include "platform/core/error.h"

#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

namespace qo::platform::report {

namespace {

constexpr double TwipsPerInch = 1440.0;

QRectF toDevice(const QRect& twips, double sx, double sy) {
    return QRectF(twips.x() * sx, twips.y() * sy, twips.width() * sx, twips.height() * sy);
}

QPen penFor(const PageItem& item, double sx) {
    QPen pen(item.color);
    // Thin lines are held at one device unit, so that they do not fade out at low resolutions.
    pen.setWidthF(std::max(1.0, item.penWidth * sx));
    return pen;
}

void paintItem(const PageItem& item, QPainter& painter, double sx, double sy) {
    switch (item.kind) {
    case PageItem::Kind::Text: {
        // The font is not multiplied by the scale: Qt already turns its point size into device
        // units by the same resolution.
        painter.setFont(item.font);
        painter.setPen(item.color);
        const int flags = int(item.alignment) | (item.wordWrap ? int(Qt::TextWordWrap) : 0);
        painter.drawText(toDevice(item.rect, sx, sy), flags, item.text);
        break;
    }
    case PageItem::Kind::Line:
        painter.setPen(penFor(item, sx));
        painter.drawLine(QPointF(item.line.x1() * sx, item.line.y1() * sy),
                         QPointF(item.line.x2() * sx, item.line.y2() * sy));
        break;
    case PageItem::Kind::Rectangle:
        if (item.penWidth > 0)
            painter.setPen(penFor(item, sx));
        else
            painter.setPen(Qt::NoPen);
        painter.setBrush(item.fill.isValid() ? QBrush(item.fill) : QBrush(Qt::NoBrush));
        painter.drawRect(toDevice(item.rect, sx, sy));
        // Resets the brush so that the fill does not carry over to the items drawn next.
        painter.setBrush(Qt::NoBrush);
        break;
    case PageItem::Kind::Picture:
        if (!item.picture.isNull())
            painter.drawImage(toDevice(item.rect, sx, sy), item.picture);
        break;
    }
}

} // namespace

void paint(const PageModel& model, QPainter& painter, int page) {
    if (page < 0 || page >= model.pages.size() || !painter.device())
        return;
    // Device units per twip. At 600 dpi this is 600 / 1440, so 1440 twips come to 600 units. The
    // axes are kept apart because a device may have different resolutions across and down.
    const double sx = painter.device()->logicalDpiX() / TwipsPerInch;
    const double sy = painter.device()->logicalDpiY() / TwipsPerInch;
    // The caller's pen, font, brush and hints are restored afterwards, which lets one painter
    // serve page after page.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (const PageItem& item : model.pages.at(page).items)
        paintItem(item, painter, sx, sy);
    painter.restore();
}

void renderToPdf(const PageModel& model, const QString& path) {
    // The pages go to a temporary file that replaces the old one only once complete.
    QSaveFile file(path);
    // Builds the error for the caller to throw, and marks the file as cancelled so that the old
    // one stays in place.
    auto failed = [&] {
        file.cancelWriting();
        return Error(err::PathFileAccess, QStringLiteral("Cannot write the file ") + path,
                     QStringLiteral("Report"));
    };
    if (!file.open(QIODevice::WriteOnly))
        throw failed();
    {
        // The block ends the painter and the writer before commit(), so that nothing writes to the
        // file once it is moved into place.
        QPdfWriter writer(&file);
        writer.setTitle(model.title);
        writer.setCreator(QStringLiteral("Quorendo"));
        // Items are placed from the paper's corner: the writer paints the whole sheet.
        writer.setPageLayout(QPageLayout(model.layout.pageSize(), model.layout.orientation(), QMarginsF()));
        QPainter painter;
        // The layout has to be set before this call, which starts the first page with the size
        // then in force.
        if (!painter.begin(&writer))
            throw failed();
        for (int i = 0; i < model.pages.size(); ++i) {
            // begin() has already opened the first page; asking for a new one there would leave a
            // blank sheet in front.
            if (i > 0)
                writer.newPage();
            paint(model, painter, i);
        }
        // Ending the painter completes the PDF, so a failure here means an unusable file and must
        // prevent the commit.
        if (!painter.end())
            throw failed();
    }
    if (!file.commit())
        throw failed();
}

} // namespace qo::platform::report

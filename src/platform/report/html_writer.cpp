/*
 * Turns a page model into one self-contained HTML document and can save it to a file. Each page
 * becomes a block of the paper's size, and a function for each kind of item writes one absolutely
 * placed element into it. Positions and sizes arrive in twips and leave in points. Items keep the
 * order of the model, so a later one covers an earlier one where they overlap.
 */
#include "platform/report/html_writer.h"

#include "platform/core/error.h"

#include <QBuffer>
#include <QSaveFile>

namespace qo::platform::report {

namespace {

// A point has 20 twips, so 1440 twips, one inch, give "72.00pt". Two decimals are enough to keep a
// single twip, 0.05pt, apart from the next.
QString htmlPt(int twips) {
    return QString::number(twips / 20.0, 'f', 2) + QStringLiteral("pt");
}

QString htmlBox(const QRect& r) {
    return QStringLiteral("left:%1;top:%2;width:%3;height:%4;")
        .arg(htmlPt(r.x()), htmlPt(r.y()), htmlPt(r.width()), htmlPt(r.height()));
}

// The size comes from pointSizeF(), so the font must be set in points; Qt gives -1 there for a
// font sized in pixels.
QString fontStyle(const QFont& font) {
    QString family = font.family();
    // These characters would end the quoted name, the declaration or the style attribute that the
    // family is written into.
    family.remove(u'"').remove(u'\'').remove(u';').remove(u'<').remove(u'>');
    QString style = QStringLiteral("font-family:'%1';font-size:%2pt;").arg(family).arg(font.pointSizeF());
    if (font.bold())
        style += QStringLiteral("font-weight:bold;");
    if (font.italic())
        style += QStringLiteral("font-style:italic;");
    if (font.underline())
        style += QStringLiteral("text-decoration:underline;");
    return style;
}

QString textItem(const PageItem& item) {
    QString style =
        htmlBox(item.rect) + fontStyle(item.font) + QStringLiteral("color:") + item.color.name() + u';';
    // Horizontal placement is needed twice: justify-content moves the span as a whole within the
    // box, and text-align lines up the separate lines inside the span. Anything neither right nor
    // centred falls back to the left, and likewise to the top.
    const Qt::Alignment h = item.alignment & Qt::AlignHorizontal_Mask;
    const char* justify = h & Qt::AlignRight ? "flex-end" : h & Qt::AlignHCenter ? "center" : "flex-start";
    const char* textAlign = h & Qt::AlignRight ? "right" : h & Qt::AlignHCenter ? "center" : "left";
    const Qt::Alignment v = item.alignment & Qt::AlignVertical_Mask;
    const char* align = v & Qt::AlignBottom ? "flex-end" : v & Qt::AlignVCenter ? "center" : "flex-start";
    style += QStringLiteral("display:flex;justify-content:%1;align-items:%2;text-align:%3;")
                 .arg(QLatin1String(justify), QLatin1String(align), QLatin1String(textAlign));
    // Both modes keep runs of spaces; pre-wrap also breaks lines at the box's width.
    style += item.wordWrap ? QStringLiteral("white-space:pre-wrap;") : QStringLiteral("white-space:pre;");
    QString text = item.text.toHtmlEscaped();
    // Line breaks are replaced after escaping, or the tags would be shown as text. The pair goes
    // first, so that it gives one break and leaves no stray carriage return.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    text.replace(u'\n', QStringLiteral("<br>"));
    // Style and text go in through one arg() call, so a "%1" inside the item's text is not taken
    // for a placeholder.
    return QStringLiteral("<div style=\"%1\"><span>%2</span></div>\n").arg(style, text);
}

QString lineItem(const PageItem& item) {
    const QLine& l = item.line;
    // The ends are sorted so that a line drawn right to left or upwards still gives a positive
    // size. QRect counts both corner points: a line from x 0 to 1440 is 1441 wide, and a level
    // line has height 1.
    const QRect r(QPoint(std::min(l.x1(), l.x2()), std::min(l.y1(), l.y2())),
                  QPoint(std::max(l.x1(), l.x2()), std::max(l.y1(), l.y2())));
    // Lines of the page model run across or down the page.
    const bool across = r.height() <= r.width();
    // The box is flattened to no thickness and the line is drawn as its top or left border. A pen
    // width of 0 still gives a border of one twip.
    const QRect shape = across ? QRect(r.x(), r.y(), r.width(), 0) : QRect(r.x(), r.y(), 0, r.height());
    return QStringLiteral("<div style=\"%1border-%2:%3 solid %4;\"></div>\n")
        .arg(htmlBox(shape), across ? QStringLiteral("top") : QStringLiteral("left"),
             htmlPt(std::max(1, item.penWidth)), item.color.name());
}

QString rectangleItem(const PageItem& item) {
    // With border-box the border lies inside the given size; otherwise it would be added to the
    // width and height.
    QString style = htmlBox(item.rect) + QStringLiteral("box-sizing:border-box;");
    if (item.penWidth > 0)
        style += QStringLiteral("border:%1 solid %2;").arg(htmlPt(item.penWidth), item.color.name());
    if (item.fill.isValid())
        style += QStringLiteral("background:%1;").arg(item.fill.name());
    return QStringLiteral("<div style=\"%1\"></div>\n").arg(style);
}

QString pictureItem(const PageItem& item) {
    if (item.picture.isNull())
        return {};
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    item.picture.save(&buffer, "PNG");
    // The picture is stretched to the item's rectangle. Carrying it as base64 text makes it a
    // third larger but leaves the document without side files.
    return QStringLiteral("<img style=\"%1\" src=\"data:image/png;base64,%2\" alt=\"\">\n")
        .arg(htmlBox(item.rect), QString::fromLatin1(png.toBase64()));
}

} // namespace

QByteArray pagesToHtml(const PageModel& model) {
    const QRectF paper = model.layout.fullRect(QPageLayout::Point);
    // Back to twips for htmlPt(): a paper of 595 by 842 points gives 11900 by 16840, written as
    // 595.00pt and 842.00pt.
    const int width = int(paper.width() * 20.0);
    const int height = int(paper.height() * 20.0);
    QString html;
    html += QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset=\"utf-8\">\n<title>%1</title>\n")
                .arg(model.title.toHtmlEscaped());
    // The relative position of .page makes its corner the origin of the items, and its hidden
    // overflow cuts off what reaches past the paper.
    html +=
        QStringLiteral("<style>\nbody{background:#808080;margin:0;padding:12pt 0;}\n"
                       ".page{position:relative;overflow:hidden;background:#fff;margin:0 auto 12pt auto;}\n"
                       ".page div,.page img{position:absolute;overflow:hidden;margin:0;padding:0;}\n"
                       "</style>\n</head>\n<body>\n");
    for (const Page& page : model.pages) {
        html += QStringLiteral("<div class=\"page\" style=\"width:%1;height:%2;\">\n")
                    .arg(htmlPt(width), htmlPt(height));
        for (const PageItem& item : page.items) {
            switch (item.kind) {
            case PageItem::Kind::Text:
                html += textItem(item);
                break;
            case PageItem::Kind::Line:
                html += lineItem(item);
                break;
            case PageItem::Kind::Rectangle:
                html += rectangleItem(item);
                break;
            case PageItem::Kind::Picture:
                html += pictureItem(item);
                break;
            }
        }
        html += QStringLiteral("</div>\n");
    }
    html += QStringLiteral("</body>\n</html>\n");
    return html.toUtf8();
}

void renderToHtml(const PageModel& model, const QString& path) {
    const QByteArray bytes = pagesToHtml(model);
    QSaveFile file(path);
    // A short write counts as a failure. Until commit() succeeds the old file is untouched, and
    // raising before that discards the new one.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw Error(err::PathFileAccess, QStringLiteral("Cannot write the file ") + path,
                    QStringLiteral("Report"));
}

} // namespace qo::platform::report

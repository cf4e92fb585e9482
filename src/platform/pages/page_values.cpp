/*
 * Fills in page items by kind, leaving what the arguments do not cover, such as wordWrap and
 * color, at the defaults for callers to change, and turns a print set-up in twips into a page
 * layout in points.
 */
#include "platform/pages/page_values.h"

namespace qo::platform::report {

PageItem PageItem::makeText(const QRect& rect, const QString& text, const QFont& font,
                            Qt::Alignment alignment) {
    PageItem item;
    item.kind = Kind::Text;
    item.rect = rect;
    item.text = text;
    item.font = font;
    item.alignment = alignment;
    return item;
}

PageItem PageItem::makeLine(const QPoint& from, const QPoint& to, int penWidth) {
    PageItem item;
    item.kind = Kind::Line;
    item.line = QLine(from, to);
    // The line keeps its direction, while the rect is normalized so that a line running up or to
    // the left has no negative size.
    item.rect = QRect(from, to).normalized();
    item.penWidth = penWidth;
    return item;
}

PageItem PageItem::makeRectangle(const QRect& rect, const QColor& fill, int penWidth) {
    PageItem item;
    item.kind = Kind::Rectangle;
    item.rect = rect;
    item.fill = fill;
    item.penWidth = penWidth;
    return item;
}

PageItem PageItem::makePicture(const QRect& rect, const QImage& picture) {
    PageItem item;
    item.kind = Kind::Picture;
    item.rect = rect;
    item.picture = picture;
    return item;
}

QString defaultPageFooter(const QString& userName) {
    return QStringLiteral("Pagina : \\p din \\P   / User Name:") + userName;
}

QPageLayout PrintSettings::pageLayout() const {
    // Twips to points: 20 twips a point.
    const QMarginsF margins(marginLeft / 20.0, marginTop / 20.0, marginRight / 20.0, marginBottom / 20.0);
    // Dividing by 20.0 keeps the fraction: the default 567 twips become 28.35 points, about one
    // centimetre.
    return QPageLayout(QPageSize(paper), orientation, margins, QPageLayout::Point);
}

} // namespace qo::platform::report

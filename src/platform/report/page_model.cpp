#include "platform/report/page_model.h"

#include <algorithm>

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

QStringList pageTexts(const PageModel& model, int page) {
    if (page < 0 || page >= model.pages.size())
        return {};
    QList<const PageItem*> texts;
    for (const PageItem& item : model.pages.at(page).items) {
        if (item.kind == PageItem::Kind::Text)
            texts << &item;
    }
    std::stable_sort(texts.begin(), texts.end(), [](const PageItem* a, const PageItem* b) {
        if (a->rect.top() != b->rect.top())
            return a->rect.top() < b->rect.top();
        return a->rect.left() < b->rect.left();
    });
    QStringList out;
    for (const PageItem* item : texts)
        out << item->text;
    return out;
}

} // namespace qo::platform::report

/*
 * Collects the texts of a page in reading order, by sorting pointers to its text items on their
 * top-left corners.
 */
#include "platform/report/page_model.h"

#include <algorithm>

namespace qo::platform::report {

QStringList pageTexts(const PageModel& model, int page) {
    if (page < 0 || page >= model.pages.size())
        return {};
    QList<const PageItem*> texts;
    for (const PageItem& item : model.pages.at(page).items) {
        if (item.kind == PageItem::Kind::Text)
            texts << &item;
    }
    std::stable_sort(texts.begin(), texts.end(), [](const PageItem* a, const PageItem* b) {
        // Tops are compared exactly: one twip higher comes first, even further right. Items with
        // equal corners keep their model order.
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

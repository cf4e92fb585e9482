#pragma once

#include "platform/report/page_model.h"

#include <QFile>
#include <QRegularExpression>

namespace qo::test {

// The number of pages of a PDF file: its page objects, the page tree ("/Type /Pages") left out.
inline int pdfPageCount(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QString text = QString::fromLatin1(file.readAll());
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![s\\w])"));
    int count = 0;
    for (auto it = page.globalMatch(text); it.hasNext(); it.next())
        ++count;
    return count;
}

// A model of `count` pages, each with its number as its only text.
inline platform::report::PageModel numberedPages(int count) {
    platform::report::PageModel model;
    model.layout = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
    for (int i = 1; i <= count; ++i) {
        platform::report::Page page;
        page.items << platform::report::PageItem::makeText(QRect(1440, 1440, 2880, 300), QString::number(i),
                                                           QFont(QStringLiteral("Times New Roman"), 10));
        page.items << platform::report::PageItem::makeLine(QPoint(1440, 1800), QPoint(4320, 1800));
        page.items << platform::report::PageItem::makeRectangle(QRect(1440, 2000, 1440, 720), Qt::lightGray);
        QImage picture(16, 16, QImage::Format_RGB32);
        picture.fill(Qt::red);
        page.items << platform::report::PageItem::makePicture(QRect(3000, 2000, 720, 720), picture);
        model.pages << page;
    }
    return model;
}

} // namespace qo::test

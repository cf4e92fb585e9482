#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLine>
#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QRect>
#include <QString>

// The values a printout is made of: the laid-out pages and the page set-up. The report library draws and
// previews them; the dialog service only passes them on, so both read them from here.
namespace qo::platform::report {

// One thing drawn on a page. Geometry is in twips from the top-left corner of the paper (not of the
// margins), so a page reads the same on the preview, a printer or a PDF file.
struct PageItem {
    enum class Kind { Text, Line, Rectangle, Picture };

    Kind kind = Kind::Text;
    QRect rect; // text box, rectangle or picture frame
    QLine line; // a line's two ends
    QString text;
    QFont font;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool wordWrap = false;
    QColor color = Qt::black; // text, line and border colour
    QColor fill;              // rectangle background; invalid = none
    int penWidth = 15;        // twips; 0 draws a rectangle without border
    QImage picture;

    static PageItem makeText(const QRect& rect, const QString& text, const QFont& font,
                             Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter);
    static PageItem makeLine(const QPoint& from, const QPoint& to, int penWidth = 15);
    static PageItem makeRectangle(const QRect& rect, const QColor& fill = {}, int penWidth = 15);
    static PageItem makePicture(const QRect& rect, const QImage& picture);
};

struct Page {
    QList<PageItem> items;
};

// A laid-out document: the paper (size, orientation, margins) and its pages in order.
struct PageModel {
    QPageLayout layout;
    QList<Page> pages;
    QString title;
};

// How the preview pane opens: 1 all pages, 2 two pages, 3 whole page, 4 page width.
enum class ViewMode { AllPages = 1, TwoPages = 2, WholePage = 3, PageWidth = 4 };

// The page footer every grid printout carries unless told otherwise; \p is the page number, \P the count.
QString defaultPageFooter(const QString& userName);

// Page set-up, header, footer and title of a printout. Margins are in twips.
struct PrintSettings {
    QPageSize::PageSizeId paper = QPageSize::A4;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    int marginLeft = 567;
    int marginRight = 567;
    int marginTop = 567;
    int marginBottom = 567;

    QString pageHeader; // \p and \P are replaced on each page
    bool pageHeaderBold = true;
    QFont pageHeaderFont = QFont(QStringLiteral("Times New Roman"), 10);

    QString pageFooter = defaultPageFooter(QString());
    QFont pageFooterFont = QFont(QStringLiteral("Times New Roman"), 7);

    QString previewTitle;
    ViewMode initialView = ViewMode::PageWidth;

    // The paper with these settings' size, orientation and margins.
    QPageLayout pageLayout() const;
};

} // namespace qo::platform::report

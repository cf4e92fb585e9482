#pragma once

#include <QFont>
#include <QPageLayout>
#include <QPageSize>
#include <QString>

namespace qo::platform::report {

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

// A header or footer text for one page: \p becomes the page number (1-based), \P the number of pages.
QString expandPageFields(const QString& text, int pageNumber, int pageCount);

} // namespace qo::platform::report

#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <QLine>
#include <QList>
#include <QPageLayout>
#include <QRect>
#include <QString>
#include <QStringList>

class QPainter;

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

// Draws one page (0-based) on a painter whose device starts at the paper's top-left corner; the scale
// follows the device's resolution. A page out of range draws nothing.
void paint(const PageModel& model, QPainter& painter, int page);

// Writes the model as a PDF file, one PDF page per page; throws qo::Error when the file cannot be written.
void renderToPdf(const PageModel& model, const QString& path);

// The texts of one page in reading order (top to bottom, then left to right); tests read pages this way.
QStringList pageTexts(const PageModel& model, int page);

} // namespace qo::platform::report

/*
 * Turns a table of texts into pages of bordered cells, measured in twips. layoutTable() derives
 * the rows per page from the fonts, the margins and the header and footer texts, while
 * columnBands() splits the columns by width. It then walks chunks of rows and, within a chunk, the
 * bands, making one page for each pair. A last pass over the finished pages fills in the page
 * fields and adds the footers.
 */
#include "platform/report/table_layout.h"

#include <cmath>

namespace qo::platform::report {

namespace {

constexpr int CellPadding = 45; // twips between a cell's border and its text
constexpr int HeaderGap = 120;  // twips below the page header
constexpr int FooterGap = 120;  // twips above the page footer
constexpr int GridPen = 10;     // twips, the cell borders

// The height of one line of text in the font, in twips, independent of the device and of substitutions.
int lineHeight(const QFont& font) {
    // A font sized in pixels reports a point size of -1, so its pixels are converted at 96 to the
    // inch. An 8 pt font gives 8 * 20 * 1.3 = 208 twips.
    const double points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 0.75;
    return int(std::ceil(points * 20.0 * 1.3));
}

int rowHeight(const QFont& font) {
    // 30 twips go above and below the line: the 208 twips of an 8 pt font make a row of 268.
    return lineHeight(font) + 2 * 30;
}

// Columns grouped into bands that each fit the printable width; a column wider than the page is a band
// of its own.
QList<QList<int>> columnBands(const QList<TableColumn>& columns, int width) {
    QList<QList<int>> bands;
    QList<int> band;
    int used = 0;
    for (int c = 0; c < columns.size(); ++c) {
        const int w = std::max(0, columns.at(c).width);
        // The band closes before the column that would overflow it: widths 4000, 4000 and 3000 on
        // 9000 twips give the bands {0, 1} and {2}. Testing for an empty band first keeps a too
        // wide column from leaving an empty band before it.
        if (!band.isEmpty() && used + w > width) {
            bands << band;
            band.clear();
            used = 0;
        }
        band << c;
        used += w;
    }
    // A table without columns still yields one empty band, so that the page loop makes a page for
    // it.
    if (!band.isEmpty() || bands.isEmpty())
        bands << band;
    return bands;
}

struct Frame {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    int width() const { return right - left; }
};

void addCell(Page& page, const QRect& cell, const QString& text, const QFont& font, Qt::Alignment alignment) {
    page.items << PageItem::makeRectangle(cell, {}, GridPen);
    const QRect inner = cell.adjusted(CellPadding, 0, -CellPadding, 0);
    // Only the horizontal part of the alignment counts; the text is centred vertically whatever
    // the column asks for.
    Qt::Alignment horizontal = alignment & Qt::AlignHorizontal_Mask;
    if (!horizontal)
        horizontal = Qt::AlignLeft;
    page.items << PageItem::makeText(inner, text, font, horizontal | Qt::AlignVCenter);
}

} // namespace

PageModel layoutTable(const TableData& table, const PrintSettings& settings) {
    PageModel model;
    model.layout = settings.pageLayout();
    model.title = settings.previewTitle;

    const QRectF paper = model.layout.fullRect(QPageLayout::Point);
    const int paperWidth = int(std::lround(paper.width() * 20.0));
    const int paperHeight = int(std::lround(paper.height() * 20.0));
    Frame frame{settings.marginLeft, settings.marginTop, paperWidth - settings.marginRight,
                paperHeight - settings.marginBottom};
    // Margins that use up the paper's width would leave no room for columns, so the frame falls
    // back to one inch.
    if (frame.width() <= 0)
        frame.right = frame.left + 1440;

    QFont headerFont = settings.pageHeaderFont;
    headerFont.setBold(settings.pageHeaderBold);
    QFont captionFont = table.font;
    captionFont.setBold(true);

    const int headerHeight = settings.pageHeader.isEmpty() ? 0 : lineHeight(headerFont) + HeaderGap;
    const int footerHeight =
        settings.pageFooter.isEmpty() ? 0 : lineHeight(settings.pageFooterFont) + FooterGap;
    const int captionHeight = rowHeight(captionFont);
    const int bodyHeight = rowHeight(table.font);
    const int rowsTop = frame.top + headerHeight + captionHeight;
    // Room for one row is kept even when margins, header and footer leave none, so the height
    // divided below is never negative.
    const int rowsBottom = std::max(rowsTop + bodyHeight, frame.bottom - footerHeight);
    const int rowsPerPage = std::max(1, (rowsBottom - rowsTop) / bodyHeight);

    const QList<QList<int>> bands = columnBands(table.columns, frame.width());
    const qsizetype rowCount = table.rows.size();
    // Rounds up: 100 rows at 48 a page give 147 / 48 = 3 chunks. No rows give 0, raised to 1 so
    // that the captions still appear.
    const qsizetype chunks = std::max<qsizetype>(1, (rowCount + rowsPerPage - 1) / rowsPerPage);

    // Rows go down the pages; a table wider than the paper continues on the next page, band by band.
    for (qsizetype chunk = 0; chunk < chunks; ++chunk) {
        const qsizetype first = chunk * rowsPerPage;
        const qsizetype last = std::min<qsizetype>(rowCount, first + rowsPerPage);
        for (const QList<int>& band : bands) {
            Page page;
            // This has to stay the first item added to the page, because the last loop finds it as
            // items[0] to replace its raw text.
            if (!settings.pageHeader.isEmpty())
                page.items << PageItem::makeText(
                    QRect(frame.left, frame.top, frame.width(), lineHeight(headerFont)), settings.pageHeader,
                    headerFont, Qt::AlignLeft | Qt::AlignVCenter);
            int x = frame.left;
            for (int c : band) {
                const TableColumn& column = table.columns.at(c);
                // A column wider than the frame is alone in its band and is narrowed to the frame
                // here.
                const int w = std::min(std::max(0, column.width), frame.width());
                addCell(page, QRect(x, frame.top + headerHeight, w, captionHeight), column.caption,
                        captionFont, Qt::AlignLeft);
                int y = rowsTop;
                for (qsizetype r = first; r < last; ++r) {
                    const QStringList& row = table.rows.at(r);
                    // A row with fewer texts than columns gets empty cells, borders included.
                    addCell(page, QRect(x, y, w, bodyHeight), c < row.size() ? row.at(c) : QString(),
                            table.font, column.alignment);
                    y += bodyHeight;
                }
                x += w;
            }
            model.pages << page;
        }
    }

    // Header and footer texts know the page count only now.
    const int pageCount = int(model.pages.size());
    for (int i = 0; i < pageCount; ++i) {
        Page& page = model.pages[i];
        if (!settings.pageHeader.isEmpty()) // the first item of every page
            page.items[0].text = expandPageFields(settings.pageHeader, i + 1, pageCount);
        if (!settings.pageFooter.isEmpty()) {
            const int h = lineHeight(settings.pageFooterFont);
            page.items << PageItem::makeText(QRect(frame.left, frame.bottom - h, frame.width(), h),
                                             expandPageFields(settings.pageFooter, i + 1, pageCount),
                                             settings.pageFooterFont, Qt::AlignLeft | Qt::AlignVCenter);
        }
    }
    return model;
}

} // namespace qo::platform::report

/*
 * Paints one footer cell under each visible grid column, reading positions, widths, alignment and
 * text from the grid at every paint. The strip stores no layout, so it stays in line only because
 * the grid calls update() on it when sections are resized, moved or scrolled.
 */
#include "platform/grid/footer_strip.h"

#include "platform/grid/grid.h"
#include "platform/ui/colors.h"

#include <QHeaderView>
#include <QPainter>

namespace qo::platform::grid {

FooterStrip::FooterStrip(Grid* grid) : QWidget(grid), grid_(grid) {
    QFont f = font();
    f.setBold(true);
    setFont(f);
    setAutoFillBackground(true);
}

int FooterStrip::stripHeight() const {
    return fontMetrics().height() + 6;
}

void FooterStrip::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QHeaderView* header = grid_->horizontalHeader();
    // Section positions count from the left edge of the cells, while the strip also runs under the
    // record selectors. With selectors 16 pixels wide, a section at 40 is painted at 56.
    const int offset = grid_->verticalHeader()->isVisible() ? grid_->verticalHeader()->width() : 0;
    const QHeaderView* frozen = grid_->frozenPane() ? grid_->frozenPane()->horizontalHeader() : nullptr;
    const int frozenWidth = frozen ? grid_->frozenWidth() : 0;
    auto paintCell = [&](int col, int left) {
        const QRect cell(offset + left, 0, header->sectionSize(col), height());
        p.setPen(palette().color(QPalette::Mid));
        p.drawRect(cell.adjusted(0, 0, -1, -1));
        p.setPen(ui::oleToQColor(ui::ole::Blue));
        p.drawText(cell.adjusted(3, 0, -3, 0), int(grid_->gridColumn(col).alignment | Qt::AlignVCenter),
                   grid_->footerText(col));
    };
    // The scrolling columns, then the frozen ones over the place they scroll under.
    p.save();
    // A column scrolled partly under the frozen pane has a position left of that pane's edge; the
    // clip keeps it from showing through there. The restore() lifts the clip before the frozen
    // cells are painted.
    p.setClipRect(QRect(offset + frozenWidth, 0, width(), height()));
    for (int col = 0; col < grid_->gridColumnCount(); ++col)
        if (!header->isSectionHidden(col))
            paintCell(col, header->sectionViewportPosition(col));
    p.restore();
    for (int col = 0; frozen && col < grid_->split(); ++col)
        if (!frozen->isSectionHidden(col))
            paintCell(col, frozen->sectionViewportPosition(col));
}

} // namespace qo::platform::grid

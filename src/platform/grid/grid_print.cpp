// The grid's printout: every row in the current order, visible columns as shown, through the table
// layout.
#include "platform/grid/grid.h"

#include "platform/dialogs/dialog_service.h"
#include "platform/grid/cell_text.h"
#include "platform/grid/recordset_model.h"
#include "platform/report/page_model.h"
#include "platform/report/print_settings.h"
#include "platform/report/table_layout.h"
#include "platform/ui/fonts.h"

namespace qo::platform::grid {

// Turns the grid into printed pages and previews them. printPages() collects the visible columns
// in display order, then the text of each data row, and hands both to the table layout;
// showPrintPreview() calls it while the grid is switched to a plain look for the preview.
report::PageModel Grid::printPages(const report::PrintSettings& settings) const {
    report::TableData table;
    table.font = ui::makeFont(ui::fontnames::TimesNewRoman, font().pointSizeF());
    QList<int> shown;
    for (int col : columnOrder()) {
        const GridColumn& c = gridColumn(col);
        if (!c.visible)
            continue;
        // The same list drives the row loop, so each row's texts line up with the headings.
        shown << col;
        QString caption = model_->headerData(col, Qt::Horizontal).toString();
        caption.replace(u'\n', u' ');
        table.columns << report::TableColumn{
            caption, c.widthTwips, c.checkBox ? Qt::AlignHCenter : (c.alignment & Qt::AlignHorizontal_Mask)};
    }
    const QLocale locale;
    const int rows = model_->dataRowCount();
    table.rows.reserve(rows);
    for (int row = 0; row < rows; ++row) {
        QStringList texts;
        texts.reserve(shown.size());
        for (int col : shown) {
            const GridColumn& c = gridColumn(col);
            const QVariant v = model_->value(row, col);
            // A tick prints as X and an unticked box as an empty cell; other values use the
            // column's display format.
            texts << (c.checkBox ? (isTicked(v) ? QStringLiteral("X") : QString())
                                 : displayText(v, c, locale));
        }
        table.rows << texts;
    }
    report::PageModel pages = report::layoutTable(table, settings);
    pages.title = settings.previewTitle;
    return pages;
}

// Returns what the preview reports, or false when building or showing it throws a standard
// exception.
bool Grid::showPrintPreview(const report::PrintSettings& settings) {
    const bool alternating = alternatingRows();
    const QString family = fontName();
    bool shown = false;
    try {
        setAlternatingRows(false);
        setFontName(ui::fontnames::TimesNewRoman);
        shown = dialogs::preview(printPages(settings), settings);
    } catch (const std::exception&) {
        shown = false;
    }
    // Placed after the catch, so the user's row colours and font come back after a failed preview
    // too.
    setAlternatingRows(alternating);
    setFontName(family);
    return shown;
}

} // namespace qo::platform::grid

/*
 * Puts captions, column headers, widths and row layout on a window that is already loaded, finding
 * each control by its name. writeReferenceList and writeTariffLevel set the title and then go
 * through setGridColumns, where the work splits by the kind of grid: the program's own Grid takes
 * twips into its column records, any other table view takes pixels. Entry i of a column list
 * describes column i of the grid.
 */
#include "core/reference_writers.h"

#include "platform/core/error.h"
#include "platform/forms/form.h"
#include "platform/forms/target_controls.h"
#include "platform/grid/grid.h"
#include "platform/ui/twips.h"

#include <QHeaderView>
#include <QTableView>
#include <QTableWidget>

namespace qo::core::target {

using platform::forms::target::require;
using platform::forms::target::setCaption;
using platform::forms::target::setVisible;

namespace {

constexpr qint32 ObjectRequired = 424;

QTableView* requireGrid(Form* form, const QString& grid) {
    auto* view = qobject_cast<QTableView*>(require(form, grid));
    // A control that has the name but is no table view ends in 424 too.
    if (!view)
        throw Error(ObjectRequired, QStringLiteral("Object required"),
                    form->objectName() + QLatin1Char('.') + grid);
    return view;
}
} // namespace

void setGridColumns(Form* form, const QString& grid, const QList<GridColumn>& columns) {
    QTableView* view = requireGrid(form, grid);
    // The pixel width becomes twips first, since the column lists are in twips. In a grid of 9000
    // twips, RestOfGrid gives 9000 - 1500 - 600 = 6900.
    const QList<int> widths = resolvedWidths(columns, platform::ui::pixelsToTwips(view->width()));
    if (auto* bound = qobject_cast<platform::grid::Grid*>(view)) {
        for (int i = 0; i < columns.size(); ++i)
            bound->changeColumn(i, [&](platform::grid::GridColumn& c) {
                c.caption = columns[i].caption;
                c.widthTwips = widths[i];
            });
        return;
    }
    // A stand-in's plain table.
    auto* table = qobject_cast<QTableWidget*>(view);
    // The table only grows: 5 entries widen 3 columns to 5, while a table of 7 keeps its last two
    // untouched.
    if (table && table->columnCount() < columns.size())
        table->setColumnCount(int(columns.size()));
    for (int i = 0; i < columns.size(); ++i) {
        if (table)
            table->setHorizontalHeaderItem(i, new QTableWidgetItem(columns[i].caption));
        view->setColumnWidth(i, platform::ui::twipsToPixels(widths[i]));
    }
}

void setGridWrapAndRowHeight(Form* form, const QString& grid, int wrapColumn, int rowHeightTwips) {
    QTableView* view = requireGrid(form, grid);
    if (auto* bound = qobject_cast<platform::grid::Grid*>(view)) {
        bound->changeColumn(wrapColumn, [](platform::grid::GridColumn& c) { c.wordWrap = true; });
        bound->setRowHeightTwips(rowHeightTwips);
        return;
    }
    // Here wrapping applies to the whole view, so wrapColumn plays no part.
    view->setWordWrap(true);
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(platform::ui::twipsToPixels(rowHeightTwips));
}

void writeReferenceList(Form* form, const ReferenceList& list) {
    form->setWindowTitle(list.caption);
    setGridColumns(form, QStringLiteral("ListaDate"), list.columns);
}

void writeTariffLevel(Form* form, const TariffLevel& level, int rowHeightTwips) {
    form->setWindowTitle(level.caption);
    setGridColumns(form, QStringLiteral("Grid_HS"), level.columns);
    // The height is the caller's argument; level.rowHeightTwips is not read here.
    setGridWrapAndRowHeight(form, QStringLiteral("Grid_HS"), level.wrapColumn, rowHeightTwips);
    if (level.link == TariffLevel::Link::Caption)
        setCaption(form, QStringLiteral("CmdLink"), level.linkCaption);
    else if (level.link == TariffLevel::Link::Hidden)
        setVisible(form, QStringLiteral("CmdLink"), false);
}

} // namespace qo::core::target

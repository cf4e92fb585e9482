#pragma once

#include <QList>
#include <QString>

namespace qo::core {

// A grid column the menu writes: caption and width in twips. RestOfGrid = the grid's width less 1500
// (the first column) and less 600 more.
struct GridColumn {
    QString caption;
    int widthTwips = 0;
    static constexpr int RestOfGrid = -1;
};

// A reference list of "Tabele Referinta": the query the list window runs and what the menu writes on it.
struct ReferenceList {
    QString control;
    QString sql;
    QString caption;
    QList<GridColumn> columns;
};

// A level of the customs tariff: the requests the tariff browser reads and what the menu writes on it.
struct TariffLevel {
    QString control;
    QString sql;
    bool hasNotes = false;
    int columnCount = 0;
    int level = 0;
    QString caption;
    QList<GridColumn> columns;
    int wrapColumn = 1; // 0-based: the description column that wraps its text
    int rowHeightTwips = 400;
    enum class Link { NotWritten, Caption, Hidden } link = Link::NotWritten;
    QString linkCaption = {};
    // The level's list under one parent code (bound as "?"): what a drill-down from the level above
    // shows. Empty for the top level.
    QString drillDownSql = {};
    // The caption the browser itself gives its link button when it loads at this level; "" where the
    // level has no way further down.
    QString browserLinkCaption = {};
};

const QList<ReferenceList>& referenceLists();
const TariffLevel* tariffLevel(const QString& control);
// The tariff level by its number (1, 2, 4, 6, 8), and the one a drill-down from it opens; null for none.
const TariffLevel* tariffLevelAt(int level);
const TariffLevel* tariffLevelBelow(int level);
const ReferenceList* referenceList(const QString& control);

// Column widths in twips for a grid of the given width, "rest" resolved.
QList<int> resolvedWidths(const QList<GridColumn>& columns, int gridWidthTwips);

} // namespace qo::core

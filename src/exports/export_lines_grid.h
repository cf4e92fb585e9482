#pragma once

#include "documents/lines_grid_behaviour.h"
#include "reference/grid_code_lookup.h"

#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <optional>

namespace qo::platform::grid {
class Grid;
}

namespace qo::exports {

// What the export lines grid reads of, and asks of, the invoice editor around it. Its main rows are the
// invoice's header, whose pending values the packages button also stores before the packages window
// opens; after a line changes it puts the footers under the lines from the invoice's totals.
class ExportLinesContext : public documents::LinesGridHost {
public:
    virtual QString deliveryDateText() const = 0; // TXT_Data_Livrarii
    virtual QString calculationMode() const = 0;  // the code CMB_ModCalcul shows
    virtual int documentMode() const = 0;         // 0 view, 1 modify, 2 add
    // The editor's save command ("Retine Modificari") with its own checks and messages; false when the
    // header was not stored.
    virtual bool saveHeader() = 0;
};

// The behaviour of an export invoice's lines grid (GridFactCon, laid out by Format_Lines_Grid and bound
// to the invoice's lines): the line rules as cells and rows are stored, the article, origin and
// customs-code look-ups against the delivery year's tariff with their pick lists, the long-text dialog
// of the two descriptions and the packages window of a line, over the behaviour every lines grid
// shares (its status line follows the current cell).
class ExportLinesGrid : public documents::LinesGridBehaviour {
public:
    ExportLinesGrid(platform::grid::Grid& grid, ExportLinesContext& context);

    // The line in the grid was begun as a new line, or its position was edited, and is not stored yet.
    bool Line_Pending() const { return linePending_; }

    // The year of the delivery date (0 until a valid date was read; a box without a date keeps the last
    // one) and the customs-code query of that year, rebuilt at grid entry, at every code check and at
    // every cell button.
    qint16 Delivery_Year() const { return deliveryYear_; }
    void Refresh_Tariff_Query();
    reference::BoundQuery tariffQuery(const std::optional<QString>& code) const;

    // The grid's handlers, also run by one another as the look-ups chain.
    void GotFocus();
    void BeforeColUpdate(int col, const QVariant& oldValue, bool& cancel);
    void AfterColUpdate(int col);
    void BeforeUpdate(bool& cancel);
    void ButtonClick(int col) override;

    // Blank unit, origin and unit values of the current line take their defaults ("BUC", "RO", 0).
    void Apply_Article_Defaults();

private:
    void columnStored(int col) override { AfterColUpdate(col); }
    void lineDropped() override { linePending_ = false; }
    void setCustomsFlag();
    void chainCustomsLookup();
    void lookUpRequest(int col, const QString& text, const QVariant& oldValue);
    void pickListRequest(int col, const QString& text);
    void openPackages();

    ExportLinesContext& context_;
    bool linePending_ = false;
    qint16 deliveryYear_ = 0;
    QString tariffQuery_;
};

} // namespace qo::exports

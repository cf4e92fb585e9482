#pragma once

// The rules that keep a row of a period line view consistent while it is edited: the recomputation
// after a stored cell, the article's defaults, the supplementary-unit rule and the check before a
// changed row is stored. They read and write the row's cells only; the grid stores the row.
#include "exports/line_rules.h"
#include "line_views/line_view_columns.h"

#include <QString>

namespace qo::platform::grid {
class Grid;
}

namespace qo::line_views {

// The cells of the row being edited, addressed by their grid column positions.
class ViewRow : public exports::LineCells {
public:
    // The position of the column of `field`; raises when the view has none.
    virtual int columnOf(const QString& field) const = 0;
};

// The current row of a grid bound to a period line view.
class GridViewRow : public ViewRow {
public:
    explicit GridViewRow(platform::grid::Grid& grid) : grid_(grid) {}
    QVariant value(int col) const override;
    void setValue(int col, const QVariant& value) override;
    QString caption(int col) const override;
    int columnOf(const QString& field) const override;

private:
    platform::grid::Grid& grid_;
};

// After a cell was stored. A new quantity recomputes the value in currency and the net mass from their
// unit values, and the value in lei; a new value in currency recomputes the value in lei; the
// supplementary-unit flag applies the supplementary-unit rule. Purchase lines take the value and the net
// mass as double products and the value in lei exactly from that product and the rate; export lines
// take everything exactly, the value in lei by the line's calculation mode ("1" goods, "12" goods and
// materials, "2" materials; any other mode leaves it). Each assignment is a step of its own: one whose
// factor is no number, or whose rate is empty, is skipped and the next one runs. Blank quantities, unit
// values and values count as 0. Other columns change nothing.
void Recompute_Stored_Cell(ViewRow& row, ViewKind kind, int col);

// With the supplementary-unit flag not set (blank counting as not set) the supplementary unit and
// quantity become Null; with it set, a blank supplementary quantity takes the quantity.
void Apply_Supplementary_Rule(ViewRow& row, ViewKind kind);

// After an article was taken, each only when blank: unit "BUC", origin the row's dispatch country
// (purchases) or "RO" (exports), unit net mass, unit price and supplementary-unit flag 0.
void Apply_Article_Defaults(ViewRow& row, ViewKind kind);

// A blank supplementary-unit flag becomes 0 (after a customs code was taken).
void Fill_Blank_Supplementary_Flag(ViewRow& row, ViewKind kind);

// Before a changed row is stored, in order: a validated (closed) document refuses it; the first blank
// of the columns up to the customs code refuses it with its caption; blank unit, origin, flag, unit
// values, net mass and values take their defaults; a zero quantity refuses it; the unit price and unit
// net mass become value and net mass per unit. An unexpected failure on the way refuses the row too,
// with "Eroare : " <number> CR LF <description>. A refusal sets `cancel`.
void Check_Row(ViewRow& row, ViewKind kind, bool& cancel);

} // namespace qo::line_views

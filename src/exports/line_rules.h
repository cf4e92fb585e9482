#pragma once

#include <QString>
#include <QVariant>

namespace qo::platform::grid {
class Grid;
}

namespace qo::exports {

// The cells of the export line being edited, addressed by their grid column numbers (line_column).
class LineCells {
public:
    virtual ~LineCells() = default;
    virtual QVariant value(int col) const = 0;
    // Writes one cell; raises what refuses the value.
    virtual void setValue(int col, const QVariant& value) = 0;
    // The column's caption as the grid shows it (a hidden column's is its field name).
    virtual QString caption(int col) const = 0;
};

// The current row of a lines grid laid out by Format_Lines_Grid.
class GridLineCells : public LineCells {
public:
    explicit GridLineCells(platform::grid::Grid& grid) : grid_(grid) {}
    QVariant value(int col) const override;
    void setValue(int col, const QVariant& value) override;
    QString caption(int col) const override;

private:
    platform::grid::Grid& grid_;
};

// The rules that keep an export line's quantities, values and net mass consistent. Every product,
// quotient and sum is exact (quotients to 28 significant digits) and written as computed: only the
// grid's formats and the columns' types round. Each assignment runs by itself: one that fails (a cell
// whose text is no number in the workstation's conventions, a division by zero, a refused write) is
// skipped and the next one runs.

// After a cell of the line was stored: the quantity recomputes the value, net mass and materials value
// from their unit values (then the supplementary-unit rule, a blank flag counting as set); the unit price
// recomputes the value; a typed value sets the unit price when the quantity is not 0; the flag runs the
// supplementary-unit rule (a blank flag counting as clear). Other columns change nothing.
void Recalculate_Line_Cell(LineCells& line, int col);

// Before the line is stored: the key, position and article must be filled; the supplementary-unit rule;
// defaults for what is blank ("BUC", "RO", zeros) and the line's calculation mode (`calculationMode`,
// the header's code, or "1" when blank); unit price and unit net mass from the line's totals; `Valoare_1`
// by the header's mode ("1" the value, "12" value plus materials, "2" the materials value unless 0, else
// the value; other modes leave it); then a quantity of 0 and the blank unit, quantity, price, value and
// customs code are refused with their messages. A refusal sets `cancel`; what earlier steps wrote stays.
void Complete_And_Check_Line(LineCells& line, const QString& calculationMode, bool& cancel);

// With the supplementary-unit flag clear, the unit and quantity in it become Null; with it set, a blank
// supplementary quantity takes the line's quantity. `blankFlagIsSet` tells how a blank flag counts.
void Apply_Supplementary_Unit_Rule(LineCells& line, bool blankFlagIsSet);

} // namespace qo::exports

/*
 * Recomputes, defaults and checks the cells of one line row through the ViewRow interface, so the
 * rules depend on column positions and not on the grid itself. Conversion helpers raise on a cell
 * that is no number, and the callers decide what that means. The recomputation and the defaults
 * wrap each assignment in goOn, so a failure costs that one assignment. Check_Row instead wraps
 * the whole pass in guarded, where a failure refuses the row. Positions come from viewColumns for
 * the kind, or by field name through columnOf.
 */
#include "line_views/line_view_rules.h"

#include "core/error_text.h"
#include "core/value_tests.h"
#include "documents/lines_grid_steps.h"
#include "exports/export_lines_format.h"
#include "line_views/line_view_kind.h"
#include "platform/core/error.h"
#include "platform/core/go_on.h"
#include "platform/dialogs/dialog_service.h"
#include "platform/grid/grid.h"
#include "platform/numbers/decimal.h"
#include "platform/numbers/number_text.h"

#include <QLocale>

namespace qo::line_views {

namespace lines = documents::lines;
namespace dialogs = platform::dialogs;
using qo::Decimal;

QVariant GridViewRow::value(int col) const {
    return grid_.cellValue(col);
}

void GridViewRow::setValue(int col, const QVariant& value) {
    // The raising setter matters: a refused assignment has to surface as an error for goOn to skip
    // the step or for Check_Row to refuse the row.
    grid_.setCellValueOrRaise(col, value);
}

QString GridViewRow::caption(int col) const {
    const platform::grid::GridColumn& column = grid_.gridColumn(col);
    return column.caption.isEmpty() ? column.dataField : column.caption;
}

int GridViewRow::columnOf(const QString& field) const {
    // A missing field is raised here so that a negative position never reaches a cell access.
    const int col = grid_.columnOfField(field);
    if (col < 0)
        throw Error::standard(err::UnknownField, QStringLiteral("GridContinut"));
    return col;
}

namespace {

// Marked noreturn so decimalOf can end in this call without returning a number.
[[noreturn]] void mismatch() {
    throw Error::standard(err::TypeMismatch, QStringLiteral("GridContinut"));
}

// A cell as an exact number: numbers as they are, text by the workstation's conventions. A blank cell
// is 0 where `blankIsZero`, else no number.
Decimal decimalOf(const QVariant& v, bool blankIsZero) {
    if (lines::blank(v)) {
        if (blankIsZero)
            return Decimal(0);
        mismatch();
    }
    // Text is handled before the general conversion because its decimal and grouping marks depend
    // on the locale.
    if (v.metaType().id() == QMetaType::QString) {
        if (const auto d = platform::numbers::parseLocaleNumber(v.toString(), QLocale()))
            return *d;
        mismatch();
    }
    if (const auto d = Decimal::fromVariant(v))
        return *d;
    mismatch();
}

// A cell as a double, blank as 0.
double doubleOf(const QVariant& v) {
    // A double is passed through untouched; going through Decimal first could alter its last
    // digits.
    if (v.metaType().id() == QMetaType::Double)
        return v.toDouble();
    return decimalOf(v, true).toDouble();
}

// A flag cell: blank counts as not set.
bool flagSet(const QVariant& v) {
    return !lines::blank(v) && lines::truth(v);
}

// The replacement value is worked out by the caller even when the cell is filled, so an argument
// that raises does so either way.
void fillBlank(ViewRow& row, int col, const QVariant& value) {
    if (lines::blank(row.value(col)))
        row.setValue(col, value);
}

// The supplementary-unit columns of the export line rules, found in the view's row.
class SupplementaryCells : public exports::LineCells {
public:
    // Keeps references to the row and the column table, so it must not outlive either of them.
    SupplementaryCells(ViewRow& row, const ViewColumns& columns) : row_(row), c_(columns) {}
    QVariant value(int col) const override { return row_.value(position(col)); }
    void setValue(int col, const QVariant& value) override { row_.setValue(position(col), value); }
    QString caption(int col) const override { return row_.caption(position(col)); }

private:
    // Translates the export line's column numbers into this view's positions. The four cases are
    // the cells the rule may touch; another number raises instead of reaching a wrong cell.
    int position(int col) const {
        namespace lc = exports::line_column;
        switch (col) {
        case lc::HS_UM_Supl:
            return c_.supplementaryFlag;
        case lc::UM_Supl:
            return c_.supplementaryUnit;
        case lc::Cantitate_Supl:
            return c_.supplementaryQuantity;
        case lc::Cantitate:
            return c_.quantity;
        default:
            throw Error::standard(err::UnknownField, QStringLiteral("GridContinut"));
        }
    }
    ViewRow& row_;
    const ViewColumns& c_;
};

// A blank rate raises instead of counting as 0. The lei step is then skipped and the old value in
// lei stays, where a zero rate would have wiped it.
Decimal rateOf(const ViewRow& row, const ViewColumns& c) {
    return decimalOf(row.value(row.columnOf(c.rate)), false);
}

void purchaseQuantity(ViewRow& row, const ViewColumns& c) {
    // Calculated afresh from quantity and unit price for both the value and the lei, so the lei
    // step doesn't depend on the value cell having been written. Quantity 3, unit price 2.5 and
    // rate 4.97 give a value of 7.5 and 37.275 lei.
    auto goods = [&] { return doubleOf(row.value(c.quantity)) * doubleOf(row.value(c.unitPrice)); };
    goOn([&] { row.setValue(c.value, goods()); });
    goOn([&] { row.setValue(c.net, doubleOf(row.value(c.quantity)) * doubleOf(row.value(c.unitNet))); });
    goOn([&] { row.setValue(c.lei, (Decimal::fromDouble(goods()) * rateOf(row, c)).toVariant()); });
}

// The export line's value in lei by its calculation mode, `goods` being its value in currency.
void exportLei(ViewRow& row, const ViewColumns& c, const std::function<Decimal()>& goods) {
    // The goods come as a function so that they are worked out inside this step, where a bad cell
    // is caught, and not at all in mode "2". With goods 100, materials 20 and rate 5, mode "1"
    // gives 500, "12" gives 600 and "2" gives 100.
    goOn([&] {
        const QVariant modeValue = row.value(row.columnOf(c.calculationMode));
        const QString mode = lines::blank(modeValue) ? QString() : modeValue.toString();
        auto materials = [&] { return decimalOf(row.value(c.materials), true) * rateOf(row, c); };
        if (mode == QLatin1String("1"))
            row.setValue(c.lei, (goods() * rateOf(row, c)).toVariant());
        else if (mode == QLatin1String("12"))
            row.setValue(c.lei, (goods() * rateOf(row, c) + materials()).toVariant());
        else if (mode == QLatin1String("2"))
            row.setValue(c.lei, materials().toVariant());
    });
}

void exportQuantity(ViewRow& row, const ViewColumns& c) {
    auto times = [&](int unitColumn) {
        return decimalOf(row.value(c.quantity), true) * decimalOf(row.value(unitColumn), true);
    };
    goOn([&] { row.setValue(c.value, times(c.unitPrice).toVariant()); });
    goOn([&] { row.setValue(c.net, times(c.unitNet).toVariant()); });
    // Takes the exact product again instead of reading back the value cell, which may have kept
    // its old content if the first step was skipped.
    exportLei(row, c, [&] { return times(c.unitPrice); });
}

void checkRow(ViewRow& row, ViewKind kind, const ViewColumns& c, bool& cancel) {
    // The lock is tested before anything is written, so a line of a locked document keeps its
    // cells as they were.
    if (flagSet(row.value(row.columnOf(c.lockedFlag)))) {
        dialogs::msgBox(Locked_Document_Text(), dialogs::Buttons::Ok, dialogs::Icon::Information);
        cancel = true;
        return;
    }
    // Stops at the first blank column, so the user gets one message at a time. The defaults below
    // come later and cannot fill a mandatory cell beforehand.
    for (int col = 0; col <= c.lastMandatory; ++col)
        if (core::Is_Blank(row.value(col), row.caption(col), true)) {
            cancel = true;
            return;
        }

    fillBlank(row, c.unit, QStringLiteral("BUC"));
    // The dispatch country is read even when the origin is filled, so a view without that column
    // makes the check fail. Kinds with no dispatch column use the fixed origin.
    fillBlank(row, c.origin,
              c.dispatchCountry.isEmpty() ? QVariant(c.fixedOrigin)
                                          : row.value(row.columnOf(c.dispatchCountry)));
    for (int col : {c.supplementaryFlag, c.unitNet, c.unitPrice, c.net, c.value})
        fillBlank(row, col, 0);
    if (kind == ViewKind::Exports) {
        fillBlank(row, row.columnOf(c.baseValue), 0);
        fillBlank(row, c.materials, 0);
    }

    // A blank quantity reads as 0 and is refused as well. This has to precede the two divisions
    // below. Defaults already written stay in the row after the refusal.
    const Decimal quantity = decimalOf(row.value(c.quantity), true);
    if (quantity.isZero()) {
        dialogs::msgBox(QStringLiteral("Cantitatea trebuie sa fie diferita de zero "));
        cancel = true;
        return;
    }
    // The totals win over whatever unit values the row held: value 100 and net mass 20 at quantity
    // 8 give a unit price of 12.5 and a unit net mass of 2.5.
    row.setValue(c.unitPrice, (decimalOf(row.value(c.value), true) / quantity).toVariant());
    row.setValue(c.unitNet, (decimalOf(row.value(c.net), true) / quantity).toVariant());
}

} // namespace

void Recompute_Stored_Cell(ViewRow& row, ViewKind kind, int col) {
    const ViewColumns& c = viewColumns(kind);
    // The quantity branch writes the value in lei itself and does not pass through the value
    // branch, so a change to the lei formula has to be made in both.
    if (col == c.quantity) {
        if (kind == ViewKind::Purchases)
            purchaseQuantity(row, c);
        else
            exportQuantity(row, c);
    } else if (col == c.value) {
        if (kind == ViewKind::Purchases)
            goOn([&] {
                row.setValue(c.lei, (decimalOf(row.value(c.value), true) * rateOf(row, c)).toVariant());
            });
        else
            exportLei(row, c, [&] { return decimalOf(row.value(c.value), true); });
    } else if (col == c.supplementaryFlag) {
        Apply_Supplementary_Rule(row, kind);
    }
}

void Apply_Supplementary_Rule(ViewRow& row, ViewKind kind) {
    SupplementaryCells cells(row, viewColumns(kind));
    exports::Apply_Supplementary_Unit_Rule(cells, false);
}

void Apply_Article_Defaults(ViewRow& row, ViewKind kind) {
    const ViewColumns& c = viewColumns(kind);
    goOn([&] { fillBlank(row, c.unit, QStringLiteral("BUC")); });
    goOn([&] {
        // Tested first, so a filled origin never needs the dispatch column to exist. Within goOn,
        // a missing column just leaves the origin blank.
        if (!lines::blank(row.value(c.origin)))
            return;
        row.setValue(c.origin, c.dispatchCountry.isEmpty() ? QVariant(c.fixedOrigin)
                                                           : row.value(row.columnOf(c.dispatchCountry)));
    });
    for (int col : {c.unitNet, c.unitPrice, c.supplementaryFlag})
        goOn([&] { fillBlank(row, col, 0); });
}

void Fill_Blank_Supplementary_Flag(ViewRow& row, ViewKind kind) {
    goOn([&] { fillBlank(row, viewColumns(kind).supplementaryFlag, 0); });
}

void Check_Row(ViewRow& row, ViewKind kind, bool& cancel) {
    // Sets cancel to true on refusal but never resets it, so the caller has to pass it in as
    // false.
    guarded([&] { checkRow(row, kind, viewColumns(kind), cancel); },
            [&](const ErrorInfo& e) {
                dialogs::msgBox(core::Numbered_Error_Text(e));
                cancel = true;
            });
}

} // namespace qo::line_views

// The lines grid while lines are typed, stored and deleted; the code look-ups are in line_lookups.cpp.
#include "purchases/lines_grid.h"

#include "documents/lines_grid_steps.h"
#include "platform/core/error.h"
#include "platform/core/go_on.h"
#include "platform/core/values.h"
#include "platform/db/recordset.h"
#include "platform/dialogs/dialog_service.h"
#include "platform/grid/grid.h"
#include "platform/numbers/decimal.h"
#include "platform/numbers/number_format.h"
#include "platform/numbers/number_text.h"
#include "purchases/lines_grid_format.h"

#include <QLocale>

namespace qo::purchases {

namespace lines = documents::lines;
namespace dialogs = platform::dialogs;
namespace values = platform::values;
using qo::Decimal;
namespace col = line_column;

namespace {

// The exact value of a cell: numbers as they are, text under the workstation's conventions, blank as 0.
Decimal decimalOf(const QVariant& value) {
    // Tested before the type, so a blank quantity reads as zero and BeforeUpdate leaves before
    // dividing by it.
    if (lines::blank(value))
        return Decimal(0);
    if (value.metaType().id() == QMetaType::QString) {
        if (const auto d = platform::numbers::parseLocaleNumber(value.toString(), QLocale()))
            return *d;
        // Text that is no number raises an error here instead of counting as 0, so a wrong
        // quantity cannot slip into the exact division as a zero.
        throw Error::standard(err::TypeMismatch, QStringLiteral("GridContinut"));
    }
    if (const auto d = Decimal::fromVariant(value))
        return *d;
    throw Error::standard(err::TypeMismatch, QStringLiteral("GridContinut"));
}

// The document's VAT percent as a cell value: its number, or the text itself when it reads as none
// (the cell then refuses it and keeps what it held).
QVariant percentValue(const QString& text) {
    if (const auto d = platform::numbers::parseLocaleNumber(text, QLocale()))
        return d->toVariant();
    return text;
}

} // namespace

LinesGrid::LinesGrid(platform::grid::Grid& grid, LinesContext& context)
    : LinesGridBehaviour(grid, context, documents::StatusLine::CurrentCell), context_(context) {
    // The handlers capture this object, so it must live as long as the grid can still raise these
    // events. AfterColUpdate is not among them because it is reached through columnStored.
    auto& e = grid_.events();
    e.beforeColUpdate = [this](int c, const QVariant& old, bool& cancel) { BeforeColUpdate(c, old, cancel); };
    e.buttonClick = [this](int c) { ButtonClick(c); };
    e.beforeUpdate = [this](bool& cancel) { BeforeUpdate(cancel); };
    e.gotFocus = [this] { GotFocus(); };
}

double LinesGrid::cellNumber(int c) const {
    return lines::number(grid_.cellValue(c));
}

// Typing ---------------------------------------------------------------------------------------------

void LinesGrid::AfterColUpdate(int c) {
    // Each case recalculates what depends on the changed cell, in order of dependence. For a
    // quantity the value comes first, then the net weight, then the VAT percent, and only then the
    // VAT value, which reads both the value and the percent.
    switch (c) {
    case col::Cantitate:
        // With a quantity of 4, a unit price of 2.5 gives a value of 10, and a unit net weight of
        // 0.75 gives a net weight of 3 in the next step.
        goOn([this] {
            write(col::Valoare_Valuta, cellNumber(col::PretUnitar_Valuta) * cellNumber(col::Cantitate));
        });
        goOn([this] { write(col::Net, cellNumber(col::Cantitate) * cellNumber(col::Net_Unitar)); });
        vatPercentStep();
        vatValueStep();
        // The new quantity is offered as supplementary quantity too, but supplementaryQuantity
        // writes it only into a blank cell, so one entered earlier stays.
        AfterColUpdate(col::HS_UM_Supl);
        break;
    case col::Valoare_Valuta:
    case col::Proc_TVA:
        vatPercentStep();
        vatValueStep();
        break;
    case col::HS_UM_Supl:
        if (!context_.domesticOperation())
            supplementaryQuantity();
        break;
    case col::Cod_MA_PF:
        if (!context_.domesticOperation()) {
            bool cancel = false;
            BeforeColUpdate(col::Cod_Vamal, QStringLiteral("X"), cancel);
        }
        break;
    default:
        break;
    }
}

void LinesGrid::vatPercentStep() {
    goOn([this] {
        // A blank percent stays blank; only a zero is replaced by the document's percent. With 19
        // on the document, 0 becomes 19 while 5 is kept.
        if (cellBlank(col::Proc_TVA))
            return;
        if (cellNumber(col::Proc_TVA) == 0)
            write(col::Proc_TVA, percentValue(context_.vatPercentText()));
    });
}

void LinesGrid::vatValueStep() {
    goOn([this] {
        // When the supplier's VAT is not ticked the cell is left as it stands, not cleared.
        // Otherwise a value of 200 at 19 percent gives 38.
        if (!context_.supplierVatChecked() || cellBlank(col::Proc_TVA))
            return;
        write(col::Valoare_TVA, cellNumber(col::Valoare_Valuta) * cellNumber(col::Proc_TVA) / 100);
    });
}

void LinesGrid::supplementaryQuantity() {
    goOn([this] {
        // A set flag only fills a missing quantity, whereas an unset one clears both the unit and
        // the quantity, including values typed by hand.
        if (lines::truth(grid_.cellValue(col::HS_UM_Supl))) {
            if (cellBlank(col::Cantitate_Supl))
                write(col::Cantitate_Supl, grid_.cellValue(col::Cantitate));
        } else {
            goOn([this] { write(col::UM_Supl, values::null()); });
            write(col::Cantitate_Supl, values::null());
        }
    });
}

// Storing ------------------------------------------------------------------------------

void LinesGrid::BeforeUpdate(bool& cancel) {
    // Walks columns 0 to 9, from the document key to the value, and stops at the first one
    // missing, before anything is written. A column inserted into this range of numbers becomes
    // mandatory as well.
    for (int c = col::Document_Numar; c <= col::Valoare_Valuta; ++c) {
        const platform::grid::GridColumn& column = grid_.gridColumn(c);
        if (missingMandatory(c, column.caption.isEmpty() ? column.dataField : column.caption)) {
            cancel = true;
            return;
        }
    }

    goOn([this] {
        if (cellBlank(col::Tara_Origine))
            write(col::Tara_Origine, context_.dispatchCountry());
    });
    // Comes before the divisions below, so a missing net weight counts as 0 there.
    for (int c : {int(col::HS_UM_Supl), int(col::Net_Unitar), int(col::PretUnitar_Valuta), int(col::Net)})
        fillBlank(c, 0);

    goOn([this] {
        // Reverses the calculation made while typing: the value and net weight in the line now
        // decide, and the unit figures are derived from them. A value of 10 for a quantity of 4
        // stores a unit price of 2.5. A zero quantity leaves before the division and is refused
        // further down.
        const Decimal quantity = decimalOf(grid_.cellValue(col::Cantitate));
        if (quantity.isZero())
            return;
        goOn([&] {
            write(col::PretUnitar_Valuta,
                  (decimalOf(grid_.cellValue(col::Valoare_Valuta)) / quantity).toVariant());
        });
        goOn([&] { write(col::Net_Unitar, (decimalOf(grid_.cellValue(col::Net)) / quantity).toVariant()); });
    });

    // Starts as true so that a quantity whose reading fails is refused like a zero one.
    bool zero = true;
    goOn([&] { zero = cellNumber(col::Cantitate) == 0; });
    if (zero) {
        dialogs::msgBox(QStringLiteral("Cantitatea trebuie sa fie diferita de zero "));
        cancel = true;
    }
}

void LinesGrid::GotFocus() {
    goOn([this] {
        // Only a new document whose lines are still empty has its header stored on focus, so that
        // the header exists before its first line. The result is not used here, as storeHeader
        // shows its own messages.
        if (context_.documentMode() != 2)
            return;
        const auto& rows = grid_.recordset();
        if (rows && rows->recordCount() == 0)
            context_.storeHeader();
    });
    // The returns above leave only their lambda, so the year is read again in every document mode.
    goOn([this] { Rebuild_Reception_Year(); });
}

} // namespace qo::purchases

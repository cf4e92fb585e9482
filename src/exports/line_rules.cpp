#include "exports/line_rules.h"

#include "core/value_tests.h"
#include "exports/export_lines_format.h"
#include "platform/core/error.h"
#include "platform/core/go_on.h"
#include "platform/core/values.h"
#include "platform/dialogs/dialog_service.h"
#include "platform/grid/grid.h"
#include "platform/numbers/decimal.h"
#include "platform/numbers/number_text.h"

#include <QLocale>

#include <functional>

namespace qo::exports {

namespace values = platform::values;
namespace col = line_column;
using qo::Decimal;

QVariant GridLineCells::value(int c) const {
    return grid_.cellValue(c);
}

void GridLineCells::setValue(int c, const QVariant& value) {
    grid_.setCellValueOrRaise(c, value);
}

QString GridLineCells::caption(int c) const {
    const platform::grid::GridColumn& column = grid_.gridColumn(c);
    return column.caption.isEmpty() ? column.dataField : column.caption;
}

namespace {

const QString Source = QStringLiteral("GridFactCon");

// Null, Empty or "".
bool blank(const QVariant& value) {
    return values::isEmptyOrNull(value) ||
           (value.metaType().id() == QMetaType::QString && value.toString().isEmpty());
}

[[noreturn]] void mismatch() {
    throw Error::standard(err::TypeMismatch, Source);
}

// A cell as an exact number: numbers as they are, text by the workstation's conventions. A blank cell
// counts as 0 where `blankIsZero`, else it is no number.
Decimal number(const LineCells& line, int c, bool blankIsZero) {
    const QVariant v = line.value(c);
    if (blank(v)) {
        if (blankIsZero)
            return Decimal(0);
        mismatch();
    }
    if (v.metaType().id() == QMetaType::QString) {
        if (const auto d = platform::numbers::parseLocaleNumber(v.toString(), QLocale()))
            return *d;
        mismatch();
    }
    if (const auto d = Decimal::fromVariant(v))
        return *d;
    mismatch();
}

// A cell as a truth value: a non-zero number, a true flag, or the text "True"/"False"; a blank cell
// counts as `blankValue`.
bool flag(const LineCells& line, int c, bool blankValue) {
    const QVariant v = line.value(c);
    if (blank(v))
        return blankValue;
    if (v.metaType().id() == QMetaType::Bool)
        return v.toBool();
    if (v.metaType().id() == QMetaType::QString) {
        const QString text = v.toString().trimmed();
        if (text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        if (const auto d = platform::numbers::parseLocaleNumber(text, QLocale()))
            return !d->isZero();
        mismatch();
    }
    if (const auto d = Decimal::fromVariant(v))
        return !d->isZero();
    mismatch();
}

void write(LineCells& line, int c, const Decimal& value) {
    line.setValue(c, value.toVariant());
}

// `target` = `col::Cantitate` x `unitColumn`, blank operands counting as 0.
void timesQuantity(LineCells& line, int target, int unitColumn) {
    goOn([&] { write(line, target, number(line, col::Cantitate, true) * number(line, unitColumn, true)); });
}

// The first blank of the columns, reported with its caption; true when there is one.
bool firstBlankReported(const LineCells& line, std::initializer_list<int> columns) {
    for (int c : columns) {
        bool missing = true;
        try {
            missing = core::Is_Blank(line.value(c), line.caption(c), true);
        } catch (const std::exception&) {
            core::Is_Blank(QVariant(), line.caption(c), true);
        }
        if (missing)
            return true;
    }
    return false;
}

void completeBlanks(LineCells& line, const QString& calculationMode) {
    goOn([&] {
        line.setValue(col::Mod_Calcul_Valoare,
                      calculationMode.isEmpty() ? QStringLiteral("1") : calculationMode);
    });
    goOn([&] {
        if (blank(line.value(col::UM)))
            line.setValue(col::UM, QStringLiteral("BUC"));
    });
    goOn([&] { line.setValue(col::HS_UM_Supl, flag(line, col::HS_UM_Supl, false)); });
    goOn([&] {
        if (blank(line.value(col::Tara_Origine)))
            line.setValue(col::Tara_Origine, QStringLiteral("RO"));
    });
    for (int c : {int(col::Net_Unitar), int(col::Pret_Unitar), int(col::Net), int(col::Valoare),
                  int(col::PretUnitar_Valuta_Cost)})
        goOn([&] {
            if (blank(line.value(c)))
                write(line, c, Decimal(0));
        });
}

void deriveUnitValues(LineCells& line) {
    goOn([&] {
        const Decimal quantity = number(line, col::Cantitate, true);
        if (quantity.isZero())
            return;
        goOn([&] { write(line, col::Pret_Unitar, number(line, col::Valoare, false) / quantity); });
        goOn([&] { write(line, col::Net_Unitar, number(line, col::Net, false) / quantity); });
    });
}

void statisticalBase(LineCells& line, const QString& mode) {
    goOn([&] {
        if (mode == QLatin1String("1")) {
            line.setValue(col::Valoare_1, line.value(col::Valoare));
        } else if (mode == QLatin1String("12")) {
            write(line, col::Valoare_1,
                  number(line, col::Valoare, false) + number(line, col::Valoare_2, true));
        } else if (mode == QLatin1String("2")) {
            const bool materials = !number(line, col::Valoare_2, true).isZero();
            line.setValue(col::Valoare_1, line.value(materials ? col::Valoare_2 : col::Valoare));
        }
    });
}

} // namespace

void Apply_Supplementary_Unit_Rule(LineCells& line, bool blankFlagIsSet) {
    goOn([&] {
        if (flag(line, col::HS_UM_Supl, blankFlagIsSet)) {
            if (blank(line.value(col::Cantitate_Supl)))
                line.setValue(col::Cantitate_Supl, line.value(col::Cantitate));
        } else {
            goOn([&] { line.setValue(col::UM_Supl, values::null()); });
            line.setValue(col::Cantitate_Supl, values::null());
        }
    });
}

void Recalculate_Line_Cell(LineCells& line, int c) {
    switch (c) {
    case col::Cantitate:
        timesQuantity(line, col::Valoare, col::Pret_Unitar);
        timesQuantity(line, col::Net, col::Net_Unitar);
        timesQuantity(line, col::Valoare_2, col::Unitar_Valoare_2);
        Apply_Supplementary_Unit_Rule(line, true);
        break;
    case col::Pret_Unitar:
        timesQuantity(line, col::Valoare, col::Pret_Unitar);
        break;
    case col::Valoare:
        goOn([&] {
            const Decimal quantity = number(line, col::Cantitate, true);
            if (!quantity.isZero())
                write(line, col::Pret_Unitar, number(line, col::Valoare, false) / quantity);
        });
        break;
    case col::HS_UM_Supl:
        Apply_Supplementary_Unit_Rule(line, false);
        break;
    default:
        break;
    }
}

void Complete_And_Check_Line(LineCells& line, const QString& calculationMode, bool& cancel) {
    if (firstBlankReported(line, {col::Document_Numar, col::Document_Data, col::Pozitia, col::Cod_MA_PF})) {
        cancel = true;
        return;
    }
    Apply_Supplementary_Unit_Rule(line, true);
    completeBlanks(line, calculationMode);
    deriveUnitValues(line);
    statisticalBase(line, calculationMode);

    // A quantity that cannot be read is left to the store, which refuses it.
    bool zero = false;
    goOn([&] { zero = number(line, col::Cantitate, true).isZero(); });
    if (zero) {
        platform::dialogs::msgBox(QStringLiteral("Cantitatea trebuie sa fie diferita de zero "));
        cancel = true;
        return;
    }
    if (firstBlankReported(line, {col::UM, col::Cantitate, col::Pret_Unitar, col::Valoare, col::Cod_Vamal}))
        cancel = true;
}

} // namespace qo::exports

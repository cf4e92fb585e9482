/*
 * Carries the row picked in a list back into the grid that asked for it, following the look-up
 * request in the shared state. Write_Back_Row first decides whether the value has changed, then
 * writes the column pairs, and last sets the result message. That decision governs whether filled
 * cells are overwritten, so it must come first.
 */
#include "reference/pick_write_back.h"

#include "core/shared_state.h"
#include "platform/core/error.h"
#include "platform/core/values.h"
#include "platform/grid/grid.h"
#include "platform/grid/recordset_model.h"
#include "platform/numbers/number_format.h"

#include <QLocale>

namespace qo::reference {

namespace values = platform::values;

namespace {

const QString Source = QStringLiteral("Frm_CautareTabele");

bool isBlank(const QVariant& value) {
    return values::isEmptyOrNull(value) ||
           (value.metaType().id() == QMetaType::QString && value.toString().isEmpty());
}

// An invalid QVariant means the chosen row has no such column and raises an error; a null database
// value is still valid and passes.
QVariant cellOf(const ChosenCell& chosen, int column) {
    const QVariant value = chosen(column);
    if (!value.isValid())
        throw Error::standard(err::UnknownField, Source);
    return value;
}

} // namespace

QString cellText(const QVariant& value) {
    if (values::isEmptyOrNull(value))
        return {};
    if (value.metaType().id() == QMetaType::QString)
        return value.toString();
    return platform::numbers::vbStr(value, QLocale());
}

void Write_Back_Row(const ChosenCell& chosen) {
    core::SharedState& s = core::shared();
    // Compares as text, because the start text is what the user typed. The flag is only ever
    // raised here, so a change the caller already noted is kept.
    if (cellText(cellOf(chosen, s.Lookup_Source_Columns[0])) != s.Lookup_Start_Text)
        s.Lookup_Value_Changed = true;
    if (s.Lookup_Start_Text.isEmpty())
        s.Lookup_Value_Changed = true;

    // A count of 0 or above 8 writes no cells, but the result message is still set.
    if (s.Lookup_Pair_Count >= 1 && s.Lookup_Pair_Count <= 8) {
        platform::grid::Grid* target = s.Lookup_Grid;
        if (!target)
            throw Error::standard(err::ObjectClosed, Source);
        for (int k = 0; k < s.Lookup_Pair_Count; ++k) {
            const int column = s.Lookup_Target_Columns[k];
            const QVariant value = cellOf(chosen, s.Lookup_Source_Columns[k]);
            // The first pair is always written. If "RO" was typed and "RO" picked, the other cells
            // are filled only where blank; picking "BG" instead overwrites them all.
            if (!s.Lookup_Value_Changed && k > 0 &&
                !isBlank(target->recordsetModel()->value(target->currentRowNumber(), column)))
                continue;
            if (!target->setCellValue(column, value))
                throw Error(err::FieldValue,
                            QStringLiteral("The value cannot be written into column %1.").arg(column),
                            Source);
        }
    }
    s.Lookup_Result_Message = QStringLiteral("VALOARE GASITA: ") + cellText(cellOf(chosen, 0)) +
                              QStringLiteral(" : ") + cellText(cellOf(chosen, 1));
}

} // namespace qo::reference

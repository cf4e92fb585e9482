#include "core/settings_readers.h"

#include "core/registry_operations.h"
#include "core/settings_catalog.h"
#include "core/shared_state.h"
#include "platform/core/values.h"
#include "platform/settings/whole_number.h"

#include <limits>
#include <optional>

namespace qo::core {

namespace sc = settings_catalog;

namespace {

// Assigns the setting converted to a whole number within [low, high]; otherwise leaves `target`.
template <typename T> void readWholeNumber(const sc::Setting& setting, T& target) {
    const std::optional<qint64> number = platform::settings::toWholeNumber(readSetting(setting));
    if (number && *number >= qint64(std::numeric_limits<T>::min()) &&
        *number <= qint64(std::numeric_limits<T>::max()))
        target = T(*number);
}

// Assigns the setting as text (a number as its digits); Empty gives "", Null leaves `target`.
void readText(const sc::Setting& setting, QString& target) {
    const QVariant value = readSetting(setting);
    if (platform::values::isNull(value))
        return;
    target = value.toString();
}

} // namespace

void Read_Color_Settings() {
    SharedState& s = shared();
    readWholeNumber(sc::EvenRowStyle_BackColor, s.Even_Row_Back_Color);
    readWholeNumber(sc::OddRowStyle_BackColor, s.Odd_Row_Back_Color);
    readWholeNumber(sc::HighlightRowStyle_ForeColor, s.Highlight_Row_Fore_Color);
    readWholeNumber(sc::HighlightRowStyle_BackColor, s.Highlight_Row_Back_Color);
    readWholeNumber(sc::Meniu_Color, s.Menu_Color);
}

void Read_Decimal_Settings() {
    readWholeNumber(sc::ZecRotValuta, shared().Decimals_Currency);
}

void Read_Misc_Settings() {
    SharedState& s = shared();
    readText(sc::SerieFactura, s.Default_Invoice_Series);
    readText(sc::DirectorSalvare, s.Declaration_Save_Folder);
}

} // namespace qo::core

#pragma once

// The readers that copy settings into the shared variables (shared()), at start-up and after the
// settings dialog is confirmed. Each value stands alone: one that is missing gives 0 or "", one that
// does not convert leaves its variable as it was.
namespace qo::core {

// Row colours and the menu-bar colour.
void Read_Color_Settings();

// Decimals_Currency from ZecRotValuta.
void Read_Decimal_Settings();

// Default_Invoice_Series and Declaration_Save_Folder, as stored.
void Read_Misc_Settings();

} // namespace qo::core

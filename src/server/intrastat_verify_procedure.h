#pragma once

namespace qo::platform::db {
class ProcedureRegistry;
}

namespace qo::server {

// Registers Intrastat_Verifica (company database; 1 flow "I"/"O", 2 fiscal code, 3 year, 4 month, as the
// declaration editor's boxes hold them). It sets Probleme to 0 on the month's declaration lines, then to 1
// on every line that the institute or the reference lists would refuse:
// - a blank mandatory column (the key, Cod_NC, Descriere, the three countries, Val_Fiscala, Val_Stat, Net,
//   Nat_Tranz, Incoterms, Mod_Transp);
// - Cod_NC not in the tariff of the declaration year, or Cod_UMS unlike that code's supplementary unit;
// - a country not in the country list, the partner country (arrivals Tara_Exp, dispatches Tara_Dest)
//   not a member state or "RO", a nature, terms or transport mode not in their lists;
// - Val_Fiscala, Net, and Val_Stat when the company declares the statistical value, missing, 0 or
//   negative; Val_UMS so with a unit (a positive value under 1 is declared as 1);
// - dispatches after 2014 without VAT_Tara, VAT_ID or Tara_Orig;
// - the item, as the view Intrastat_Sursa_Generare delivers it, failing the file's forms
//   (failingItemFields), so that every line the file writer would refuse is flagged.
// Lines of other months are not touched. It returns nothing.
void registerIntrastatVerifyProcedure(platform::db::ProcedureRegistry& registry);

// The same on the program's registry.
void registerIntrastatVerifyProcedure();

} // namespace qo::server

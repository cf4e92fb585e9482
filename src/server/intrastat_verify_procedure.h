#pragma once

#include "server/declaration_item_checks.h"

#include <QSet>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace qo::platform::db {
class ProcedureRegistry;
}

namespace qo::server {

// The reference lists a declaration line is matched against, each code trimmed and in capitals.
struct DeclarationLists {
    QSet<QString> countries, members, natures, terms, modes;
};

// The supplementary units of a CN code in the declaration year's tariff, in capitals ("" for a code
// without one); nullopt when the code is not in that tariff.
using TariffUnits = std::optional<QSet<QString>>;

// A declaration line's value by its INTRASTAT column name; Null for none.
using DeclarationLineValue = std::function<QVariant(const char* column)>;

// True when the institute or the reference lists would refuse the line, by every rule of
// Intrastat_Verifica below but the file's forms. `units` are those of the line's Cod_NC; codes compare
// without regard to letter case.
bool declarationLineFails(const DeclarationLineValue& value, const TariffUnits& units,
                          const DeclarationLists& lists, const DeclarationItemContext& context);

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

// The pick lists of the export invoice header's combos.
#include "exports/export_header.h"

#include "documents/header_pick_lists.h"
#include "platform/binding/binder.h"
#include "platform/db/dialect.h"
#include "platform/grid/multi_column_combo.h"

#include <vector>

namespace qo::exports {

using documents::CodeAndName;
using documents::HeaderPickList;

// In the order the lists are filled.
std::vector<HeaderPickList> Export_Header_Pick_Lists() {
    // An entry that names two combos gives both the same query, as the buyer and consignee do. The
    // partner query has twelve columns: code at 0, name at 1, VAT number at 10 and country code at
    // 11. A column added between the code and the VAT number would become another line of the
    // partner's text block. The transaction code is joined in the query, so parts 1 and 2 show as
    // 1.2, and its alias is quoted by the dialect. The two SELECT * lists take their columns in
    // table order, so a change to those tables reaches the combos.
    return {
        {{"CMB_ModCalcul"},
         QStringLiteral("SELECT * FROM Mod_Calcul"),
         false,
         {{"Cod", 1000}, {"Descriere", 4500}},
         6000},
        {{"Combo_TipOperatiune"},
         QStringLiteral("SELECT * FROM Tip_Operatiune ORDER BY COD_OP"),
         false,
         {{"Cod", 1500},
          {"Denumire", 5000},
          {"INTRASTAT", 1000},
          {"UE_RAPORT", 1000},
          {"NON Transfer", 1000}},
         10000,
         2},
        {{"Combo_TipTranzactie"},
         QStringLiteral("SELECT TR1_COD || '.' || TR2_COD AS ") +
             platform::db::Dialect::quoted(QStringLiteral("COD_Tranz")) +
             QStringLiteral(", TR_DESC FROM Tranzactii ORDER BY TR1_COD, TR2_COD"),
         false,
         {{"Cod", 1000}, {"Denumire", 8000}},
         9500},
        {{"Combo_ModTransport"},
         QStringLiteral("SELECT COD_MOD_TRANS, DESC_MOD_TRANS FROM MOD_TRANS ORDER BY COD_MOD_TRANS"),
         false,
         CodeAndName},
        // The partner handlers count on this column order from both ends: code, name, ..., VAT number,
        // country code.
        {{"CMB_CodCumparator", "CMB_CodDestinatar"},
         QStringLiteral("SELECT Cod_Partener, Nume_Partener, Adresa_Partener, Cod_Postal_Partener, "
                        "Oras_Partener, Tara_Partener, Reg_No, Tel_Partener, Fax_Partener, Persoana_Contact, "
                        "VAT_No, Cod_Tara_Partener FROM Furnizori ORDER BY Cod_Partener"),
         true,
         CodeAndName},
        {{"CMB_Moneda"},
         QStringLiteral("SELECT Moneda_COD, Moneda_DESC FROM Monezi ORDER BY Moneda_COD"),
         false,
         CodeAndName},
        {{"CMB_CondLivrare"},
         QStringLiteral("SELECT Incoterms_COD, Incoterms_DESC FROM Incoterms ORDER BY Incoterms_COD"),
         false,
         CodeAndName},
        {{"Combo_TaraCumparator", "Combo_TaraDestinatar"},
         QStringLiteral("SELECT Tara_COD, Tara_DESC FROM Tari ORDER BY Tara_COD"),
         false,
         CodeAndName},
        {{"Combo_OP_Conta"},
         QStringLiteral("SELECT OP_CONTA, Descriere_generala FROM OP_CONTA ORDER BY OP_CONTA"),
         false,
         CodeAndName},
    };
}

// The list entries hold only control names, so the lambda turns each name into this header's own
// combo. A name in the list must match the name of the control. The definitions are built anew on
// every call.
void ExportHeader::Fill_Pick_Lists() {
    documents::Fill_Header_Pick_Lists(
        Export_Header_Pick_Lists(), [this](const char* name) { return combo(QLatin1String(name)); },
        binder_.data());
}

} // namespace qo::exports

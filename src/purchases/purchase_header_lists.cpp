// The look-up lists of the purchase header's combos.
#include "purchases/purchase_header.h"

#include "documents/header_pick_lists.h"
#include "platform/db/dialect.h"
#include "platform/grid/multi_column_combo.h"

#include <vector>

namespace qo::purchases {

// In the order the lists are read.
std::vector<documents::HeaderPickList> Purchase_Header_Pick_Lists() {
    // Nine entries serve the ten combos, as the two country combos share one query. The supplier
    // query returns five columns although its list is described by CodeAndName, because
    // supplierLeft reads the last three by position. Transaction codes are joined with a dot, so 1
    // and 2 give "1.2", but they are sorted by the two parts and not by the joined text. The
    // operation kinds use SELECT *, so their five headings depend on the column order of the
    // table.
    return {
        {{"Combo_TipDocument"},
         QStringLiteral("SELECT COD_DOC, DESC_DOC FROM Documente ORDER BY COD_DOC"),
         false,
         documents::CodeAndName},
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
         documents::CodeAndName},
        {{"Combo_Furnizor"},
         QStringLiteral("SELECT Cod_Partener, Nume_Partener, Cod_Tara_Partener, Cod_Tara_Expeditie, VAT_No "
                        "FROM Furnizori ORDER BY Cod_Partener"),
         true,
         documents::CodeAndName},
        {{"Combo_Moneda"},
         QStringLiteral("SELECT Moneda_COD, Moneda_DESC FROM Monezi ORDER BY Moneda_COD"),
         false,
         documents::CodeAndName},
        {{"Combo_CondLivrare"},
         QStringLiteral("SELECT Incoterms_COD, Incoterms_DESC FROM Incoterms ORDER BY Incoterms_COD"),
         false,
         documents::CodeAndName},
        {{"Combo_TaraFurnizor", "Combo_TaraExp"},
         QStringLiteral("SELECT Tara_COD, Tara_DESC FROM Tari ORDER BY Tara_COD"),
         false,
         documents::CodeAndName},
        {{"Combo_OP_Conta"},
         QStringLiteral("SELECT OP_CONTA, Descriere_generala FROM OP_CONTA ORDER BY OP_CONTA"),
         false,
         documents::CodeAndName},
    };
}

// The lambda turns each name in the lists into its combo, and would give null for a name that is
// no combo of this header. The binder is lent as a plain pointer and stays owned by the header;
// Bind_Header_Fields has already bound the combos when this runs.
void PurchaseHeader::fillLookups() {
    documents::Fill_Header_Pick_Lists(
        Purchase_Header_Pick_Lists(), [this](const char* name) { return combo(name); }, binder_.get());
}

} // namespace qo::purchases

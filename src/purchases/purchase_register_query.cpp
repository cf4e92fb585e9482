/*
 * Supplies the purchase register with its fixed parts: the select text, the sort order and the
 * grid column descriptions. The three are separate constants that must be kept in step by hand,
 * since the columns are listed in the order in which the select names them. Nothing here reads the
 * database.
 */
#include "purchases/purchase_register_query.h"

namespace qo::purchases {

using documents::RegisterColumn;

QString registerSelect() {
    // The text stops right after the table name, so whatever is appended must start with its own
    // space.
    return QStringLiteral(
        "SELECT Document_Numar,Document_Data,Document_Intern_Numar,Document_Intern_Data,Cod_Furnizor,"
        "Nume_Partener,Doc_Transport,Tara_Expeditie,Incoterms_COD,Moneda,Curs_Schimb,Tip_Operatiune,"
        "Tip_Tranzactie,Proprietate,Validat,Valoare_Valuta, Valoare_Lei,Valoare_Stat,Moneda_Stat "
        "FROM Lista_Intrari");
}

QString registerDefaultOrder() {
    // The words ORDER BY are not part of this text. DESC binds to one column at a time, so
    // Cod_Furnizor sorts ascending.
    return QStringLiteral("Document_Intern_Data DESC, Document_Data DESC, Document_Numar DESC,Cod_Furnizor");
}

const QList<documents::RegisterColumn>& registerColumns() {
    using namespace documents::register_column;
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Moneda and Moneda_Stat share a caption; tell columns apart by field name.
    static const QList<documents::RegisterColumn> columns = {
        {"Document_Numar", "Doc Numar", 1300, General, "", false, true},
        {"Document_Data", "Doc Data", 1000, Centre, "", false, true},
        {"Document_Intern_Numar", "Receptie Numar", 1300, General, "", false, true},
        {"Document_Intern_Data", "Receptie Data", 1000, Centre, "", false, true},
        {"Cod_Furnizor", "Cod Furnizor", 1000, General, "", false, true},
        {"Nume_Partener", "Furnizor", 2000, General, "", false, true},
        {"Doc_Transport", "Doc Transport", 1400, General, "", false, true},
        {"Tara_Expeditie", "Tara Exp", 500, Centre, "", false, true},
        {"Incoterms_COD", "Incoterms", 1000, Centre, "", false, true},
        {"Moneda", "Moneda", 800, Centre, "", false, true},
        {"Curs_Schimb", "Curs", 500, Right, "", false, true},
        {"Tip_Operatiune", "Tip Op", 650, Centre, "", false, true},
        {"Tip_Tranzactie", "Tranzactie", 950, Centre, "", false, true},
        {"Proprietate", "Proprietate", 700, Centre, "", true, true},
        {"Validat", "Validat", 700, Centre, "", true, true},
        {"Valoare_Valuta", "Valoare Valuta", 700, Right, Amount, false, true},
        {"Valoare_Lei", "Valoare LEI", 700, Right, Amount, false, true},
        {"Valoare_Stat", "Valoare Stat", 800, Right, Amount, false, false},
        {"Moneda_Stat", "Moneda", 800, Centre, "", false, false},
    };
    return columns;
}

} // namespace qo::purchases

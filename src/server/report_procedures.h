#pragma once

namespace qo::platform::db {
class ProcedureRegistry;
}

// The server procedures of the printed reports: the catalogue's two (common database) and the data
// procedures the catalogue rows name (company database), and the query builder's two. Every one only reads.
//
// Catalogue (common database; 1 IN report number):
// - Return_Report: at most one row, read by position: REP_ID, REP_NAME, REP_DESC, Are_Definitie,
//   XML_PATH_FILE (XML_PATH followed by XML_FILE), XML_FILE, SP_NAME, SP_NrPar, SP_NrPar_Obligatorii,
//   VALID, Conexiune, Orientare, Format_Hartie, REP_TITLE, Exista_SUB_Reports (1 when the report has
//   REPORTS_SUB rows, else 0). No row for an unknown number or one that is no number.
// - Return_Report_SUB: the report's REPORTS_SUB rows in SUB_Ordine order, every one of them (the viewer
//   refuses more than three): REP_ID, SUB_Ordine, SUB_REP_NAME, SUB_LOCATIE, SUB_NAME, Link_TEXT,
//   Rezervat_6 (Null), SUB_SP_NAME, SUB_SP_NrPar, Rezervat_9, Rezervat_10 (Null), SUB_Conexiune.
//
// Data procedures (company database). A document's rows are its lines in position order, each with the
// document's header columns repeated; a document without lines gives one row whose line columns are
// Null; an unknown document gives no rows. Totals are computed over the whole document and repeated on
// every row (a missing value counts as 0); header sums count once. The columns are listed by what they
// hold, not in their order in the row: reports read them by name.
// - Rap_Factura_Export (1 number, 2 date, 3 not read), the export invoice:
//   header  Document_Numar, Document_Data, Data_Livrarii, Tip_Operatiune, Moneda, Curs_Schimb,
//           Vanzator, VAT_No_Vanzator, Cumparator, VAT_No_Cumparator, Cod_Tara_Cumparator, Destinatar,
//           VAT_No_Destinatar, Cod_Tara_Destinatar, Cond_Livrare, Loc_Livrare, Mod_Transport,
//           Numar_Doc_Transport, AutoNumar, Nume_Delegat, Document_Delegat, Nr_DVE, Data_DVE,
//           Termen_Plata_Zile, Info_Plata, Info_Comanda, Info_Transport, Info_Ambalare, Explicatii_TVA,
//           Alte_Comentarii, Text_Standard, Nume, Functie, Scutit_TVA, Proc_TVA, Adauga_desc_1,
//           Adauga_valoare_1, Adauga_desc_2, Adauga_valoare_2, Adauga_desc_3, Adauga_valoare_3,
//           Scade_desc, Scade_valoare
//   line    Pozitia, Cod_MA_PF, Cod_MA_PF_Partener, Comanda, Comanda_Partener, Denumire, Denumire_1, UM,
//           Cantitate, Pret_Unitar, Valoare, TVA, Net, Cod_Vamal, Tara_Origine, UM_Supl, Cantitate_Supl
//   totals  Total_Cantitate, Total_Net, Total_Linii (the lines' values), Total_Valuta (Total_Linii plus
//           the three added sums and the subtracted one), Total_TVA (the lines' VAT), Total_Cu_TVA
//           (Total_Valuta plus Total_TVA)
// - Rap_Packing_List (1 number, 2 date, 3 not read), the invoice's packing list:
//   header  Document_Numar, Document_Data, Data_Livrarii, Vanzator, Cumparator, VAT_No_Cumparator,
//           Destinatar, Cod_Tara_Destinatar, Cond_Livrare, Loc_Livrare, Mod_Transport,
//           Numar_Doc_Transport, AutoNumar, Info_Ambalare
//   line    Pozitia, Cod_MA_PF, Denumire, Denumire_1, UM, Cantitate, Net, Cod_Vamal, Tara_Origine
//   totals  Total_Cantitate, Total_Net, Total_Pachete (the main packages' Nr_Pachete),
//           Total_Greutate_Ambalaje (every package row's Greutate_Ambalaj)
// - Rap_Packing_List_Ambalaje (1 number, 2 date, 3 not read), its sub-report: one row per package of the
//   invoice, by line position, main packages first, then by label: Document_Numar, Document_Data,
//   Pozitia, Cod_MA_PF, Cod_Ambalaj, Descriere_Ambalaj, Descriere_Ambalaj_EN (from Package),
//   Pachet_Principal, Eticheta_Pachet, Nr_Pachete, Lungime, Latime, Inaltime, Greutate_Ambalaj. The
//   packing list's REPORTS_SUB row links it by "Pozitia=[Pozitia]" into field "Ambalaje" of section
//   "Detail" of Packing_List, from report "Packing_List_Ambalaje" of the same definition file.
// - Rap_Intrari_Document (1 number, 2 date, 3 reception date, 4 supplier), the reception note:
//   header  Document_Numar, Document_Data, Document_Intern_Numar, Document_Intern_Data, Cod_Furnizor,
//           Nume_Partener, Adresa_Partener, Oras_Partener, Tara_Partener (from Furnizori),
//           VAT_No_Vanzator, Tip_Document, Moneda, Curs_Schimb, Doc_Transport, Transportator, Auto_Nr,
//           DV_Numar, DV_Data, Observatii, Validat
//   line    Document_Pozitia, Cod_MA_PF, Denumire, UM, Cantitate, PretUnitar_Valuta, Valoare_Valuta,
//           PretUnitar_Valuta_Cost, Valoare_Lei, Net, Cod_Vamal, Tara_Origine
//   totals  Total_Cantitate, Total_Net, Total_Valuta, Total_Lei
// - Rap_Intrari_Taxare (the same four), the taxation sheet:
//   header  Document_Numar, Document_Data, Document_Intern_Numar, Document_Intern_Data, Cod_Furnizor,
//           Nume_Partener (from Furnizori), VAT_No_Vanzator, Moneda, Curs_Schimb, DV_Numar, DV_Data,
//           Val_desc_1, Val_1, Val_desc_2, Val_2, Val_desc_3, Val_3, Proc_TVA, Factura_TVA,
//           Valoare_Transport, Valoare_Transport_Moneda, Valoare_Transport_Curs (the stored additional
//           cost; Null when none)
//   line    Document_Pozitia, Cod_MA_PF, Denumire, Cod_Vamal, Cantitate, Valoare_Valuta, Valoare_Lei,
//           Valoare_Adaos_Lei, Valoare_Stat, Proc_Taxe, Valoare_Taxe, Proc_Altele, Valoare_Altele,
//           Proc_TVA_Linie (the line's Proc_TVA), Valoare_TVA
//   totals  Total_Valuta, Total_Lei, Total_Adaos_Lei, Total_Stat, Total_Taxe, Total_Altele, Total_TVA,
//           Total_Taxare (Total_Taxe plus Total_Altele plus Total_TVA)
// - Rap_Intrastat_Declaratie (1 flow "I"/"O", 2 fiscal code, 3 year, 4 month, 5 "N" new / "C"
//   correction), the printed declaration: the month's rows of Intrastat_Sursa_Generare in Pozitia order
//   (a year or month that is no number gives none): TIP, Cod_Fiscal, Anul, Luna, Pozitia, Cod_NC,
//   Descriere, Tara_Orig, Tara_Exp, Tara_Dest, Val_Fiscala, Val_Stat, Net, Cantitate, Cod_UMS, Val_UMS,
//   Nat_Tranz, Incoterms, Mod_Transp, VAT_Tara, VAT_ID, then Nume_Firma (the company of that fiscal code
//   in Firme), Flux ("Introduceri" or "Expedieri"), Versiune (the fifth parameter's first letter in
//   capitals) and Versiune_Text ("Declaratie noua", "Declaratie de corectie", else "").
// Dates may come as typed text; a text that is no date raises the procedure's error.
//
// The query builder's catalogue (company database):
// - Return_Nume_Tabele (no parameters): TableName, one row per table and view of the database in the
//   column catalogue's spelling, alphabetical, without Versiune_Schema and qo_columns.
// - Return_Nume_Field_Tabel (1 table name, as Return_Nume_Tabele gives it, ignoring case): one row per
//   column of the table in its order: FieldName (catalogue spelling), DataType ("T" text, "N" number,
//   "D" date, "B" yes/no), TableName, Tip_Coloana (the declared type), Semn, DescSemn, Valoare (all ""),
//   Afiseaza (1), Marime (the characters of a text column, 2147483647 for long text, the precision of a
//   number, 10 for a date, 1 for a flag). An empty or unknown name gives no row and no error.
namespace qo::server {

// Registers the procedures above.
void registerReportProcedures(platform::db::ProcedureRegistry& registry);

// The same on the program's registry.
void registerReportProcedures();

} // namespace qo::server

-- The registers read in their order without sorting, and find each document's sums without comparing
-- codes ignoring case.
--
-- Codes ignore case, so every comparison of two codes folds both to lower case first; sorting the
-- headers and joining them to their sums by the codes did that hundreds of thousands of times on each
-- refresh. Now:
-- - the sums are looked up per header (a lateral subquery), so the server can read the headers through
--   their index in the register's order and keep that order, instead of sorting them;
-- - the look-up compares the codes as written first (the sums' row takes the spelling of the lines, which
--   the program copies from the header), through an index on that spelling; a row spelled otherwise is
--   still found by the comparison ignoring case, tried only when the first finds nothing. A document
--   has at most one row of sums, so the columns and values stay as they were.

CREATE INDEX Intrari_Totaluri_Cheie_Scrisa
    ON Intrari_Totaluri (Document_Intern_Data, Document_Data, (Document_Numar::text COLLATE "C"),
                         (Cod_Furnizor::text COLLATE "C"));

CREATE OR REPLACE VIEW Lista_Intrari AS
SELECT A.Document_Numar, A.Document_Data, A.Document_Intern_Numar, A.Document_Intern_Data, A.Cod_Furnizor,
       F.Nume_Partener, A.Doc_Transport, A.Tara_Expeditie, A.Incoterms_COD, A.Moneda, A.Curs_Schimb,
       A.Tip_Operatiune, A.Tip_Tranzactie, A.Proprietate, A.Validat,
       L.Suma_Valuta + COALESCE(A.Val_1, 0) + COALESCE(A.Val_2, 0) + COALESCE(A.Val_3, 0) AS Valoare_Valuta,
       L.Suma_Lei AS Valoare_Lei,
       L.Suma_Stat AS Valoare_Stat,
       'RON' AS Moneda_Stat
FROM Intrari_Antet A
LEFT JOIN Furnizori F ON F.Cod_Partener = A.Cod_Furnizor
LEFT JOIN LATERAL (
    SELECT T.Suma_Valuta, T.Suma_Lei, T.Suma_Stat
    FROM Intrari_Totaluri T
    WHERE T.Document_Intern_Data = A.Document_Intern_Data AND T.Document_Data = A.Document_Data
      AND T.Document_Numar::text COLLATE "C" = A.Document_Numar::text COLLATE "C"
      AND T.Cod_Furnizor::text COLLATE "C" = A.Cod_Furnizor::text COLLATE "C"
    UNION ALL
    SELECT T.Suma_Valuta, T.Suma_Lei, T.Suma_Stat
    FROM Intrari_Totaluri T
    WHERE T.Document_Numar = A.Document_Numar AND T.Document_Data = A.Document_Data
      AND T.Document_Intern_Data = A.Document_Intern_Data AND T.Cod_Furnizor = A.Cod_Furnizor
    LIMIT 1) L ON TRUE;

CREATE INDEX Factura_Export_Totaluri_Cheie_Scrisa
    ON Factura_Export_Totaluri (Document_Data, (Document_Numar::text COLLATE "C"));

CREATE OR REPLACE VIEW Lista_FactEXP AS
SELECT A.Document_Numar, A.Document_Data, A.Data_Livrarii, A.Tip_Operatiune,
       COALESCE(D.Nume_Partener, A.Destinatar) AS Nume_Destinatar, A.VAT_No_Destinatar,
       COALESCE(C.Nume_Partener, A.Cumparator) AS Nume_Cumparator, A.VAT_No_Cumparator,
       A.Scutit_TVA, A.SeIncaseaza, A.Cond_Livrare, A.Numar_Doc_Transport, A.AutoNumar, A.Moneda,
       A.Curs_Schimb, A.Anulata, A.Inchisa, A.Tip_Tranzactie, A.Mod_Calcul,
       L.Suma_Valuta + COALESCE(A.Adauga_valoare_1, 0) + COALESCE(A.Adauga_valoare_2, 0)
           + COALESCE(A.Adauga_valoare_3, 0) + COALESCE(A.Scade_valoare, 0) AS Valoare_Valuta,
       L.Suma_Materiale AS Valoare_Materiale,
       L.Suma_Lei AS Valoare_Lei,
       L.Suma_Stat AS Valoare_Stat,
       'RON' AS Moneda_Stat
FROM Factura_Export_Antet A
LEFT JOIN Furnizori D ON D.Cod_Partener = A.Cod_Destinatar
LEFT JOIN Furnizori C ON C.Cod_Partener = A.Cod_Cumparator
LEFT JOIN LATERAL (
    SELECT T.Suma_Valuta, T.Suma_Materiale, T.Suma_Lei, T.Suma_Stat
    FROM Factura_Export_Totaluri T
    WHERE T.Document_Data = A.Document_Data
      AND T.Document_Numar::text COLLATE "C" = A.Document_Numar::text COLLATE "C"
    UNION ALL
    SELECT T.Suma_Valuta, T.Suma_Materiale, T.Suma_Lei, T.Suma_Stat
    FROM Factura_Export_Totaluri T
    WHERE T.Document_Numar = A.Document_Numar AND T.Document_Data = A.Document_Data
    LIMIT 1) L ON TRUE;

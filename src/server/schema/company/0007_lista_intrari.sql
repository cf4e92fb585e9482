-- The purchase register: one row per document with its supplier's name and the sums of its lines.
-- The invoiced value in the currency adds the supplier's additional sums, as the editor's footer does;
-- a document without lines shows no sums.

CREATE VIEW Lista_Intrari AS
SELECT A.Document_Numar, A.Document_Data, A.Document_Intern_Numar, A.Document_Intern_Data, A.Cod_Furnizor,
       F.Nume_Partener, A.Doc_Transport, A.Tara_Expeditie, A.Incoterms_COD, A.Moneda, A.Curs_Schimb,
       A.Tip_Operatiune, A.Tip_Tranzactie, A.Proprietate, A.Validat,
       L.Suma_Valuta + COALESCE(A.Val_1, 0) + COALESCE(A.Val_2, 0) + COALESCE(A.Val_3, 0) AS Valoare_Valuta,
       L.Suma_Lei AS Valoare_Lei,
       L.Suma_Stat AS Valoare_Stat,
       'RON' AS Moneda_Stat
FROM Intrari_Antet A
LEFT JOIN Furnizori F ON F.Cod_Partener = A.Cod_Furnizor
LEFT JOIN (SELECT Document_Numar, Document_Data, Document_Intern_Data, Cod_Furnizor,
                  SUM(Valoare_Valuta) AS Suma_Valuta, SUM(Valoare_Lei) AS Suma_Lei,
                  SUM(Valoare_Stat) AS Suma_Stat
           FROM Intrari_Continut
           GROUP BY Document_Numar, Document_Data, Document_Intern_Data, Cod_Furnizor) L
    ON L.Document_Numar = A.Document_Numar AND L.Document_Data = A.Document_Data
       AND L.Document_Intern_Data = A.Document_Intern_Data AND L.Cod_Furnizor = A.Cod_Furnizor;

/*@view Lista_Intrari
Document_Numar = Intrari_Antet.Document_Numar KEY
Document_Data = Intrari_Antet.Document_Data KEY
Document_Intern_Numar = Intrari_Antet.Document_Intern_Numar
Document_Intern_Data = Intrari_Antet.Document_Intern_Data KEY
Cod_Furnizor = Intrari_Antet.Cod_Furnizor KEY
Nume_Partener = Furnizori.Nume_Partener
Doc_Transport = Intrari_Antet.Doc_Transport
Tara_Expeditie = Intrari_Antet.Tara_Expeditie
Incoterms_COD = Intrari_Antet.Incoterms_COD
Moneda = Intrari_Antet.Moneda
Curs_Schimb = Intrari_Antet.Curs_Schimb
Tip_Operatiune = Intrari_Antet.Tip_Operatiune
Tip_Tranzactie = Intrari_Antet.Tip_Tranzactie
Proprietate = Intrari_Antet.Proprietate
Validat = Intrari_Antet.Validat
Valoare_Valuta NUMERIC(18,4)
Valoare_Lei NUMERIC(18,2)
Valoare_Stat NUMERIC(18,2)
Moneda_Stat VARCHAR(3)
*/

-- The export register: one row per invoice with its partners' names and the sums of its lines. The
-- value in the currency adds the invoice's added sums and its (negative) deducted sum, as the editor's
-- footer does; an invoice without lines shows no sums.

CREATE VIEW Lista_FactEXP AS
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
LEFT JOIN (SELECT Document_Numar, Document_Data, SUM(Valoare) AS Suma_Valuta,
                  SUM(Valoare_2) AS Suma_Materiale, SUM(Valoare_Lei) AS Suma_Lei,
                  SUM(Valoare_Stat) AS Suma_Stat
           FROM Factura_Export_Continut
           GROUP BY Document_Numar, Document_Data) L
    ON L.Document_Numar = A.Document_Numar AND L.Document_Data = A.Document_Data;

/*@view Lista_FactEXP
Document_Numar = Factura_Export_Antet.Document_Numar KEY
Document_Data = Factura_Export_Antet.Document_Data KEY
Data_Livrarii = Factura_Export_Antet.Data_Livrarii
Tip_Operatiune = Factura_Export_Antet.Tip_Operatiune
Nume_Destinatar VARCHAR(1000)
VAT_No_Destinatar = Factura_Export_Antet.VAT_No_Destinatar
Nume_Cumparator VARCHAR(1000)
VAT_No_Cumparator = Factura_Export_Antet.VAT_No_Cumparator
Scutit_TVA = Factura_Export_Antet.Scutit_TVA
SeIncaseaza = Factura_Export_Antet.SeIncaseaza
Cond_Livrare = Factura_Export_Antet.Cond_Livrare
Numar_Doc_Transport = Factura_Export_Antet.Numar_Doc_Transport
AutoNumar = Factura_Export_Antet.AutoNumar
Moneda = Factura_Export_Antet.Moneda
Curs_Schimb = Factura_Export_Antet.Curs_Schimb
Anulata = Factura_Export_Antet.Anulata
Inchisa = Factura_Export_Antet.Inchisa
Tip_Tranzactie = Factura_Export_Antet.Tip_Tranzactie
Mod_Calcul = Factura_Export_Antet.Mod_Calcul
Valoare_Valuta NUMERIC(18,4)
Valoare_Materiale NUMERIC(18,4)
Valoare_Lei NUMERIC(18,2)
Valoare_Stat NUMERIC(18,2)
Moneda_Stat VARCHAR(3)
*/

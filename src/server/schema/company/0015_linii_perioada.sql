-- The period line views: one row per document line with the columns of its document a user needs to
-- put a month right. Edits and deletes made through them are written to the line table by the line's
-- key; the document's own columns are only read.

CREATE VIEW Intrari_Toate AS
SELECT L.Document_Numar, L.Document_Data, L.Document_Intern_Data, L.Cod_Furnizor, A.Tip_Operatiune,
       A.Tip_Tranzactie, A.Tara_Expeditie, A.Moneda, A.Curs_Schimb, L.Document_Pozitia, L.Cod_MA_PF,
       L.Denumire, L.UM, L.Cantitate, L.Valoare_Valuta, L.Valoare_Lei, L.Tara_Origine, L.Net, L.Cod_Vamal,
       L.HS_UM_Supl, L.UM_Supl, L.Cantitate_Supl, L.Net_Unitar, L.PretUnitar_Valuta, A.Validat
FROM Intrari_Continut L
INNER JOIN Intrari_Antet A
    ON A.Document_Numar = L.Document_Numar AND A.Document_Data = L.Document_Data
       AND A.Document_Intern_Data = L.Document_Intern_Data AND A.Cod_Furnizor = L.Cod_Furnizor;

/*@view Intrari_Toate
Document_Numar = Intrari_Continut.Document_Numar KEY
Document_Data = Intrari_Continut.Document_Data KEY
Document_Intern_Data = Intrari_Continut.Document_Intern_Data KEY
Cod_Furnizor = Intrari_Continut.Cod_Furnizor KEY
Tip_Operatiune = Intrari_Antet.Tip_Operatiune
Tip_Tranzactie = Intrari_Antet.Tip_Tranzactie
Tara_Expeditie = Intrari_Antet.Tara_Expeditie
Moneda = Intrari_Antet.Moneda
Curs_Schimb = Intrari_Antet.Curs_Schimb
Document_Pozitia = Intrari_Continut.Document_Pozitia KEY
Cod_MA_PF = Intrari_Continut.Cod_MA_PF
Denumire = Intrari_Continut.Denumire
UM = Intrari_Continut.UM
Cantitate = Intrari_Continut.Cantitate
Valoare_Valuta = Intrari_Continut.Valoare_Valuta
Valoare_Lei = Intrari_Continut.Valoare_Lei
Tara_Origine = Intrari_Continut.Tara_Origine
Net = Intrari_Continut.Net
Cod_Vamal = Intrari_Continut.Cod_Vamal
HS_UM_Supl = Intrari_Continut.HS_UM_Supl
UM_Supl = Intrari_Continut.UM_Supl
Cantitate_Supl = Intrari_Continut.Cantitate_Supl
Net_Unitar = Intrari_Continut.Net_Unitar
PretUnitar_Valuta = Intrari_Continut.PretUnitar_Valuta
Validat = Intrari_Antet.Validat
*/

CREATE VIEW FactExp_Toate AS
SELECT L.Document_Numar, L.Document_Data, A.Data_Livrarii, A.Cod_Destinatar, A.Tip_Operatiune,
       A.Tip_Tranzactie, A.Cod_Tara_Vanzator, A.Moneda, A.Curs_Schimb, L.Pozitia, L.Cod_MA_PF, L.Denumire,
       L.UM, L.Cantitate, L.Valoare, L.Valoare_2, L.Valoare_Lei, L.Tara_Origine, L.Net, L.Cod_Vamal,
       L.HS_UM_Supl, L.UM_Supl, L.Cantitate_Supl, L.Net_Unitar, L.Pret_Unitar, L.Valoare_1,
       L.Mod_Calcul_Valoare, A.Inchisa AS INCHISA
FROM Factura_Export_Continut L
INNER JOIN Factura_Export_Antet A
    ON A.Document_Numar = L.Document_Numar AND A.Document_Data = L.Document_Data;

/*@view FactExp_Toate
Document_Numar = Factura_Export_Continut.Document_Numar KEY
Document_Data = Factura_Export_Continut.Document_Data KEY
Data_Livrarii = Factura_Export_Antet.Data_Livrarii
Cod_Destinatar = Factura_Export_Antet.Cod_Destinatar
Tip_Operatiune = Factura_Export_Antet.Tip_Operatiune
Tip_Tranzactie = Factura_Export_Antet.Tip_Tranzactie
Cod_Tara_Vanzator = Factura_Export_Antet.Cod_Tara_Vanzator
Moneda = Factura_Export_Antet.Moneda
Curs_Schimb = Factura_Export_Antet.Curs_Schimb
Pozitia = Factura_Export_Continut.Pozitia KEY
Cod_MA_PF = Factura_Export_Continut.Cod_MA_PF
Denumire = Factura_Export_Continut.Denumire
UM = Factura_Export_Continut.UM
Cantitate = Factura_Export_Continut.Cantitate
Valoare = Factura_Export_Continut.Valoare
Valoare_2 = Factura_Export_Continut.Valoare_2
Valoare_Lei = Factura_Export_Continut.Valoare_Lei
Tara_Origine = Factura_Export_Continut.Tara_Origine
Net = Factura_Export_Continut.Net
Cod_Vamal = Factura_Export_Continut.Cod_Vamal
HS_UM_Supl = Factura_Export_Continut.HS_UM_Supl
UM_Supl = Factura_Export_Continut.UM_Supl
Cantitate_Supl = Factura_Export_Continut.Cantitate_Supl
Net_Unitar = Factura_Export_Continut.Net_Unitar
Pret_Unitar = Factura_Export_Continut.Pret_Unitar
Valoare_1 = Factura_Export_Continut.Valoare_1
Mod_Calcul_Valoare = Factura_Export_Continut.Mod_Calcul_Valoare
INCHISA = Factura_Export_Antet.Inchisa
*/

-- Foreign partners. The editor reads them by position: 0 code, 1 name, 7 and 8 the country codes, 16 the
-- delivery terms; everything else reads the columns by name.

CREATE TABLE Furnizori (
    Cod_Partener CODE(20) NOT NULL PRIMARY KEY,
    Nume_Partener VARCHAR(150),
    Adresa_Partener VARCHAR(200),
    Cod_Postal_Partener VARCHAR(20),
    Oras_Partener VARCHAR(80),
    Tara_Partener VARCHAR(50),
    Reg_No VARCHAR(50),
    Cod_Tara_Partener CODE(2),
    Cod_Tara_Expeditie CODE(2),
    Tel_Partener VARCHAR(30),
    Fax_Partener VARCHAR(30),
    Persoana_Contact VARCHAR(50),
    VAT_No VARCHAR(30),
    Email VARCHAR(100),
    Banca_Partener VARCHAR(50),
    Cont_Partener VARCHAR(50),
    Incoterms_COD CODE(5)
);

CREATE INDEX Furnizori_VAT_No ON Furnizori (VAT_No);

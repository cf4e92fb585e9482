-- A company database of the customs-management program: purchases, deliveries by export declaration
-- and export invoices, each a header and its lines, with the key and value columns of the take-over.
-- Plain DDL that both engines run (a SQLite file, a PostgreSQL schema).
CREATE TABLE Intrari_Antet (
    Document_Numar VARCHAR(30) NOT NULL,
    Document_Data DATE NOT NULL,
    Document_Intern_Data DATE NOT NULL,
    Cod_Furnizor VARCHAR(20) NOT NULL,
    Tip_Tranzactie VARCHAR(5),
    Incoterms_COD VARCHAR(5),
    Mod_Transport VARCHAR(2),
    VAT_No_Vanzator VARCHAR(30),
    Tara_Furnizor VARCHAR(2),
    Tara_Expeditie VARCHAR(2),
    Moneda VARCHAR(3),
    Curs_Schimb NUMERIC(18,4),
    Factura_TVA SMALLINT DEFAULT 0,
    Proc_TVA NUMERIC(9,4),
    PRIMARY KEY (Document_Numar, Document_Data, Document_Intern_Data, Cod_Furnizor)
);

CREATE TABLE Intrari_Continut (
    Document_Numar VARCHAR(30) NOT NULL,
    Document_Data DATE NOT NULL,
    Document_Intern_Data DATE NOT NULL,
    Cod_Furnizor VARCHAR(20) NOT NULL,
    Document_Pozitia INTEGER NOT NULL,
    Cod_MA_PF VARCHAR(30),
    Denumire VARCHAR(250),
    UM VARCHAR(10),
    Cantitate NUMERIC(18,4),
    Valoare_Valuta NUMERIC(18,4),
    Tara_Origine VARCHAR(2),
    Net NUMERIC(18,4),
    Cod_Vamal VARCHAR(8),
    PRIMARY KEY (Document_Numar, Document_Data, Document_Intern_Data, Cod_Furnizor, Document_Pozitia)
);

CREATE TABLE Iesiri_Antet (
    Document_Numar VARCHAR(30) NOT NULL,
    Document_Data DATE NOT NULL,
    Data_Livrarii DATE,
    Tip_Tranzactie VARCHAR(5),
    Moneda VARCHAR(3),
    Mod_Calcul VARCHAR(2),
    Curs_Schimb NUMERIC(18,4),
    Cod_Cumparator VARCHAR(20),
    Cumparator VARCHAR(1000),
    VAT_No_Cumparator VARCHAR(30),
    Cod_Tara_Cumparator VARCHAR(2),
    Cod_Tara_Destinatar VARCHAR(2),
    Mod_Transport VARCHAR(2),
    Cond_Livrare VARCHAR(5),
    Scutit_TVA SMALLINT DEFAULT 0,
    Proc_TVA NUMERIC(9,4),
    PRIMARY KEY (Document_Numar, Document_Data)
);

CREATE TABLE Iesiri_Continut (
    Document_Numar VARCHAR(30) NOT NULL,
    Document_Data DATE NOT NULL,
    Pozitia INTEGER NOT NULL,
    Cod_MA_PF VARCHAR(30),
    Denumire VARCHAR(250),
    UM VARCHAR(10),
    Cantitate NUMERIC(18,4),
    Pret_Unitar NUMERIC(30,12),
    Valoare NUMERIC(18,4),
    Tara_Origine VARCHAR(2),
    Cod_Vamal VARCHAR(8),
    Net NUMERIC(18,4),
    PRIMARY KEY (Document_Numar, Document_Data, Pozitia)
);

CREATE TABLE Factura_Export_Antet (
    Document_Numar VARCHAR(30) NOT NULL,
    Document_Data DATE NOT NULL,
    Data_Livrarii DATE,
    Tip_Tranzactie VARCHAR(5),
    Moneda VARCHAR(3),
    Mod_Calcul VARCHAR(2),
    Curs_Schimb NUMERIC(18,4),
    Cod_Cumparator VARCHAR(20),
    Cumparator VARCHAR(1000),
    VAT_No_Cumparator VARCHAR(30),
    Cod_Tara_Cumparator VARCHAR(2),
    Cod_Tara_Destinatar VARCHAR(2),
    Mod_Transport VARCHAR(2),
    Cond_Livrare VARCHAR(5),
    Scutit_TVA SMALLINT DEFAULT 0,
    Proc_TVA NUMERIC(9,4),
    PRIMARY KEY (Document_Numar, Document_Data)
);

CREATE TABLE Factura_Export_Continut (
    Document_Numar VARCHAR(30) NOT NULL,
    Document_Data DATE NOT NULL,
    Pozitia INTEGER NOT NULL,
    Cod_MA_PF VARCHAR(30),
    Denumire VARCHAR(250),
    UM VARCHAR(10),
    Cantitate NUMERIC(18,4),
    Pret_Unitar NUMERIC(30,12),
    Valoare NUMERIC(18,4),
    Tara_Origine VARCHAR(2),
    Cod_Vamal VARCHAR(8),
    Net NUMERIC(18,4),
    PRIMARY KEY (Document_Numar, Document_Data, Pozitia)
);

-- Export invoices: the header, its lines and the additional-cost amount spread over the lines. An
-- invoice is known by its number and date; lines and the stored amount follow their header when it is
-- deleted or re-keyed. No key points to the partners or articles: imports write placeholders.

CREATE TABLE Factura_Export_Antet (
    Document_Numar CODE(30) NOT NULL,
    Document_Data DATE NOT NULL,
    Data_Livrarii DATE,
    Tip_Operatiune CODE(10),
    Tip_Tranzactie CODE(5),
    Moneda CODE(3),
    Mod_Calcul CODE(2),
    Curs_Schimb NUMERIC(18,4),
    SeIncaseaza FLAG DEFAULT 0,
    Info_Comanda TEXT,
    Info_Transport TEXT,
    Info_Ambalare TEXT,
    Explicatii_TVA TEXT,
    Alte_Comentarii TEXT,
    Text_Standard TEXT,
    Nr_DVE VARCHAR(30),
    Data_DVE DATE,
    Nume VARCHAR(100),
    Functie VARCHAR(100),
    Vanzator VARCHAR(1000),
    VAT_No_Vanzator VARCHAR(30),
    Cod_Vanzator VARCHAR(30),
    Cod_Tara_Vanzator CODE(2),
    Cod_Cumparator CODE(20),
    Cumparator VARCHAR(1000),
    VAT_No_Cumparator VARCHAR(30),
    Cod_Tara_Cumparator CODE(2),
    Cod_Destinatar CODE(20),
    Destinatar VARCHAR(1000),
    VAT_No_Destinatar VARCHAR(30),
    Cod_Tara_Destinatar CODE(2),
    Mod_Transport CODE(2),
    Cond_Livrare CODE(5),
    Loc_Livrare VARCHAR(100),
    Numar_Doc_Transport VARCHAR(50),
    AutoNumar VARCHAR(30),
    Nume_Delegat VARCHAR(100),
    Document_Delegat VARCHAR(50),
    Termen_Plata_Zile INTEGER,
    Info_Plata VARCHAR(200),
    Scutit_TVA FLAG DEFAULT 0,
    Proc_TVA NUMERIC(9,4),
    Op_Triunghiulara FLAG DEFAULT 0,
    TIP_OP_CONTA CODE(20),
    Adauga_desc_1 VARCHAR(100),
    Adauga_desc_2 VARCHAR(100),
    Adauga_desc_3 VARCHAR(100),
    Adauga_valoare_1 NUMERIC(18,4) DEFAULT 0,
    Adauga_valoare_2 NUMERIC(18,4) DEFAULT 0,
    Adauga_valoare_3 NUMERIC(18,4) DEFAULT 0,
    Scutit_TVA_1 FLAG DEFAULT 0,
    Scutit_TVA_2 FLAG DEFAULT 0,
    Scutit_TVA_3 FLAG DEFAULT 0,
    Scutit_TVA_4 FLAG DEFAULT 0,
    Scade_desc VARCHAR(100),
    Scade_valoare NUMERIC(18,4) DEFAULT 0,
    Inchisa FLAG NOT NULL DEFAULT 0,
    Anulata FLAG NOT NULL DEFAULT 0,
    PRIMARY KEY (Document_Numar, Document_Data)
);

-- The delivery date decides the month of an invoice.
CREATE INDEX Factura_Export_Antet_Data_Livrarii ON Factura_Export_Antet (Data_Livrarii);

-- The editor's lines query names the first thirty columns in this order and its grid addresses them by
-- position; the server completes the values in lei, the unit cost and the statistical value.
CREATE TABLE Factura_Export_Continut (
    Document_Numar CODE(30) NOT NULL,
    Document_Data DATE NOT NULL,
    Pozitia INTEGER NOT NULL,
    Cod_MA_PF CODE(30),
    Comanda VARCHAR(50),
    Comanda_Partener VARCHAR(50),
    Cod_MA_PF_Partener CODE(30),
    Denumire VARCHAR(250),
    Denumire_1 VARCHAR(250),
    UM VARCHAR(10),
    Cantitate NUMERIC(18,4),
    Pret_Unitar NUMERIC(30,12),
    Valoare NUMERIC(18,4),
    Tara_Origine CODE(2),
    Cod_Vamal CODE(8),
    HS_UM_Supl FLAG DEFAULT 0,
    UM_Supl CODE(15),
    Cantitate_Supl NUMERIC(18,4),
    Net NUMERIC(18,4) DEFAULT 0,
    Valoare_1 NUMERIC(18,4),
    Valoare_2 NUMERIC(18,4) DEFAULT 0,
    Valoare_3 NUMERIC(18,4) DEFAULT 0,
    Valoare_4 NUMERIC(18,4) DEFAULT 0,
    Valoare_5 NUMERIC(18,4) DEFAULT 0,
    Mod_Calcul_Valoare CODE(2),
    TVA NUMERIC(18,4),
    Net_Unitar NUMERIC(30,12),
    PretUnitar_Valuta_Cost NUMERIC(30,12),
    Valoare_Lei NUMERIC(18,2),
    Unitar_Valoare_2 NUMERIC(18,6) DEFAULT 0,
    Preluat VARCHAR(20),
    Valoare_Adaos_Lei NUMERIC(18,2) DEFAULT 0,
    Valoare_Stat NUMERIC(18,2),
    PRIMARY KEY (Document_Numar, Document_Data, Pozitia),
    FOREIGN KEY (Document_Numar, Document_Data)
        REFERENCES Factura_Export_Antet (Document_Numar, Document_Data)
        ON DELETE CASCADE ON UPDATE CASCADE
);

-- The additional-cost amount ("Calcul FOB") of an invoice: amount in its currency, the currency and its
-- rate. No row means no amount.
CREATE TABLE Iesiri_Redistribuie_Total (
    Document_Numar CODE(30) NOT NULL,
    Document_Data DATE NOT NULL,
    Valoare_Transport NUMERIC(18,6),
    Valoare_Transport_Moneda CODE(3),
    Valoare_Transport_Curs NUMERIC(18,4),
    PRIMARY KEY (Document_Numar, Document_Data),
    FOREIGN KEY (Document_Numar, Document_Data)
        REFERENCES Factura_Export_Antet (Document_Numar, Document_Data)
        ON DELETE CASCADE ON UPDATE CASCADE
);

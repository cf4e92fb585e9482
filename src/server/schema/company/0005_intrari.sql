-- Purchase documents: the header, its lines and the additional-cost amount spread over the lines.
-- A document is known by its number, date, reception date and supplier; lines and the stored amount
-- follow their header when it is deleted or re-keyed. No key points to the partners: imports write
-- placeholder suppliers.

CREATE TABLE Intrari_Antet (
    Document_Numar CODE(30) NOT NULL,
    Document_Data DATE NOT NULL,
    Document_Intern_Numar VARCHAR(30),
    Document_Intern_Data DATE NOT NULL,
    Cod_Furnizor CODE(20) NOT NULL,
    Tip_Document CODE(10),
    Tip_Operatiune CODE(10),
    Tip_Tranzactie CODE(5),
    Incoterms_COD CODE(5),
    Mod_Transport CODE(2),
    TIP_OP_CONTA CODE(20),
    Incoterms_Loc VARCHAR(100),
    VAT_No_Vanzator VARCHAR(30),
    Tara_Furnizor CODE(2),
    Tara_Expeditie CODE(2),
    Moneda CODE(3),
    Curs_Schimb NUMERIC(18,4),
    Doc_Transport VARCHAR(50),
    Transportator VARCHAR(100),
    Auto_Nr VARCHAR(30),
    DV_Numar VARCHAR(30),
    DV_Data DATE,
    Val_desc_1 VARCHAR(100),
    Val_desc_2 VARCHAR(100),
    Val_desc_3 VARCHAR(100),
    Val_1 NUMERIC(18,4) DEFAULT 0,
    Val_2 NUMERIC(18,4) DEFAULT 0,
    Val_3 NUMERIC(18,4) DEFAULT 0,
    Observatii VARCHAR(2000),
    Proprietate FLAG DEFAULT 1,
    Op_Triunghiulara FLAG DEFAULT 0,
    Factura_TVA FLAG DEFAULT 0,
    Proc_TVA NUMERIC(9,4) DEFAULT 19,
    Validat FLAG NOT NULL DEFAULT 0,
    PRIMARY KEY (Document_Numar, Document_Data, Document_Intern_Data, Cod_Furnizor)
);

-- The reception date decides the month of a document.
CREATE INDEX Intrari_Antet_Data_Receptie ON Intrari_Antet (Document_Intern_Data);

-- The editor lists the first twenty columns by name; the server fills the values in lei.
CREATE TABLE Intrari_Continut (
    Document_Numar CODE(30) NOT NULL,
    Document_Data DATE NOT NULL,
    Document_Intern_Data DATE NOT NULL,
    Cod_Furnizor CODE(20) NOT NULL,
    Document_Pozitia INTEGER NOT NULL,
    Cod_MA_PF CODE(30),
    Denumire VARCHAR(250),
    UM VARCHAR(10),
    Cantitate NUMERIC(18,4),
    Valoare_Valuta NUMERIC(18,4),
    Tara_Origine CODE(2),
    Net NUMERIC(18,4),
    Cod_Vamal CODE(8),
    HS_UM_Supl FLAG DEFAULT 0,
    UM_Supl CODE(15),
    Cantitate_Supl NUMERIC(18,4),
    Net_Unitar NUMERIC(30,12),
    PretUnitar_Valuta NUMERIC(30,12),
    Valoare_TVA NUMERIC(18,4),
    Proc_TVA NUMERIC(9,4),
    PretUnitar_Valuta_Cost NUMERIC(30,12),
    Valoare_Lei NUMERIC(18,2),
    Proc_Taxe NUMERIC(9,4),
    Valoare_Taxe NUMERIC(18,2),
    Proc_Altele NUMERIC(9,4),
    Valoare_Altele NUMERIC(18,2),
    Arhivat FLAG DEFAULT 0,
    Preluat VARCHAR(20),
    Valoare_Adaos_Lei NUMERIC(18,2) DEFAULT 0,
    Valoare_Stat NUMERIC(18,2),
    PRIMARY KEY (Document_Numar, Document_Data, Document_Intern_Data, Cod_Furnizor, Document_Pozitia),
    FOREIGN KEY (Document_Numar, Document_Data, Document_Intern_Data, Cod_Furnizor)
        REFERENCES Intrari_Antet (Document_Numar, Document_Data, Document_Intern_Data, Cod_Furnizor)
        ON DELETE CASCADE ON UPDATE CASCADE
);

-- The additional-cost amount ("Calcul CIF") of a document: amount in its currency, the currency and
-- its rate. No row means no amount.
CREATE TABLE Intrari_Redistribuire_Total (
    Document_Numar CODE(30) NOT NULL,
    Document_Data DATE NOT NULL,
    Document_Intern_Data DATE NOT NULL,
    Cod_Furnizor CODE(20) NOT NULL,
    Valoare_Transport NUMERIC(18,6),
    Valoare_Transport_Moneda CODE(3),
    Valoare_Transport_Curs NUMERIC(18,4),
    PRIMARY KEY (Document_Numar, Document_Data, Document_Intern_Data, Cod_Furnizor),
    FOREIGN KEY (Document_Numar, Document_Data, Document_Intern_Data, Cod_Furnizor)
        REFERENCES Intrari_Antet (Document_Numar, Document_Data, Document_Intern_Data, Cod_Furnizor)
        ON DELETE CASCADE ON UPDATE CASCADE
);

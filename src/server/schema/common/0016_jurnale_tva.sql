-- VAT journals, read by position: code, description, the sales and purchase flags and the journal columns.

CREATE TABLE Jurnale_TVA (
    Cod_Jurnal CODE(10) NOT NULL PRIMARY KEY,
    Descriere_Jurnal VARCHAR(200),
    Vanzari FLAG DEFAULT 0,
    Cumparari FLAG DEFAULT 0,
    Coloana_Vanzari SMALLINT,
    Coloana_Cumparari SMALLINT
);

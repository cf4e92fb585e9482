-- Packages of an invoice line. The twelve columns are read by position; two rows may carry the same
-- line, kind and label, so rows are told apart by a row identity kept after them (the connection hides it).

CREATE TABLE Factura_Export_Ambalare (
    Document_Numar CODE(30) NOT NULL,
    Document_Data DATE NOT NULL,
    Pozitia INTEGER NOT NULL,
    Cod_MA_PF CODE(30),
    Cod_Ambalaj CODE(20) NOT NULL,
    Pachet_Principal FLAG DEFAULT 0,
    Eticheta_Pachet VARCHAR(50) NOT NULL,
    Nr_Pachete NUMERIC(18,2) DEFAULT 0,
    Lungime NUMERIC(18,2) DEFAULT 0,
    Latime NUMERIC(18,2) DEFAULT 0,
    Inaltime NUMERIC(18,2) DEFAULT 0,
    Greutate_Ambalaj NUMERIC(18,4) DEFAULT 0,
    FOREIGN KEY (Document_Numar, Document_Data, Pozitia)
        REFERENCES Factura_Export_Continut (Document_Numar, Document_Data, Pozitia)
        ON DELETE CASCADE ON UPDATE CASCADE
);

-- Added apart from the table so that the column catalogue lists only the twelve columns.
ALTER TABLE Factura_Export_Ambalare ADD COLUMN qo_row_id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY;

CREATE INDEX Factura_Export_Ambalare_Linie ON Factura_Export_Ambalare (Document_Numar, Document_Data, Pozitia);

-- The destination tables a column row of an import structure may name, per destination; the flag marks
-- a document header table, whose columns belong to the document header. Read by position: the table
-- name, the destination, the flag.

CREATE TABLE Cmb_Tabel (
    Tabel_Destinatie CODE(128) NOT NULL,
    Destinatia CODE(20) NOT NULL,
    Antet FLAG DEFAULT 0,
    PRIMARY KEY (Destinatia, Tabel_Destinatie)
);

INSERT INTO Cmb_Tabel (Tabel_Destinatie, Destinatia, Antet) VALUES
    ('Intrari_Antet', 'ACHIZITIE', 1),
    ('Intrari_Continut', 'ACHIZITIE', 0),
    ('Factura_Export_Antet', 'LIVRARE', 1),
    ('Factura_Export_Continut', 'LIVRARE', 0);

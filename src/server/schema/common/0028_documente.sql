-- Kinds of purchase documents offered in the purchase header ("FACT" is also what package imports put
-- when a document names none).

CREATE TABLE Documente (
    COD_DOC CODE(10) NOT NULL PRIMARY KEY,
    DESC_DOC VARCHAR(100)
);

INSERT INTO Documente (COD_DOC, DESC_DOC) VALUES
    ('FACT', 'Factura'),
    ('AVIZ', 'Aviz de insotire a marfii'),
    ('PROF', 'Factura proforma');

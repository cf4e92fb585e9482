-- Operation kinds: read by position everywhere (code, description, three flags), so exactly these five
-- columns in this order.

CREATE TABLE Tip_Operatiune (
    Cod_OP CODE(10) NOT NULL PRIMARY KEY,
    Descriere_OP VARCHAR(200),
    Intrastat FLAG DEFAULT 0,
    Raport_UE FLAG DEFAULT 0,
    Non_Transfer FLAG DEFAULT 0
);

INSERT INTO Tip_Operatiune (Cod_OP, Descriere_OP, Intrastat, Raport_UE, Non_Transfer) VALUES
    ('UE', 'Operatiune intracomunitara', 1, 1, 0),
    ('UE_NT', 'Operatiune intracomunitara fara transfer de proprietate', 1, 1, 1),
    ('RO', 'Operatiune interna', 0, 0, 0),
    ('EXT', 'Operatiune extracomunitara', 0, 0, 0);

-- Articles, exactly these nine columns in this order (read by position).

CREATE TABLE MA (
    Cod_MA_PF CODE(30) NOT NULL PRIMARY KEY,
    Denumire_RO VARCHAR(250),
    Denumire_EN VARCHAR(250),
    UM VARCHAR(10),
    Cod_Vamal CODE(8),
    Greutate_Neta NUMERIC(18,4) DEFAULT 0,
    Pret_Unitar NUMERIC(18,6) DEFAULT 0,
    Tara_Origine CODE(2),
    PU_Materiale NUMERIC(18,6) DEFAULT 0
);

-- Declaration lines: one month of arrivals (TIP 'I') or dispatches (TIP 'O') of one company. The editor
-- reads the table by position, so exactly these 22 columns in this order. Year and month are the text the
-- windows pass ('2024', '3': no leading zero); the procedures compare them as numbers.

CREATE TABLE INTRASTAT (
    TIP CODE(1) NOT NULL,
    Cod_Fiscal CODE(30) NOT NULL,
    Anul CODE(4) NOT NULL,
    Luna CODE(2) NOT NULL,
    Pozitia INTEGER NOT NULL,
    Cod_NC CODE(8),
    Descriere VARCHAR(1000),
    Tara_Orig CODE(2),
    Tara_Exp CODE(2),
    Tara_Dest CODE(2),
    Val_Fiscala NUMERIC(18,2),
    Val_Stat NUMERIC(18,2),
    Net NUMERIC(18,3),
    Cantitate NUMERIC(18,4),
    Cod_UMS CODE(15),
    Val_UMS NUMERIC(18,3),
    Nat_Tranz CODE(5),
    Incoterms CODE(5),
    Mod_Transp CODE(2),
    Probleme FLAG DEFAULT 0,
    VAT_Tara CODE(2),
    VAT_ID VARCHAR(30),
    PRIMARY KEY (TIP, Cod_Fiscal, Anul, Luna, Pozitia)
);

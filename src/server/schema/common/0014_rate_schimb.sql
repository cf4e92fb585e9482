-- Exchange rates typed by the users: lei per unit of a currency, valid from a day on.

CREATE TABLE Rate_Schimb (
    Moneda CODE(3) NOT NULL,
    Data_Curs DATE NOT NULL,
    Curs_Schimb NUMERIC(18,4),
    PRIMARY KEY (Moneda, Data_Curs)
);

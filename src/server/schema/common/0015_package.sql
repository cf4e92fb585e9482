-- Package kinds of the packing lists: mass in kg, sizes in cm.

CREATE TABLE Package (
    Cod_Ambalaj CODE(20) NOT NULL PRIMARY KEY,
    Descriere_Ambalaj VARCHAR(200),
    Descriere_Ambalaj_EN VARCHAR(200),
    Greutate NUMERIC(18,4),
    Lungime NUMERIC(18,2),
    Latime NUMERIC(18,2),
    Inaltime NUMERIC(18,2)
);

INSERT INTO Package (Cod_Ambalaj, Descriere_Ambalaj, Descriere_Ambalaj_EN, Greutate, Lungime, Latime, Inaltime)
VALUES
    ('PAL', 'Palet EUR', 'EUR pallet', 25, 120, 80, 15),
    ('CUT', 'Cutie carton', 'Cardboard box', 0.5, 60, 40, 40),
    ('SAC', 'Sac', 'Bag', 0.2, 80, 50, 10);

-- Supplementary units of the customs tariff, coded as the statistics institute's tariff file writes them
-- (the code goes into the declaration as it stands).

CREATE TABLE UM (
    UM_COD CODE(15) NOT NULL PRIMARY KEY,
    UM_DESC VARCHAR(100)
);

INSERT INTO UM (UM_COD, UM_DESC) VALUES
    ('p/st', 'Numar de bucati'),
    ('100 p/st', 'Suta de bucati'),
    ('1.000 p/st', 'Mie de bucati'),
    ('m', 'Metru'),
    ('m2', 'Metru patrat'),
    ('m3', 'Metru cub'),
    ('1.000 m3', 'Mie de metri cubi'),
    ('l', 'Litru'),
    ('l alc. 100%', 'Litru de alcool pur (100%)'),
    ('pa', 'Numar de perechi'),
    ('c/k', 'Carat (1 carat metric = 0,2 g)'),
    ('ce/el', 'Numar de celule'),
    ('ct/l', 'Capacitate de transport in tone'),
    ('G', 'Gram'),
    ('gi F/S', 'Gram de izotopi fisionabili'),
    ('Kg 90% sdt.', 'Kilogram de substanta uscata 90%'),
    ('Kg N', 'Kilogram de azot'),
    ('Kg P2O5', 'Kilogram de pentaoxid de difosfor'),
    ('Kg K2O', 'Kilogram de oxid de potasiu'),
    ('Kg H2O2', 'Kilogram de peroxid de hidrogen'),
    ('Kg KOH', 'Kilogram de hidroxid de potasiu'),
    ('Kg NaOH', 'Kilogram de hidroxid de sodiu'),
    ('Kg U', 'Kilogram de uraniu'),
    ('Kg met. am.', 'Kilogram de metilamine'),
    ('Kg/net eda', 'Kilogram greutate neta scursa'),
    ('TJ', 'Terajoule (putere calorica superioara)');

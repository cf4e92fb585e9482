-- The customs tariff of 2024 (Combined Nomenclature, Romanian texts): the supplementary units its codes use, each added where the list lacks it, 27 rows.
-- Written by qo_convert_tariff from CN_2024.xml.gz; change the converter or its source and rerun it
-- (README) rather than editing this file.

INSERT INTO UM (UM_COD, UM_DESC) SELECT '1.000 KWh', 'Mie de kilowati-ora' WHERE NOT EXISTS (SELECT 1 FROM UM WHERE UM_COD = '1.000 KWh');
INSERT INTO UM (UM_COD, UM_DESC) SELECT '1.000 m3', 'Mie de metri cubi' WHERE NOT EXISTS (SELECT 1 FROM UM WHERE UM_COD = '1.000 m3');
INSERT INTO UM (UM_COD, UM_DESC) SELECT '1.000 p/st', 'Mie de bucati' WHERE NOT EXISTS (SELECT 1 FROM UM WHERE UM_COD = '1.000 p/st');
INSERT INTO UM (UM_COD, UM_DESC) SELECT '100 p/st', 'Suta de bucati' WHERE NOT EXISTS (SELECT 1 FROM UM WHERE UM_COD = '100 p/st');
INSERT INTO UM (UM_COD, UM_DESC) SELECT 'G', 'Gram' WHERE NOT EXISTS (SELECT 1 FROM UM WHERE UM_COD = 'G');
INSERT INTO UM (UM_COD, UM_DESC) SELECT 'Kg 90% sdt.', 'Kilogram de substanta uscata 90%' WHERE NOT EXISTS (SELECT 1 FROM UM WHERE UM_COD = 'Kg 90% sdt.');
INSERT INTO UM (UM_COD, UM_DESC) SELECT 'Kg H2O2', 'Kilogram de peroxid de hidrogen' WHERE NOT EXISTS (SELECT 1 FROM UM WHERE UM_COD = 'Kg H2O2');
INSERT INTO UM (UM_COD, UM_DESC) SELECT 'Kg K2O', 'Kilogram de oxid de potasiu' WHERE NOT EXISTS (SELECT 1 FROM UM WHERE UM_COD = 'Kg K2O');
INSERT INTO UM (UM_COD, UM_DESC) SELECT 'Kg KOH', 'Kilogram de hidroxid de potasiu' WHERE NOT EXISTS (SELECT 1 FROM UM WHERE UM_COD = 'Kg KOH');
INSERT INTO UM (UM_COD, UM_DESC) SELECT 'Kg N', 'Kilogram de azot' WHERE NOT EXISTS (SELECT 1 FROM UM WHERE UM_COD = 'Kg N');
INSERT INTO UM (UM_COD, UM_DESC) SELECT 'Kg NaOH', 'Kilogram de hidroxid de sodiu' WHERE NOT EXISTS (SELECT 1 FROM UM WHERE UM_COD = 'Kg NaOH');
INSERT INTO UM (UM_COD, UM_DESC) SELECT 'Kg P2O5', 'Kilogram de pentaoxid de difosfor' WHERE NOT EXISTS (SELECT 1 FROM UM WHERE UM_COD = 'Kg P2O5');
INSERT INTO UM (UM_COD, UM_DESC) SELECT 'Kg U', 'Kilogram de uraniu' WHERE NOT EXISTS (SELECT 1 FROM UM WHERE UM_COD = 'Kg U');
INSERT INTO UM (UM_COD, UM_DESC) SELECT 'Kg met. am.', 'Kilogram de metilamine' WHERE NOT EXISTS (SELECT 1 FROM UM WHERE UM_COD = 'Kg met. am.');
INSERT INTO UM (UM_COD, UM_DESC) SELECT 'Kg/net eda', 'Kilogram greutate neta scursa' WHERE NOT EXISTS (SELECT 1 FROM UM WHERE UM_COD = 'Kg/net eda');
INSERT INTO UM (UM_COD, UM_DESC) SELECT 'TJ', 'Terajoule (putere calorica superioara)' WHERE NOT EXISTS (SELECT 1 FROM UM WHERE UM_COD = 'TJ');
INSERT INTO UM (UM_COD, UM_DESC) SELECT 'c/k', 'Carat (1 carat metric = 0,2 g)' WHERE NOT EXISTS (SELECT 1 FROM UM WHERE UM_COD = 'c/k');
INSERT INTO UM (UM_COD, UM_DESC) SELECT 'ce/el', 'Numar de celule' WHERE NOT EXISTS (SELECT 1 FROM UM WHERE UM_COD = 'ce/el');
INSERT INTO UM (UM_COD, UM_DESC) SELECT 'ct/l', 'Capacitate de transport in tone' WHERE NOT EXISTS (SELECT 1 FROM UM WHERE UM_COD = 'ct/l');
INSERT INTO UM (UM_COD, UM_DESC) SELECT 'gi F/S', 'Gram de izotopi fisionabili' WHERE NOT EXISTS (SELECT 1 FROM UM WHERE UM_COD = 'gi F/S');
INSERT INTO UM (UM_COD, UM_DESC) SELECT 'l', 'Litru' WHERE NOT EXISTS (SELECT 1 FROM UM WHERE UM_COD = 'l');
INSERT INTO UM (UM_COD, UM_DESC) SELECT 'l alc. 100%', 'Litru de alcool pur (100%)' WHERE NOT EXISTS (SELECT 1 FROM UM WHERE UM_COD = 'l alc. 100%');
INSERT INTO UM (UM_COD, UM_DESC) SELECT 'm', 'Metru' WHERE NOT EXISTS (SELECT 1 FROM UM WHERE UM_COD = 'm');
INSERT INTO UM (UM_COD, UM_DESC) SELECT 'm2', 'Metru patrat' WHERE NOT EXISTS (SELECT 1 FROM UM WHERE UM_COD = 'm2');
INSERT INTO UM (UM_COD, UM_DESC) SELECT 'm3', 'Metru cub' WHERE NOT EXISTS (SELECT 1 FROM UM WHERE UM_COD = 'm3');
INSERT INTO UM (UM_COD, UM_DESC) SELECT 'p/st', 'Numar de bucati' WHERE NOT EXISTS (SELECT 1 FROM UM WHERE UM_COD = 'p/st');
INSERT INTO UM (UM_COD, UM_DESC) SELECT 'pa', 'Numar de perechi' WHERE NOT EXISTS (SELECT 1 FROM UM WHERE UM_COD = 'pa');

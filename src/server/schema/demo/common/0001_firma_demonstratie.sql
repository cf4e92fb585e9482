-- The demonstration company, listed at login on a fresh installation so that a new user gets in. Its
-- fiscal code is fictitious; its database is the demonstration image QO_Demo.
INSERT INTO Firme (Cod_Fiscal, Nume_Firma, Adresa_Firma, Oras_Firma, Judet_Firma, CodPostal_Firma, Tara_Firma,
                   Tel_Firma, Persoana_Contact, Reg_No_Firma, Email_Firma, DataBaseName, Persoana_Intrastat,
                   Functie_1, Nume_1, ValoareStatistica)
VALUES ('RO99999999', 'FIRMA DEMONSTRATIE SRL', 'Str. Exemplului nr. 1', 'Bucuresti', 'Bucuresti', '010011',
        'Romania', '021 000 00 00', 'Ion Popescu', 'J40/0000/2020', 'intrastat@firma-demo.ro', 'QO_Demo',
        'Ion Popescu', 'Administrator', 'Ion Popescu', 0);

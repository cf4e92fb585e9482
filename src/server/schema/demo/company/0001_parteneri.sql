-- Foreign partners of the demonstration company, all in member states of the Union.
INSERT INTO Furnizori (Cod_Partener, Nume_Partener, Adresa_Partener, Cod_Postal_Partener, Oras_Partener,
                       Tara_Partener, Reg_No, Cod_Tara_Partener, Cod_Tara_Expeditie, Tel_Partener, Fax_Partener,
                       Persoana_Contact, VAT_No, Email, Banca_Partener, Cont_Partener, Incoterms_COD) VALUES
    ('DE001', 'Muster Handels GmbH', 'Industriestrasse 12', '70173', 'Stuttgart', 'Germania', 'HRB 000001',
     'DE', 'DE', '+49 711 000000', '', 'Hans Muster', 'DE000000001', 'einkauf@muster-handels.example', '', '',
     'DAP'),
    ('IT001', 'Esempio Forniture SRL', 'Via Roma 5', '20121', 'Milano', 'Italia', 'MI-000002', 'IT', 'IT',
     '+39 02 000000', '', 'Marco Rossi', 'IT00000000002', 'ordini@esempio.example', '', '', 'EXW'),
    ('FR001', 'Exemple Distribution SA', 'Rue de la Paix 8', '69002', 'Lyon', 'Franta', 'RCS 000003', 'FR',
     'FR', '+33 4 00000000', '', 'Jean Dupont', 'FR00000000003', 'achats@exemple.example', '', '', 'FCA'),
    ('HU001', 'Minta Kereskedelmi Kft', 'Fo utca 3', '1011', 'Budapest', 'Ungaria', 'Cg 00-00-000004', 'HU',
     'HU', '+36 1 0000000', '', 'Nagy Peter', 'HU00000004', 'rendeles@minta.example', '', '', 'DAP'),
    ('PL001', 'Przyklad Sp. z o.o.', 'ul. Dluga 10', '00-001', 'Warszawa', 'Polonia', 'KRS 0000000005', 'PL',
     'DE', '+48 22 0000000', '', 'Jan Kowalski', 'PL0000000005', 'zakupy@przyklad.example', '', '', 'CPT'),
    ('AT001', 'Beispiel Export AG', 'Ringstrasse 1', '1010', 'Wien', 'Austria', 'FN 000006a', 'AT', 'AT',
     '+43 1 0000000', '', 'Anna Huber', 'ATU00000006', 'office@beispiel.example', '', '', 'DDP');

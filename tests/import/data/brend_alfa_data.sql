-- Documents of the company Brend_Alfa: March 2024 and one purchase of April.
INSERT INTO Intrari_Antet (Document_Numar, Document_Data, Document_Intern_Data, Cod_Furnizor, Tip_Tranzactie,
    Mod_Transport, VAT_No_Vanzator, Tara_Furnizor, Tara_Expeditie, Moneda, Curs_Schimb, Factura_TVA, Proc_TVA) VALUES
    ('F100', '2024-03-05', '2024-03-06', 'DE01', '11', '3', 'DE111', 'DE', 'DE', 'EUR', 5, 0, 19),
    ('F101', '2024-03-28', '2024-03-29', 'RO01', '11', '3', 'RO222', 'RO', 'RO', 'EUR', 5, 0, 19),
    ('F200', '2024-04-02', '2024-04-03', 'DE01', '11', '3', 'DE111', 'DE', 'DE', 'EUR', 5, 0, 19);
INSERT INTO Intrari_Continut (Document_Numar, Document_Data, Document_Intern_Data, Cod_Furnizor, Document_Pozitia,
    Cod_MA_PF, Denumire, UM, Cantitate, Valoare_Valuta, Tara_Origine, Net, Cod_Vamal) VALUES
    ('F100', '2024-03-05', '2024-03-06', 'DE01', 1, 'A1', 'Paltoane', 'buc', 10, 100, 'DE', 5, '61012010'),
    ('F100', '2024-03-05', '2024-03-06', 'DE01', 2, 'A2', 'Matase', 'kg', 3, 60, 'CN', 3, '50020000'),
    ('F101', '2024-03-28', '2024-03-29', 'RO01', 1, 'A1', 'Paltoane', 'buc', 4, 40, 'RO', 2, '61012010'),
    ('F200', '2024-04-02', '2024-04-03', 'DE01', 1, 'A1', 'Paltoane', 'buc', 7, 70, 'DE', 3, '61012010');
INSERT INTO Iesiri_Antet (Document_Numar, Document_Data, Data_Livrarii, Tip_Tranzactie, Moneda, Mod_Calcul,
    Curs_Schimb, Cod_Cumparator, Cumparator, VAT_No_Cumparator, Cod_Tara_Cumparator, Cod_Tara_Destinatar,
    Mod_Transport, Cond_Livrare, Scutit_TVA, Proc_TVA) VALUES
    ('L10', '2024-03-10', '2024-03-10', '11', 'EUR', '1', 5, 'C1', 'Client Gmbh', 'DE9', 'DE', 'DE', '3', 'EXW', 1, 0);
INSERT INTO Iesiri_Continut (Document_Numar, Document_Data, Pozitia, Cod_MA_PF, Denumire, UM, Cantitate,
    Pret_Unitar, Valoare, Tara_Origine, Cod_Vamal, Net) VALUES
    ('L10', '2024-03-10', 1, 'A1', 'Paltoane', 'buc', 2, 50, 100, 'RO', '61012010', 1);
INSERT INTO Factura_Export_Antet (Document_Numar, Document_Data, Data_Livrarii, Tip_Tranzactie, Moneda, Mod_Calcul,
    Curs_Schimb, Cod_Cumparator, Cumparator, VAT_No_Cumparator, Cod_Tara_Cumparator, Cod_Tara_Destinatar,
    Mod_Transport, Cond_Livrare, Scutit_TVA, Proc_TVA) VALUES
    ('E20', '2024-03-11', '2024-03-12', '11', 'EUR', '1', 5, 'C2', 'Client SARL', 'FR8', 'FR', 'FR', '3', 'EXW', 1, 0);
INSERT INTO Factura_Export_Continut (Document_Numar, Document_Data, Pozitia, Cod_MA_PF, Denumire, UM, Cantitate,
    Pret_Unitar, Valoare, Tara_Origine, Cod_Vamal, Net) VALUES
    ('E20', '2024-03-11', 1, 'A2', 'Matase', 'kg', 5, 20, 100, 'RO', '50020000', 5);

-- Purchase documents of the demonstration company for February 2024: five invoices from suppliers in
-- member states, in euro, with their values in lei completed as the server completes them (one carries
-- invoiced transport spread over its lines, one an additional cost up to the border, the first is
-- validated). The supplementary units are those the 2024 tariff gives each code, counted in pieces.
INSERT INTO Intrari_Antet (Document_Numar, Document_Data, Document_Intern_Numar, Document_Intern_Data, Cod_Furnizor,
                           Tip_Document, Tip_Operatiune, Tip_Tranzactie, Incoterms_COD, Mod_Transport, TIP_OP_CONTA,
                           Incoterms_Loc, VAT_No_Vanzator, Tara_Furnizor, Tara_Expeditie, Moneda, Curs_Schimb,
                           Doc_Transport, Transportator, Auto_Nr, DV_Numar, DV_Data, Val_desc_1, Val_desc_2,
                           Val_desc_3, Val_1, Val_2, Val_3, Observatii, Proprietate, Op_Triunghiulara, Factura_TVA,
                           Proc_TVA, Validat) VALUES
    ('DE-2024-0117', '2024-02-01', 'NR-001', '2024-02-05', 'DE001', 'FACT', 'UE', '1.1', 'DAP', '3', NULL, 'Depozit Bucuresti', NULL, 'DE', 'DE', 'EUR', 4.9742, 'CMR 240117', 'Spedition Muster GmbH', 'S-MH 1234', NULL, NULL, NULL, NULL, NULL, 0, 0, 0, NULL, 1, 0, 0, 19, 1),
    ('IT/0452', '2024-02-06', 'NR-002', '2024-02-08', 'IT001', 'FACT', 'UE', '1.1', 'EXW', '3', NULL, NULL, NULL, 'IT', 'IT', 'EUR', 4.9761, 'CMR 0452', 'Trasporti Esempio SRL', 'MI 452 XY', NULL, NULL, NULL, NULL, NULL, 0, 0, 0, NULL, 1, 0, 0, 19, 0),
    ('FR-88213', '2024-02-12', 'NR-003', '2024-02-14', 'FR001', 'FACT', 'UE', '1.1', 'FCA', '3', NULL, NULL, NULL, 'FR', 'FR', 'EUR', 4.9718, 'CMR 88213', 'Transports Exemple SA', 'AB-123-CD', NULL, NULL, 'Transport facturat', NULL, NULL, 320.00, 0, 0, NULL, 1, 0, 0, 19, 0),
    ('PL/2024/031', '2024-02-19', 'NR-004', '2024-02-21', 'PL001', 'FACT', 'UE', '1.1', 'CPT', '3', NULL, 'Depozit Bucuresti', NULL, 'PL', 'DE', 'EUR', 4.9735, 'CMR 31-2024', 'Przyklad Logistyka', 'WX 31000', NULL, NULL, NULL, NULL, NULL, 0, 0, 0, NULL, 1, 0, 0, 19, 0),
    ('DE-2024-0198', '2024-02-23', 'NR-005', '2024-02-27', 'DE001', 'FACT', 'UE', '1.1', 'DAP', '3', NULL, 'Depozit Bucuresti', NULL, 'DE', 'DE', 'EUR', 4.9754, 'AWB 7100', 'Spedition Muster GmbH', NULL, NULL, NULL, NULL, NULL, NULL, 0, 0, 0, NULL, 1, 0, 0, 19, 0);

INSERT INTO Intrari_Continut (Document_Numar, Document_Data, Document_Intern_Data, Cod_Furnizor, Document_Pozitia,
                              Cod_MA_PF, Denumire, UM, Cantitate, Valoare_Valuta, Tara_Origine, Net, Cod_Vamal,
                              HS_UM_Supl, UM_Supl, Cantitate_Supl, Net_Unitar, PretUnitar_Valuta, Valoare_TVA, Proc_TVA,
                              PretUnitar_Valuta_Cost, Valoare_Lei, Proc_Taxe, Valoare_Taxe, Proc_Altele,
                              Valoare_Altele, Arhivat, Preluat, Valoare_Adaos_Lei, Valoare_Stat) VALUES
    ('DE-2024-0117', '2024-02-01', '2024-02-05', 'DE001', 1, 'ART005', 'Surub inox', 'KG', 250, 6850.0000, 'DE', 250.0000, '73181210', 0, NULL, NULL, 1, 27.40, NULL, 19, 27.400000000000, 34073.27, 0, 0, 0, 0, 0, NULL, 0.00, 34073.27),
    ('DE-2024-0117', '2024-02-01', '2024-02-05', 'DE001', 2, 'ART015', 'Scaun auto', 'BUC', 12, 7380.0000, 'DE', 168.0000, '94012000', 0, NULL, NULL, 14, 615.00, NULL, 19, 615.000000000000, 36709.60, 0, 0, 0, 0, 0, NULL, 0.00, 36709.60),
    ('DE-2024-0117', '2024-02-01', '2024-02-05', 'DE001', 3, 'ART001', 'Tastatura USB', 'BUC', 40, 1756.0000, 'CN', 24.0000, '84716060', 1, 'p/st', 40, 0.6, 43.90, NULL, 19, 43.900000000000, 8734.70, 0, 0, 0, 0, 0, NULL, 0.00, 8734.70),
    ('IT/0452', '2024-02-06', '2024-02-08', 'IT001', 1, 'ART014', 'Aparat aer conditionat split', 'BUC', 10, 20500.0000, 'IT', 320.0000, '84151090', 0, NULL, NULL, 32, 2050.00, NULL, 19, 2050.000000000000, 102010.05, 0, 0, 0, 0, 0, NULL, 1977.30, 103987.35),
    ('IT/0452', '2024-02-06', '2024-02-08', 'IT001', 2, 'ART019', 'Vin spumant Prosecco', 'L', 600, 21900.0000, 'IT', 450.0000, '22041015', 1, 'l', 600, 0.75, 36.50, NULL, 19, 36.500000000000, 108976.59, 0, 0, 0, 0, 0, NULL, 2112.34, 111088.93),
    ('IT/0452', '2024-02-06', '2024-02-08', 'IT001', 3, 'ART004', 'Surub tirfon', 'KG', 120, 1452.0000, 'IT', 120.0000, '73181100', 0, NULL, NULL, 1, 12.10, NULL, 19, 12.100000000000, 7225.30, 0, 0, 0, 0, 0, NULL, 140.05, 7365.35),
    ('FR-88213', '2024-02-12', '2024-02-14', 'FR001', 1, 'ART011', 'Anvelopa autoturism', 'BUC', 80, 23840.0000, 'FR', 680.0000, '40111000', 1, 'p/st', 80, 8.5, 298.00, NULL, 19, 299.704683750000, 118527.71, 0, 0, 0, 0, 0, NULL, 0.00, 119205.74),
    ('FR-88213', '2024-02-12', '2024-02-14', 'FR001', 2, 'ART020', 'Medicament cu antibiotic', 'BUC', 1500, 32100.0000, 'FR', 75.0000, '30042000', 0, NULL, NULL, 0.05, 21.40, NULL, 19, 21.522416866667, 159594.78, 0, 0, 0, 0, 0, NULL, 0.00, 160507.73),
    ('PL/2024/031', '2024-02-19', '2024-02-21', 'PL001', 1, 'ART006', 'Birou metalic', 'BUC', 15, 13950.0000, 'PL', 675.0000, '94031051', 0, NULL, NULL, 45, 930.00, NULL, 19, 930.000000000000, 69380.33, 0, 0, 0, 0, 0, NULL, 0.00, 69380.33),
    ('PL/2024/031', '2024-02-19', '2024-02-21', 'PL001', 2, 'ART007', 'Dulap cu sertare', 'BUC', 20, 15300.0000, 'PL', 760.0000, '94031093', 0, NULL, NULL, 38, 765.00, NULL, 19, 765.000000000000, 76094.55, 0, 0, 0, 0, 0, NULL, 0.00, 76094.55),
    ('DE-2024-0198', '2024-02-23', '2024-02-27', 'DE001', 1, 'ART002', 'Telefon inteligent', 'BUC', 25, 29625.0000, 'CN', 5.0000, '85171300', 1, 'p/st', 25, 0.2, 1185.00, NULL, 19, 1185.000000000000, 147396.23, 0, 0, 0, 0, 0, NULL, 0.00, 147396.23),
    ('DE-2024-0198', '2024-02-23', '2024-02-27', 'DE001', 2, 'ART017', 'Monitor LCD', 'BUC', 30, 22260.0000, 'CN', 126.0000, '85285291', 1, 'p/st', 30, 4.2, 742.00, NULL, 19, 742.000000000000, 110752.40, 0, 0, 0, 0, 0, NULL, 0.00, 110752.40);

INSERT INTO Intrari_Redistribuire_Total (Document_Numar, Document_Data, Document_Intern_Data, Cod_Furnizor,
                                         Valoare_Transport, Valoare_Transport_Moneda, Valoare_Transport_Curs) VALUES
    ('IT/0452', '2024-02-06', '2024-02-08', 'IT001', 850, 'EUR', 4.9761);

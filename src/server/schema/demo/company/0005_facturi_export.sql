-- Export invoices of the demonstration company for February 2024: three deliveries to partners in
-- member states, in euro, exempt from VAT, with their values in lei completed as the server completes
-- them (one is processing work valued with the customer's materials, one adds invoiced transport). The
-- supplementary units are those the 2024 tariff gives each code, counted in pieces.
INSERT INTO Factura_Export_Antet (Document_Numar, Document_Data, Data_Livrarii, Tip_Operatiune, Tip_Tranzactie,
                                  Moneda, Mod_Calcul, Curs_Schimb, SeIncaseaza, Vanzator, VAT_No_Vanzator,
                                  Cod_Vanzator, Nume, Cod_Tara_Vanzator, Cod_Cumparator, Cumparator,
                                  VAT_No_Cumparator, Cod_Tara_Cumparator, Cod_Destinatar, Destinatar,
                                  VAT_No_Destinatar, Cod_Tara_Destinatar, Mod_Transport, Cond_Livrare, Loc_Livrare,
                                  Numar_Doc_Transport, AutoNumar, Termen_Plata_Zile, Proc_TVA, Scutit_TVA,
                                  Op_Triunghiulara, Adauga_desc_1, Adauga_valoare_1, Inchisa, Anulata) VALUES
    ('DEMO00001', '2024-02-08', '2024-02-09', 'UE', '1.1', 'EUR', '1', 4.9744, 1, 'FIRMA DEMONSTRATIE SRL, Str. Exemplului nr. 1, Bucuresti, Romania', 'RO99999999', 'RO99999999', 'Ion Popescu', 'RO', 'DE001', 'Muster Handels GmbH, Industriestrasse 12, 70173 Stuttgart, Germania', 'DE000000001', 'DE', 'DE001', 'Muster Handels GmbH, Industriestrasse 12, 70173 Stuttgart, Germania', 'DE000000001', 'DE', '3', 'DAP', 'Stuttgart', 'CMR 0001', 'B 01 DMO', 30, 19, 1, 0, NULL, 0, 0, 0),
    ('DEMO00002', '2024-02-15', '2024-02-16', 'UE', '1.1', 'EUR', '12', 4.9751, 1, 'FIRMA DEMONSTRATIE SRL, Str. Exemplului nr. 1, Bucuresti, Romania', 'RO99999999', 'RO99999999', 'Ion Popescu', 'RO', 'AT001', 'Beispiel Export AG, Ringstrasse 1, 1010 Wien, Austria', 'ATU00000006', 'AT', 'AT001', 'Beispiel Export AG, Ringstrasse 1, 1010 Wien, Austria', 'ATU00000006', 'AT', '3', 'FCA', 'Bucuresti', 'CMR 0002', 'B 02 DMO', 30, 19, 1, 0, NULL, 0, 0, 0),
    ('DEMO00003', '2024-02-22', '2024-02-23', 'UE', '1.1', 'EUR', '1', 4.9727, 1, 'FIRMA DEMONSTRATIE SRL, Str. Exemplului nr. 1, Bucuresti, Romania', 'RO99999999', 'RO99999999', 'Ion Popescu', 'RO', 'IT001', 'Esempio Forniture SRL, Via Roma 5, 20121 Milano, Italia', 'IT00000000002', 'IT', 'FR001', 'Exemple Distribution SA, Rue de la Paix 8, 69002 Lyon, Franta', 'FR00000000003', 'FR', '3', 'CPT', 'Lyon', 'CMR 0003', 'B 03 DMO', 30, 19, 1, 0, 'Transport', 450, 0, 0);

INSERT INTO Factura_Export_Continut (Document_Numar, Document_Data, Pozitia, Cod_MA_PF, Denumire, Denumire_1, UM,
                                     Cantitate, Pret_Unitar, Valoare, Tara_Origine, Cod_Vamal, Net, HS_UM_Supl,
                                     UM_Supl, Cantitate_Supl,
                                     Valoare_1, Valoare_2, Mod_Calcul_Valoare, Net_Unitar, PretUnitar_Valuta_Cost,
                                     TVA, Valoare_Lei, Unitar_Valoare_2, Valoare_Stat, Valoare_Adaos_Lei,
                                     Preluat) VALUES
    ('DEMO00001', '2024-02-08', 1, 'ART012', 'Cutie carton ondulat', 'Corrugated cardboard box', 'BUC', 5000, 3.40, 17000.0000, 'RO', '48191000', 2250, 0, NULL, NULL, 17000.0000, 0, '1', 0.45, 3.4, 0, 84564.80, 0, 84564.80, 0, NULL),
    ('DEMO00001', '2024-02-08', 2, 'ART013', 'Palet lemn', 'Wooden pallet', 'BUC', 200, 58, 11600.0000, 'RO', '44152020', 4400, 1, 'p/st', 200, 11600.0000, 0, '1', 22, 58, 0, 57703.04, 0, 57703.04, 0, NULL),
    ('DEMO00002', '2024-02-15', 1, 'ART008', 'Tricou bumbac', 'Cotton T-shirt', 'BUC', 2000, 9.50, 19000.0000, 'RO', '61091000', 360, 1, 'p/st', 2000, 35000.0000, 16000, '12', 0.18, 17.5, 0, 174128.50, 8, 174128.50, 0, NULL),
    ('DEMO00002', '2024-02-15', 2, 'ART009', 'Sacou lana', 'Wool jacket', 'BUC', 300, 95, 28500.0000, 'RO', '62031100', 270, 1, 'p/st', 300, 61500.0000, 33000, '12', 0.9, 205, 0, 305968.65, 110, 305968.65, 0, NULL),
    ('DEMO00003', '2024-02-22', 1, 'ART016', 'Scaun din lemn', 'Wooden seat', 'BUC', 150, 185, 27750.0000, 'RO', '94013100', 900, 0, NULL, NULL, 27750.0000, 0, '1', 6, 188, 0, 137992.43, 0, 140230.14, 0, NULL);

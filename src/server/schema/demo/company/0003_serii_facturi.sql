-- Two invoice series of the demonstration company: the export invoices and the proforma invoices.
INSERT INTO SeriiFacturi (Seria, Numar_Inceput, Numar_Sfarsit, Lungime, SerieValida, Exemplu, Ultimul_Numar) VALUES
    ('DEMO', 1, 99999, 5, 1, 'DEMO00001', NULL),
    ('PRF', 1, 9999, 4, 1, 'PRF0001', NULL);

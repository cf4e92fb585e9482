-- Two import structures of the demonstration company, each for one of the sample files shipped under
-- System/Exemple_Preluare: a semicolon-delimited purchase file with a heading line and numbers written
-- the Romanian way, and a delivery workbook. Neither names a default location: the user picks the file.
-- The `Schema.ini` text spans three lines of the literal, so that both engines read it alike.
INSERT INTO StructuraFisiereAntet (Nume_Structura, Destinatia, Tip_Fisier, Extensie_Fisier, Structura,
                                   Delimitator, Column_Header, Simbol_Preferinte, Format_Nr, Locatie_Implicita,
                                   Work_Sheet_Name, DataBase_Format, DataBase_Name, TableName, Sort_Order,
                                   SchemaIni_Name) VALUES
    ('ACHIZITIE CSV', 'ACHIZITIE', 'TEXT', 'csv', 'DELIMITATA', ';', 1, '', 'RO', '', '', '', '', '', '',
     'ColNameHeader=True
Format=Delimited(;)
CharacterSet=65001'),
    ('LIVRARE XLSX', 'LIVRARE', 'EXCEL', 'xlsx', '', '', 0, '', '', '', 'Sheet1', '', '', '', '', '');

INSERT INTO StructuraFisiereContinut (Nume_Structura, Numar_Coloana, Antet, Tabel_Destinatie, Dest_ColumnName,
                                      Format, Valoare_Implicita, Marime_Maxima) VALUES
    ('ACHIZITIE CSV', 1, 1, 'Intrari_Antet', 'Document_Numar', 'TEXT', '', 30),
    ('ACHIZITIE CSV', 2, 1, 'Intrari_Antet', 'Document_Data', 'DATA', '', 10),
    ('ACHIZITIE CSV', 3, 1, 'Intrari_Antet', 'Cod_Furnizor', 'TEXT', '', 20),
    ('ACHIZITIE CSV', 4, 0, 'Intrari_Continut', 'Cod_MA_PF', 'TEXT', '', 30),
    ('ACHIZITIE CSV', 5, 0, 'Intrari_Continut', 'Denumire', 'TEXT', '', 250),
    ('ACHIZITIE CSV', 6, 0, 'Intrari_Continut', 'Cantitate', 'NUMBER', '', 20),
    ('ACHIZITIE CSV', 7, 0, 'Intrari_Continut', 'Valoare_Valuta', 'NUMBER', '', 20),
    ('LIVRARE XLSX', 1, 1, 'Factura_Export_Antet', 'Document_Numar', 'TEXT', '', 30),
    ('LIVRARE XLSX', 2, 1, 'Factura_Export_Antet', 'Document_Data', 'DATA', '', 10),
    ('LIVRARE XLSX', 3, 0, 'Factura_Export_Continut', 'Cod_MA_PF', 'TEXT', '', 30),
    ('LIVRARE XLSX', 4, 0, 'Factura_Export_Continut', 'Denumire', 'TEXT', '', 250),
    ('LIVRARE XLSX', 5, 0, 'Factura_Export_Continut', 'Cantitate', 'NUMBER', '', 20),
    ('LIVRARE XLSX', 6, 0, 'Factura_Export_Continut', 'Valoare', 'NUMBER', '', 20);

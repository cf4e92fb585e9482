-- Import structures: how one kind of source file is read (kind, layout, delimiter, number format, the
-- Schema.ini section body the user types) and, one row per source column, where its value goes. A
-- structure that still has column rows cannot be deleted; a renamed structure takes its rows along.

CREATE TABLE StructuraFisiereAntet (
    Nume_Structura CODE(100) NOT NULL PRIMARY KEY,
    Destinatia CODE(20),
    Tip_Fisier VARCHAR(20),
    Extensie_Fisier VARCHAR(10),
    Structura VARCHAR(20),
    Delimitator VARCHAR(10),
    Column_Header FLAG DEFAULT 0,
    Simbol_Preferinte VARCHAR(5),
    Format_Nr VARCHAR(2),
    Locatie_Implicita VARCHAR(1000),
    Work_Sheet_Name VARCHAR(100),
    DataBase_Format VARCHAR(50),
    DataBase_Name VARCHAR(260),
    TableName TEXT,
    Sort_Order VARCHAR(500),
    SchemaIni_Name TEXT
);

CREATE TABLE StructuraFisiereContinut (
    Nume_Structura CODE(100) NOT NULL,
    Numar_Coloana SMALLINT NOT NULL,
    Caracter_Inceput INTEGER,
    Caracter_Sfirsit INTEGER,
    Antet FLAG DEFAULT 0,
    Tabel_Destinatie CODE(128) NOT NULL DEFAULT '',
    Dest_ColumnName CODE(128) NOT NULL DEFAULT '',
    Format VARCHAR(10),
    Valoare_Implicita VARCHAR(250),
    Marime_Maxima INTEGER,
    PRIMARY KEY (Nume_Structura, Numar_Coloana, Tabel_Destinatie, Dest_ColumnName),
    FOREIGN KEY (Nume_Structura) REFERENCES StructuraFisiereAntet (Nume_Structura)
        ON DELETE RESTRICT ON UPDATE CASCADE
);

-- One row per column row with its structure's header values beside it, as the readers and the imports
-- read them.
CREATE VIEW StructuraPreluare AS
SELECT C.Nume_Structura, C.Numar_Coloana, C.Dest_ColumnName, C.Valoare_Implicita, C.Marime_Maxima, C.Format,
       C.Antet, C.Tabel_Destinatie, C.Caracter_Inceput, C.Caracter_Sfirsit, A.Destinatia, A.Tip_Fisier,
       A.Structura, A.Format_Nr, A.Delimitator, A.Column_Header, A.SchemaIni_Name
FROM StructuraFisiereContinut C
INNER JOIN StructuraFisiereAntet A ON A.Nume_Structura = C.Nume_Structura;

/*@view StructuraPreluare
Nume_Structura = StructuraFisiereContinut.Nume_Structura KEY
Numar_Coloana = StructuraFisiereContinut.Numar_Coloana KEY
Dest_ColumnName = StructuraFisiereContinut.Dest_ColumnName KEY
Valoare_Implicita = StructuraFisiereContinut.Valoare_Implicita
Marime_Maxima = StructuraFisiereContinut.Marime_Maxima
Format = StructuraFisiereContinut.Format
Antet = StructuraFisiereContinut.Antet
Tabel_Destinatie = StructuraFisiereContinut.Tabel_Destinatie KEY
Caracter_Inceput = StructuraFisiereContinut.Caracter_Inceput
Caracter_Sfirsit = StructuraFisiereContinut.Caracter_Sfirsit
Destinatia = StructuraFisiereAntet.Destinatia
Tip_Fisier = StructuraFisiereAntet.Tip_Fisier
Structura = StructuraFisiereAntet.Structura
Format_Nr = StructuraFisiereAntet.Format_Nr
Delimitator = StructuraFisiereAntet.Delimitator
Column_Header = StructuraFisiereAntet.Column_Header
SchemaIni_Name = StructuraFisiereAntet.SchemaIni_Name
*/

-- The customs-management program's common database ComunBrend as that program keeps it: its company
-- list. Plain DDL that both engines run (a SQLite file, a PostgreSQL schema).
CREATE TABLE Firme (
    Nume_firma VARCHAR(100) NOT NULL,
    Cod_Fiscal VARCHAR(30),
    DataBaseName VARCHAR(128) NOT NULL
);

INSERT INTO Firme (Nume_firma, Cod_Fiscal, DataBaseName) VALUES
    ('Beta Comert SRL', 'Ro987', 'Brend_Beta'),
    ('Alfa Import SRL', '12345678', 'Brend_Alfa');

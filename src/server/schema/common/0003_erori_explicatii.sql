-- Explanations of error numbers by source, read by the error-message builder.

CREATE TABLE Erori_Explicatii (
    Sursa CODE(50) NOT NULL,
    Nr_Eroare INTEGER NOT NULL,
    Explicatie VARCHAR(1000),
    PRIMARY KEY (Sursa, Nr_Eroare)
);

INSERT INTO Erori_Explicatii (Sursa, Nr_Eroare, Explicatie) VALUES
    ('TDBGrid', 6001, 'Randul a fost refuzat de baza de date: verificati valorile obligatorii si codurile folosite.'),
    ('TDBGrid', 6002, 'Randul a fost modificat intre timp de alt utilizator. Reincarcati datele si reluati modificarea.'),
    ('TDBGrid', 6003, 'Valoarea introdusa nu poate fi convertita la tipul coloanei.'),
    ('TDBGrid', 6004, 'Valoarea introdusa este prea lunga pentru aceasta coloana.'),
    ('TDBGrid', 6005, 'Randul nu poate fi sters: exista inregistrari care depind de el.'),
    ('TDBGrid', 6099, 'Eroare la scrierea in baza de date.');

-- Invoice number series. Exemplu is the series followed by its first number padded with '0' to Lungime
-- characters, kept on save; Ultimul_Numar is the last number handed out.

CREATE TABLE SeriiFacturi (
    Seria CODE(10) NOT NULL PRIMARY KEY,
    Numar_Inceput INTEGER,
    Numar_Sfarsit INTEGER,
    Lungime SMALLINT,
    SerieValida FLAG DEFAULT 1,
    Exemplu VARCHAR(30),
    Ultimul_Numar INTEGER
);

-- The same series under the name the settings dialog reads.
CREATE VIEW Numere_Facturi AS
SELECT Seria, Numar_Inceput, Numar_Sfarsit, Lungime, SerieValida FROM SeriiFacturi;

/*@view Numere_Facturi
Seria = SeriiFacturi.Seria KEY
Numar_Inceput = SeriiFacturi.Numar_Inceput
Numar_Sfarsit = SeriiFacturi.Numar_Sfarsit
Lungime = SeriiFacturi.Lungime
SerieValida = SeriiFacturi.SerieValida
*/

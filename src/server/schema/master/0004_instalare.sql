-- An installation of the shipped databases under way: its row is written before the common database is
-- attached and removed once every company the common database lists has been dealt with, so that the
-- next run takes up the companies a run stopped part-way left out.

CREATE TABLE Instalare_In_Curs (
    Baza_Date VARCHAR(50) NOT NULL PRIMARY KEY,
    Inceputa_La VARCHAR(19)
);

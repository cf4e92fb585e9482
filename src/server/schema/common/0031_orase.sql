-- Localities with the statistics institute's codes and the code of their county. Ships empty: the
-- institute's locality list is not available to this project (see README).

CREATE TABLE Orase (
    City_Code CODE(10) NOT NULL PRIMARY KEY,
    City_NameRo VARCHAR(100),
    City_RefCode CODE(5) REFERENCES Judete (Jud_Code) ON UPDATE CASCADE
);

CREATE INDEX IX_Orase_City_RefCode ON Orase (City_RefCode);

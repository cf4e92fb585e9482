-- Counties of Romania and Bucharest with the statistics institute's county codes, for the address of a
-- representative declarant. The rows live in data/judete.sql (see README: to verify).

CREATE TABLE Judete (
    Jud_Code CODE(5) NOT NULL PRIMARY KEY,
    Jud_NameRo VARCHAR(50)
);

--@include data/judete.sql

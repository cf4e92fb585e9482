-- Server-level logins and their database roles (a salted PBKDF2 hash, never the password).

CREATE TABLE Utilizatori_Server (
    Login_Name CODE(128) NOT NULL PRIMARY KEY,
    Parola_Hash VARCHAR(128) NOT NULL,
    Sare VARCHAR(64) NOT NULL,
    Iteratii INTEGER NOT NULL,
    Creat_La VARCHAR(19)
);

CREATE TABLE Utilizatori_Roluri (
    Baza_Date CODE(50) NOT NULL,
    Login_Name CODE(128) NOT NULL,
    Rol CODE(30) NOT NULL,
    PRIMARY KEY (Baza_Date, Login_Name, Rol)
);

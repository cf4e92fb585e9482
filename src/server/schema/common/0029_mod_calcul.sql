-- How the statistical value of an export invoice is reached: from the goods' value, from the goods'
-- value and the processing materials' value, or from the materials' value alone.

CREATE TABLE Mod_Calcul (
    Cod_Mod_Calcul CODE(2) NOT NULL PRIMARY KEY,
    Descriere_Mod_Calcul VARCHAR(200)
);

INSERT INTO Mod_Calcul (Cod_Mod_Calcul, Descriere_Mod_Calcul) VALUES
    ('1', 'Valoarea facturata a marfii'),
    ('12', 'Valoarea facturata a marfii plus valoarea materialelor in lohn'),
    ('2', 'Valoarea materialelor in lohn');

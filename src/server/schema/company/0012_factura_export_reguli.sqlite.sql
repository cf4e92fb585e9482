-- A closed export invoice stays: deleting its header is refused as an integrity error (its lines,
-- packages and stored amount would otherwise go with it).

CREATE TRIGGER Factura_Export_Antet_Stergere BEFORE DELETE ON Factura_Export_Antet
FOR EACH ROW WHEN OLD.Inchisa <> 0
BEGIN
    SELECT RAISE(ABORT, 'Factura este inchisa si nu se poate sterge.');
END;

-- Update_Fact_Exp keeps a line written outside the invoice editor consistent: its base value by the
-- calculation mode (the line's, else the header's, else "1") and its value in lei at the header's rate.
-- On a change the statistical value moves by as much as the value in lei did (without a rate both
-- become Null); a new line leaves it Null for the completion to find. A connection that set the flag suppress_update_fact_exp (an open
-- editor, the completion procedure) writes without it; every other connection still fires it. SQLite
-- needs one trigger for the insert and one for the update; the second carries the name.

CREATE TRIGGER Update_Fact_Exp_Insert AFTER INSERT ON Factura_Export_Continut
FOR EACH ROW WHEN qo_flag('suppress_update_fact_exp') = 0
BEGIN
    UPDATE Factura_Export_Continut
    SET Valoare_1 = CASE COALESCE(NULLIF(TRIM(NEW.Mod_Calcul_Valoare), ''),
                                  (SELECT NULLIF(TRIM(A.Mod_Calcul), '') FROM Factura_Export_Antet A
                                   WHERE A.Document_Numar = NEW.Document_Numar
                                     AND A.Document_Data = NEW.Document_Data), '1')
                        WHEN '12' THEN COALESCE(NEW.Valoare, 0) + COALESCE(NEW.Valoare_2, 0)
                        WHEN '2' THEN CASE WHEN COALESCE(NEW.Valoare_2, 0) <> 0 THEN NEW.Valoare_2
                                           ELSE NEW.Valoare END
                        ELSE NEW.Valoare END
    WHERE rowid = NEW.rowid;
    UPDATE Factura_Export_Continut
    SET Valoare_Lei = (SELECT CASE WHEN A.Curs_Schimb > 0
                                   THEN ROUND(Factura_Export_Continut.Valoare_1 * A.Curs_Schimb, 2) END
                       FROM Factura_Export_Antet A
                       WHERE A.Document_Numar = NEW.Document_Numar AND A.Document_Data = NEW.Document_Data)
    WHERE rowid = NEW.rowid;
END;

CREATE TRIGGER Update_Fact_Exp
AFTER UPDATE OF Cantitate, Pret_Unitar, Valoare, Valoare_2, Mod_Calcul_Valoare ON Factura_Export_Continut
FOR EACH ROW WHEN qo_flag('suppress_update_fact_exp') = 0
BEGIN
    UPDATE Factura_Export_Continut
    SET Valoare_1 = CASE COALESCE(NULLIF(TRIM(NEW.Mod_Calcul_Valoare), ''),
                                  (SELECT NULLIF(TRIM(A.Mod_Calcul), '') FROM Factura_Export_Antet A
                                   WHERE A.Document_Numar = NEW.Document_Numar
                                     AND A.Document_Data = NEW.Document_Data), '1')
                        WHEN '12' THEN COALESCE(NEW.Valoare, 0) + COALESCE(NEW.Valoare_2, 0)
                        WHEN '2' THEN CASE WHEN COALESCE(NEW.Valoare_2, 0) <> 0 THEN NEW.Valoare_2
                                           ELSE NEW.Valoare END
                        ELSE NEW.Valoare END
    WHERE rowid = NEW.rowid;
    UPDATE Factura_Export_Continut
    SET Valoare_Lei = (SELECT CASE WHEN A.Curs_Schimb > 0
                                   THEN ROUND(Factura_Export_Continut.Valoare_1 * A.Curs_Schimb, 2) END
                       FROM Factura_Export_Antet A
                       WHERE A.Document_Numar = NEW.Document_Numar AND A.Document_Data = NEW.Document_Data),
        Valoare_Stat = Valoare_Stat
                       + (SELECT CASE WHEN A.Curs_Schimb > 0
                                      THEN ROUND(Factura_Export_Continut.Valoare_1 * A.Curs_Schimb, 2) END
                          FROM Factura_Export_Antet A
                          WHERE A.Document_Numar = NEW.Document_Numar AND A.Document_Data = NEW.Document_Data)
                       - COALESCE(Valoare_Lei, 0)
    WHERE rowid = NEW.rowid;
END;

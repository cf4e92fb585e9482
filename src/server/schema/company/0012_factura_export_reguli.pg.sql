-- A closed export invoice stays: deleting its header is refused as an integrity error (its lines,
-- packages and stored amount would otherwise go with it).

CREATE FUNCTION factura_export_antet_stergere() RETURNS trigger
    LANGUAGE plpgsql AS $$
BEGIN
    IF OLD.Inchisa <> 0 THEN
        RAISE EXCEPTION 'Factura este inchisa si nu se poate sterge.' USING ERRCODE = '23503';
    END IF;
    RETURN OLD;
END $$;

CREATE TRIGGER Factura_Export_Antet_Stergere BEFORE DELETE ON Factura_Export_Antet
    FOR EACH ROW EXECUTE FUNCTION factura_export_antet_stergere();

-- Update_Fact_Exp keeps a line written outside the invoice editor consistent: its base value by the
-- calculation mode (the line's, else the header's, else "1") and its value in lei at the header's rate.
-- On a change the statistical value moves by as much as the value in lei did (without a rate both
-- become Null); a new line leaves it Null for the completion to find. A connection that set the flag suppress_update_fact_exp (an open
-- editor, the completion procedure) writes without it; every other connection still fires it.

CREATE FUNCTION update_fact_exp() RETURNS trigger
    LANGUAGE plpgsql AS $$
DECLARE
    header_mode text;
    rate numeric;
    line_mode text;
    base numeric;
    lei numeric;
BEGIN
    IF current_setting('qo.suppress_update_fact_exp', true) = '1' THEN
        RETURN NULL;
    END IF;
    SELECT NULLIF(btrim(A.Mod_Calcul::text), ''), A.Curs_Schimb INTO header_mode, rate
    FROM Factura_Export_Antet A
    WHERE A.Document_Numar = NEW.Document_Numar AND A.Document_Data = NEW.Document_Data;
    line_mode := COALESCE(NULLIF(btrim(NEW.Mod_Calcul_Valoare::text), ''), header_mode, '1');
    base := CASE line_mode
                WHEN '12' THEN COALESCE(NEW.Valoare, 0) + COALESCE(NEW.Valoare_2, 0)
                WHEN '2' THEN CASE WHEN COALESCE(NEW.Valoare_2, 0) <> 0 THEN NEW.Valoare_2 ELSE NEW.Valoare END
                ELSE NEW.Valoare END;
    IF rate > 0 THEN
        lei := round(base * rate, 2);
    END IF;
    IF TG_OP = 'INSERT' THEN
        UPDATE Factura_Export_Continut SET Valoare_1 = base, Valoare_Lei = lei
        WHERE Document_Numar = NEW.Document_Numar AND Document_Data = NEW.Document_Data
          AND Pozitia = NEW.Pozitia;
    ELSE
        UPDATE Factura_Export_Continut
        SET Valoare_1 = base, Valoare_Lei = lei,
            Valoare_Stat = Valoare_Stat + lei - COALESCE(Valoare_Lei, 0)
        WHERE Document_Numar = NEW.Document_Numar AND Document_Data = NEW.Document_Data
          AND Pozitia = NEW.Pozitia;
    END IF;
    RETURN NULL;
END $$;

CREATE TRIGGER Update_Fact_Exp
    AFTER INSERT OR UPDATE OF Cantitate, Pret_Unitar, Valoare, Valoare_2, Mod_Calcul_Valoare
    ON Factura_Export_Continut
    FOR EACH ROW EXECUTE FUNCTION update_fact_exp();

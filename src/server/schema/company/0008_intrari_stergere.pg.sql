-- A validated purchase document stays: deleting its header is refused as an integrity error (its
-- lines and stored amount would otherwise go with it).

CREATE FUNCTION intrari_antet_stergere() RETURNS trigger
    LANGUAGE plpgsql AS $$
BEGIN
    IF OLD.Validat <> 0 THEN
        RAISE EXCEPTION 'Documentul este validat si nu se poate sterge.' USING ERRCODE = '23503';
    END IF;
    RETURN OLD;
END $$;

CREATE TRIGGER Intrari_Antet_Stergere BEFORE DELETE ON Intrari_Antet
    FOR EACH ROW EXECUTE FUNCTION intrari_antet_stergere();

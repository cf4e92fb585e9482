-- A validated purchase document stays: deleting its header is refused as an integrity error (its
-- lines and stored amount would otherwise go with it).

CREATE TRIGGER Intrari_Antet_Stergere BEFORE DELETE ON Intrari_Antet
FOR EACH ROW WHEN OLD.Validat <> 0
BEGIN
    SELECT RAISE(ABORT, 'Documentul este validat si nu se poate sterge.');
END;

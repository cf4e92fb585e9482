-- The registers' sums kept per document. The purchase and export registers show each document with the
-- sums of its lines; grouping every line of the company on each refresh costs the server time in
-- proportion to all the lines, and with many workstations refreshing the waits grew to seconds. The sums
-- are now kept in a table of their own, one row per document that has lines, written by the lines'
-- triggers whenever lines are added, changed or deleted (through any path: editors, procedures, imports,
-- cascades from the header), so a refresh reads one row per document. The registers' columns and values
-- stay as they were: a document without lines has no row here and shows no sums.
--
-- The registers read their documents in their default order (newest first) through an index in that
-- order, so the server neither groups nor sorts the headers on each refresh.
--
-- A document's row is recomputed from its lines (exact sums, never running increments) under that row's
-- lock, taken before its lines are read again, so that two workstations saving lines of one document
-- one after the other leave the sums of both saves.

CREATE TABLE Intrari_Totaluri (
    Document_Numar CODE(30) NOT NULL,
    Document_Data DATE NOT NULL,
    Document_Intern_Data DATE NOT NULL,
    Cod_Furnizor CODE(20) NOT NULL,
    Suma_Valuta NUMERIC,
    Suma_Lei NUMERIC,
    Suma_Stat NUMERIC,
    PRIMARY KEY (Document_Numar, Document_Data, Document_Intern_Data, Cod_Furnizor)
);

CREATE FUNCTION intrari_totaluri_document(numar Intrari_Antet.Document_Numar%TYPE,
                                          data Intrari_Antet.Document_Data%TYPE,
                                          intern Intrari_Antet.Document_Intern_Data%TYPE,
                                          furnizor Intrari_Antet.Cod_Furnizor%TYPE) RETURNS void
    LANGUAGE plpgsql AS $$
DECLARE
    lines bigint;
    valuta numeric;
    lei numeric;
    stat numeric;
BEGIN
    INSERT INTO Intrari_Totaluri (Document_Numar, Document_Data, Document_Intern_Data, Cod_Furnizor)
    VALUES (numar, data, intern, furnizor) ON CONFLICT DO NOTHING;
    PERFORM 1 FROM Intrari_Totaluri T
    WHERE T.Document_Numar = numar AND T.Document_Data = data AND T.Document_Intern_Data = intern
      AND T.Cod_Furnizor = furnizor
    FOR UPDATE;
    SELECT COUNT(*), SUM(C.Valoare_Valuta), SUM(C.Valoare_Lei), SUM(C.Valoare_Stat)
    INTO lines, valuta, lei, stat
    FROM Intrari_Continut C
    WHERE C.Document_Numar = numar AND C.Document_Data = data AND C.Document_Intern_Data = intern
      AND C.Cod_Furnizor = furnizor;
    IF lines = 0 OR NOT EXISTS (SELECT 1 FROM Intrari_Antet A
                                WHERE A.Document_Numar = numar AND A.Document_Data = data
                                  AND A.Document_Intern_Data = intern AND A.Cod_Furnizor = furnizor) THEN
        DELETE FROM Intrari_Totaluri T
        WHERE T.Document_Numar = numar AND T.Document_Data = data AND T.Document_Intern_Data = intern
          AND T.Cod_Furnizor = furnizor;
    ELSE
        UPDATE Intrari_Totaluri T SET Suma_Valuta = valuta, Suma_Lei = lei, Suma_Stat = stat
        WHERE T.Document_Numar = numar AND T.Document_Data = data AND T.Document_Intern_Data = intern
          AND T.Cod_Furnizor = furnizor;
    END IF;
END $$;

-- Once per statement, for each document whose lines it touched, in key order.
CREATE FUNCTION intrari_totaluri_linii() RETURNS trigger
    LANGUAGE plpgsql AS $$
DECLARE
    k record;
BEGIN
    IF TG_OP = 'INSERT' THEN
        FOR k IN SELECT DISTINCT Document_Numar, Document_Data, Document_Intern_Data, Cod_Furnizor
                 FROM linii_noi ORDER BY 1, 2, 3, 4 LOOP
            PERFORM intrari_totaluri_document(k.Document_Numar, k.Document_Data, k.Document_Intern_Data,
                                              k.Cod_Furnizor);
        END LOOP;
    ELSIF TG_OP = 'UPDATE' THEN
        FOR k IN SELECT Document_Numar, Document_Data, Document_Intern_Data, Cod_Furnizor FROM linii_noi
                 UNION
                 SELECT Document_Numar, Document_Data, Document_Intern_Data, Cod_Furnizor FROM linii_vechi
                 ORDER BY 1, 2, 3, 4 LOOP
            PERFORM intrari_totaluri_document(k.Document_Numar, k.Document_Data, k.Document_Intern_Data,
                                              k.Cod_Furnizor);
        END LOOP;
    ELSE
        FOR k IN SELECT DISTINCT Document_Numar, Document_Data, Document_Intern_Data, Cod_Furnizor
                 FROM linii_vechi ORDER BY 1, 2, 3, 4 LOOP
            PERFORM intrari_totaluri_document(k.Document_Numar, k.Document_Data, k.Document_Intern_Data,
                                              k.Cod_Furnizor);
        END LOOP;
    END IF;
    RETURN NULL;
END $$;

CREATE TRIGGER Intrari_Totaluri_Adaugare AFTER INSERT ON Intrari_Continut
    REFERENCING NEW TABLE AS linii_noi
    FOR EACH STATEMENT EXECUTE FUNCTION intrari_totaluri_linii();
CREATE TRIGGER Intrari_Totaluri_Modificare AFTER UPDATE ON Intrari_Continut
    REFERENCING OLD TABLE AS linii_vechi NEW TABLE AS linii_noi
    FOR EACH STATEMENT EXECUTE FUNCTION intrari_totaluri_linii();
CREATE TRIGGER Intrari_Totaluri_Stergere AFTER DELETE ON Intrari_Continut
    REFERENCING OLD TABLE AS linii_vechi
    FOR EACH STATEMENT EXECUTE FUNCTION intrari_totaluri_linii();

CREATE INDEX Intrari_Antet_Ordine_Lista
    ON Intrari_Antet (Document_Intern_Data DESC, Document_Data DESC, Document_Numar DESC, Cod_Furnizor);

INSERT INTO Intrari_Totaluri (Document_Numar, Document_Data, Document_Intern_Data, Cod_Furnizor, Suma_Valuta,
                              Suma_Lei, Suma_Stat)
SELECT Document_Numar, Document_Data, Document_Intern_Data, Cod_Furnizor, SUM(Valoare_Valuta),
       SUM(Valoare_Lei), SUM(Valoare_Stat)
FROM Intrari_Continut
GROUP BY Document_Numar, Document_Data, Document_Intern_Data, Cod_Furnizor;

CREATE OR REPLACE VIEW Lista_Intrari AS
SELECT A.Document_Numar, A.Document_Data, A.Document_Intern_Numar, A.Document_Intern_Data, A.Cod_Furnizor,
       F.Nume_Partener, A.Doc_Transport, A.Tara_Expeditie, A.Incoterms_COD, A.Moneda, A.Curs_Schimb,
       A.Tip_Operatiune, A.Tip_Tranzactie, A.Proprietate, A.Validat,
       L.Suma_Valuta + COALESCE(A.Val_1, 0) + COALESCE(A.Val_2, 0) + COALESCE(A.Val_3, 0) AS Valoare_Valuta,
       L.Suma_Lei AS Valoare_Lei,
       L.Suma_Stat AS Valoare_Stat,
       'RON' AS Moneda_Stat
FROM Intrari_Antet A
LEFT JOIN Furnizori F ON F.Cod_Partener = A.Cod_Furnizor
LEFT JOIN Intrari_Totaluri L
    ON L.Document_Numar = A.Document_Numar AND L.Document_Data = A.Document_Data
       AND L.Document_Intern_Data = A.Document_Intern_Data AND L.Cod_Furnizor = A.Cod_Furnizor;

-- The export register's sums, kept the same way.

CREATE TABLE Factura_Export_Totaluri (
    Document_Numar CODE(30) NOT NULL,
    Document_Data DATE NOT NULL,
    Suma_Valuta NUMERIC,
    Suma_Materiale NUMERIC,
    Suma_Lei NUMERIC,
    Suma_Stat NUMERIC,
    PRIMARY KEY (Document_Numar, Document_Data)
);

CREATE FUNCTION factura_export_totaluri_document(numar Factura_Export_Antet.Document_Numar%TYPE,
                                                 data Factura_Export_Antet.Document_Data%TYPE) RETURNS void
    LANGUAGE plpgsql AS $$
DECLARE
    lines bigint;
    valuta numeric;
    materiale numeric;
    lei numeric;
    stat numeric;
BEGIN
    INSERT INTO Factura_Export_Totaluri (Document_Numar, Document_Data) VALUES (numar, data)
    ON CONFLICT DO NOTHING;
    PERFORM 1 FROM Factura_Export_Totaluri T WHERE T.Document_Numar = numar AND T.Document_Data = data
    FOR UPDATE;
    SELECT COUNT(*), SUM(C.Valoare), SUM(C.Valoare_2), SUM(C.Valoare_Lei), SUM(C.Valoare_Stat)
    INTO lines, valuta, materiale, lei, stat
    FROM Factura_Export_Continut C
    WHERE C.Document_Numar = numar AND C.Document_Data = data;
    IF lines = 0 OR NOT EXISTS (SELECT 1 FROM Factura_Export_Antet A
                                WHERE A.Document_Numar = numar AND A.Document_Data = data) THEN
        DELETE FROM Factura_Export_Totaluri T WHERE T.Document_Numar = numar AND T.Document_Data = data;
    ELSE
        UPDATE Factura_Export_Totaluri T
        SET Suma_Valuta = valuta, Suma_Materiale = materiale, Suma_Lei = lei, Suma_Stat = stat
        WHERE T.Document_Numar = numar AND T.Document_Data = data;
    END IF;
END $$;

CREATE FUNCTION factura_export_totaluri_linii() RETURNS trigger
    LANGUAGE plpgsql AS $$
DECLARE
    k record;
BEGIN
    IF TG_OP = 'INSERT' THEN
        FOR k IN SELECT DISTINCT Document_Numar, Document_Data FROM linii_noi ORDER BY 1, 2 LOOP
            PERFORM factura_export_totaluri_document(k.Document_Numar, k.Document_Data);
        END LOOP;
    ELSIF TG_OP = 'UPDATE' THEN
        FOR k IN SELECT Document_Numar, Document_Data FROM linii_noi
                 UNION
                 SELECT Document_Numar, Document_Data FROM linii_vechi
                 ORDER BY 1, 2 LOOP
            PERFORM factura_export_totaluri_document(k.Document_Numar, k.Document_Data);
        END LOOP;
    ELSE
        FOR k IN SELECT DISTINCT Document_Numar, Document_Data FROM linii_vechi ORDER BY 1, 2 LOOP
            PERFORM factura_export_totaluri_document(k.Document_Numar, k.Document_Data);
        END LOOP;
    END IF;
    RETURN NULL;
END $$;

CREATE TRIGGER Factura_Export_Totaluri_Adaugare AFTER INSERT ON Factura_Export_Continut
    REFERENCING NEW TABLE AS linii_noi
    FOR EACH STATEMENT EXECUTE FUNCTION factura_export_totaluri_linii();
CREATE TRIGGER Factura_Export_Totaluri_Modificare AFTER UPDATE ON Factura_Export_Continut
    REFERENCING OLD TABLE AS linii_vechi NEW TABLE AS linii_noi
    FOR EACH STATEMENT EXECUTE FUNCTION factura_export_totaluri_linii();
CREATE TRIGGER Factura_Export_Totaluri_Stergere AFTER DELETE ON Factura_Export_Continut
    REFERENCING OLD TABLE AS linii_vechi
    FOR EACH STATEMENT EXECUTE FUNCTION factura_export_totaluri_linii();

CREATE INDEX Factura_Export_Antet_Ordine_Lista
    ON Factura_Export_Antet (Document_Data DESC, Data_Livrarii DESC, Document_Numar DESC);

INSERT INTO Factura_Export_Totaluri (Document_Numar, Document_Data, Suma_Valuta, Suma_Materiale, Suma_Lei,
                                     Suma_Stat)
SELECT Document_Numar, Document_Data, SUM(Valoare), SUM(Valoare_2), SUM(Valoare_Lei), SUM(Valoare_Stat)
FROM Factura_Export_Continut
GROUP BY Document_Numar, Document_Data;

CREATE OR REPLACE VIEW Lista_FactEXP AS
SELECT A.Document_Numar, A.Document_Data, A.Data_Livrarii, A.Tip_Operatiune,
       COALESCE(D.Nume_Partener, A.Destinatar) AS Nume_Destinatar, A.VAT_No_Destinatar,
       COALESCE(C.Nume_Partener, A.Cumparator) AS Nume_Cumparator, A.VAT_No_Cumparator,
       A.Scutit_TVA, A.SeIncaseaza, A.Cond_Livrare, A.Numar_Doc_Transport, A.AutoNumar, A.Moneda,
       A.Curs_Schimb, A.Anulata, A.Inchisa, A.Tip_Tranzactie, A.Mod_Calcul,
       L.Suma_Valuta + COALESCE(A.Adauga_valoare_1, 0) + COALESCE(A.Adauga_valoare_2, 0)
           + COALESCE(A.Adauga_valoare_3, 0) + COALESCE(A.Scade_valoare, 0) AS Valoare_Valuta,
       L.Suma_Materiale AS Valoare_Materiale,
       L.Suma_Lei AS Valoare_Lei,
       L.Suma_Stat AS Valoare_Stat,
       'RON' AS Moneda_Stat
FROM Factura_Export_Antet A
LEFT JOIN Furnizori D ON D.Cod_Partener = A.Cod_Destinatar
LEFT JOIN Furnizori C ON C.Cod_Partener = A.Cod_Cumparator
LEFT JOIN Factura_Export_Totaluri L
    ON L.Document_Numar = A.Document_Numar AND L.Document_Data = A.Document_Data;

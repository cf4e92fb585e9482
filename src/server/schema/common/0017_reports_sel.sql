-- Each catalogue report's long description and the window that asks for its parameters; one row per report.

CREATE TABLE REPORTS_SEL (
    REP_ID INTEGER NOT NULL PRIMARY KEY REFERENCES Reports (REP_ID) ON DELETE CASCADE,
    REP_DESCRIPTION VARCHAR(2000),
    REP_FORM VARCHAR(50)
);

INSERT INTO REPORTS_SEL (REP_ID, REP_DESCRIPTION, REP_FORM) VALUES
    (1, 'Factura de export cu liniile, totalurile si datele cumparatorului', 'Frm_Export_Report'),
    (2, 'Lista de colisaj: ambalajele fiecarei linii a facturii de export', 'Frm_Export_Report'),
    (101, 'Nota de receptie a unui document de intrare', 'Frm_Intrari_Report'),
    (102, 'Taxarea unui document de intrare: valori, taxe si costuri suplimentare', 'Frm_Intrari_Report'),
    (10001, 'Declaratia Intrastat a unei luni, pe fluxuri', 'Frm_INTRASTAT');

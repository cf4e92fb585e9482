-- The report catalogue. The installation and the settings dialog point XML_PATH of every row to the
-- workstation's report-definition folder; the shipped value names it below the program folder.

CREATE TABLE Reports (
    REP_ID INTEGER NOT NULL PRIMARY KEY,
    REP_NAME VARCHAR(100),
    REP_DESC VARCHAR(500),
    Are_Definitie FLAG DEFAULT 1,
    XML_PATH VARCHAR(1000),
    XML_FILE VARCHAR(100) DEFAULT 'QO_Reports.xml',
    SP_NAME VARCHAR(128),
    SP_NrPar SMALLINT DEFAULT 0,
    SP_NrPar_Obligatorii SMALLINT DEFAULT 0,
    VALID FLAG DEFAULT 1,
    Conexiune SMALLINT DEFAULT 0,
    Orientare SMALLINT DEFAULT 1,
    Format_Hartie SMALLINT DEFAULT 9,
    REP_TITLE VARCHAR(200)
);

INSERT INTO Reports (REP_ID, REP_NAME, REP_DESC, Are_Definitie, XML_PATH, XML_FILE, SP_NAME, SP_NrPar,
                     SP_NrPar_Obligatorii, VALID, Conexiune, Orientare, Format_Hartie, REP_TITLE) VALUES
    (1, 'Factura_Export', 'Factura de export', 1, '$App.Path$/System/ReportDefinition/', 'QO_Reports.xml',
     'Rap_Factura_Export', 3, 3, 1, 0, 1, 9, 'Factura Export'),
    (2, 'Packing_List', 'Lista de colisaj a facturii de export', 1, '$App.Path$/System/ReportDefinition/',
     'QO_Reports.xml', 'Rap_Packing_List', 3, 3, 1, 0, 1, 9, 'Packing List'),
    (101, 'Nota_Receptie', 'Nota de receptie a documentului de intrare', 1,
     '$App.Path$/System/ReportDefinition/', 'QO_Reports.xml', 'Rap_Intrari_Document', 4, 4, 1, 0, 1, 9,
     'Nota Receptie'),
    (102, 'Taxare', 'Taxarea documentului de intrare', 1, '$App.Path$/System/ReportDefinition/',
     'QO_Reports.xml', 'Rap_Intrari_Taxare', 4, 4, 1, 0, 2, 9, 'Taxare'),
    (10001, 'Declaratie_Intrastat', 'Declaratia Intrastat a lunii', 1, '$App.Path$/System/ReportDefinition/',
     'QO_Reports.xml', 'Rap_Intrastat_Declaratie', 5, 5, 1, 0, 2, 9, 'Declaratie Intrastat');

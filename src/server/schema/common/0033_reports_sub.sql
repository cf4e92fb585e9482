-- The sub-reports of a catalogue report, in attach order (SUB_Ordine 1 to 3: the report viewer's
-- sub-report engines 0 to 2). Each comes from the same definition file as its main report and is shown
-- in field SUB_NAME of section SUB_LOCATIE, whose text becomes Link_TEXT: the link that keeps, for each
-- main row, the sub-report's rows that belong to it.

CREATE TABLE REPORTS_SUB (
    REP_ID INTEGER NOT NULL REFERENCES Reports (REP_ID) ON DELETE CASCADE,
    SUB_Ordine SMALLINT NOT NULL,
    SUB_REP_NAME VARCHAR(100),
    SUB_LOCATIE VARCHAR(100),
    SUB_NAME VARCHAR(100),
    Link_TEXT VARCHAR(500),
    SUB_SP_NAME VARCHAR(128),
    SUB_SP_NrPar SMALLINT DEFAULT 0,
    SUB_Conexiune SMALLINT DEFAULT 0,
    PRIMARY KEY (REP_ID, SUB_Ordine)
);

-- The packing list shows under each invoice line the packages of that line.
INSERT INTO REPORTS_SUB (REP_ID, SUB_Ordine, SUB_REP_NAME, SUB_LOCATIE, SUB_NAME, Link_TEXT, SUB_SP_NAME,
                         SUB_SP_NrPar, SUB_Conexiune) VALUES
    (2, 1, 'Packing_List_Ambalaje', 'Detail', 'Ambalaje', 'Pozitia=[Pozitia]', 'Rap_Packing_List_Ambalaje', 3, 0);

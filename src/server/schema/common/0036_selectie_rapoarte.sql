-- The catalogue reports each asking window offers: one row per report with its window.

CREATE VIEW Selectie_Rapoarte AS
SELECT R.REP_NAME, R.REP_DESC, S.REP_DESCRIPTION, R.REP_ID, R.VALID, R.SP_NrPar_Obligatorii, S.REP_FORM
FROM Reports R
INNER JOIN REPORTS_SEL S ON S.REP_ID = R.REP_ID;

/*@view Selectie_Rapoarte
REP_NAME = Reports.REP_NAME
REP_DESC = Reports.REP_DESC
REP_DESCRIPTION = REPORTS_SEL.REP_DESCRIPTION
REP_ID = Reports.REP_ID KEY
VALID = Reports.VALID
SP_NrPar_Obligatorii = Reports.SP_NrPar_Obligatorii
REP_FORM = REPORTS_SEL.REP_FORM
*/

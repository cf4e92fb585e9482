-- The declaration lines in the form the statistics institute reads them, for the declaration file: the
-- values in lei and the net mass as whole numbers of at least 1 (rounded half up; a net mass under 1 kg
-- is declared as 1), the quantity in the supplementary unit likewise when the line has a unit (else
-- Null), codes and countries trimmed, countries and delivery terms in capitals. The file writer orders
-- the rows by Pozitia itself.

CREATE VIEW Intrastat_Sursa_Generare AS
SELECT TIP, Cod_Fiscal, Anul, Luna, Pozitia,
       TRIM(Cod_NC) AS Cod_NC,
       Descriere,
       UPPER(TRIM(Tara_Orig)) AS Tara_Orig,
       UPPER(TRIM(Tara_Exp)) AS Tara_Exp,
       UPPER(TRIM(Tara_Dest)) AS Tara_Dest,
       CASE WHEN Val_Fiscala IS NULL THEN NULL
            WHEN ROUND(Val_Fiscala, 0) < 1 THEN CAST(1 AS BIGINT)
            ELSE CAST(ROUND(Val_Fiscala, 0) AS BIGINT) END AS Val_Fiscala,
       CASE WHEN Val_Stat IS NULL THEN NULL
            WHEN ROUND(Val_Stat, 0) < 1 THEN CAST(1 AS BIGINT)
            ELSE CAST(ROUND(Val_Stat, 0) AS BIGINT) END AS Val_Stat,
       CASE WHEN Net IS NULL THEN NULL
            WHEN ROUND(Net, 0) < 1 THEN CAST(1 AS BIGINT)
            ELSE CAST(ROUND(Net, 0) AS BIGINT) END AS Net,
       Cantitate,
       TRIM(Cod_UMS) AS Cod_UMS,
       CASE WHEN Cod_UMS IS NULL OR TRIM(Cod_UMS) = '' OR Val_UMS IS NULL THEN NULL
            WHEN ROUND(Val_UMS, 0) < 1 THEN CAST(1 AS BIGINT)
            ELSE CAST(ROUND(Val_UMS, 0) AS BIGINT) END AS Val_UMS,
       TRIM(Nat_Tranz) AS Nat_Tranz,
       UPPER(TRIM(Incoterms)) AS Incoterms,
       TRIM(Mod_Transp) AS Mod_Transp,
       UPPER(TRIM(VAT_Tara)) AS VAT_Tara,
       TRIM(VAT_ID) AS VAT_ID
FROM INTRASTAT;

/*@view Intrastat_Sursa_Generare
TIP = INTRASTAT.TIP KEY
Cod_Fiscal = INTRASTAT.Cod_Fiscal KEY
Anul = INTRASTAT.Anul KEY
Luna = INTRASTAT.Luna KEY
Pozitia = INTRASTAT.Pozitia KEY
Cod_NC VARCHAR(8)
Descriere = INTRASTAT.Descriere
Tara_Orig VARCHAR(2)
Tara_Exp VARCHAR(2)
Tara_Dest VARCHAR(2)
Val_Fiscala BIGINT
Val_Stat BIGINT
Net BIGINT
Cantitate = INTRASTAT.Cantitate
Cod_UMS VARCHAR(15)
Val_UMS BIGINT
Nat_Tranz VARCHAR(5)
Incoterms VARCHAR(5)
Mod_Transp VARCHAR(2)
VAT_Tara VARCHAR(2)
VAT_ID VARCHAR(30)
*/

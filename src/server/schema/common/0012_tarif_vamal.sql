-- The customs tariff (Combined Nomenclature), shipped empty here: sections, chapters, headings,
-- subheadings, the declarable 8-digit codes of every tariff year, and the chapter and heading notes.
-- HS_8 holds one row per code and tariff year: AN_START is the year; AN_END is the same year for a past
-- year and Null for the current one. HS12_COD is the code followed by its 4-digit national extension.

CREATE TABLE HS_1 (
    HS1_COD CODE(5) NOT NULL PRIMARY KEY,
    HS1_DESC VARCHAR(1000),
    HS_1_NOTE TEXT
);

CREATE TABLE HS_2 (
    HS2_COD CODE(2) NOT NULL PRIMARY KEY,
    HS2_DESC VARCHAR(1000),
    HS2_NOTE TEXT,
    HS1_COD CODE(5)
);

CREATE TABLE HS_4 (
    HS4_COD CODE(4) NOT NULL PRIMARY KEY,
    HS4_DESC VARCHAR(1000),
    HS2_COD CODE(2)
);

CREATE TABLE HS_6 (
    HS6_COD CODE(6) NOT NULL PRIMARY KEY,
    HS6_DESC VARCHAR(1000),
    HS4_COD CODE(4)
);

CREATE TABLE HS_8 (
    HS8_COD CODE(8),
    HS12_COD CODE(12) NOT NULL,
    DESCRIERE VARCHAR(1000),
    UM_SUPL CODE(15),
    AN_START INTEGER NOT NULL,
    AN_END INTEGER,
    HS6_COD CODE(6),
    PRIMARY KEY (HS12_COD, AN_START)
);

CREATE INDEX HS_8_An_Cod ON HS_8 (AN_START, HS8_COD);

-- The current tariff, one row per 8-digit code; read only.
CREATE VIEW HS8 AS
SELECT HS8_COD, MAX(DESCRIERE) AS DESCRIERE, MAX(UM_SUPL) AS UM_SUPL,
       CASE WHEN COALESCE(MAX(UM_SUPL), '') = '' THEN 0 ELSE 1 END AS EXISTA_UM
FROM HS_8
WHERE AN_END IS NULL AND COALESCE(HS8_COD, '') <> ''
GROUP BY HS8_COD;

/*@view HS8
HS8_COD CODE(8) KEY
DESCRIERE VARCHAR(1000)
UM_SUPL CODE(15)
EXISTA_UM INTEGER
*/

-- Explanatory notes as rich text: of a chapter (2-digit code) and of a heading (4-digit code).
CREATE TABLE HS_Note_2 (
    HS_Code CODE(2) NOT NULL PRIMARY KEY,
    Note_Description TEXT
);

CREATE TABLE HS_Note_4 (
    HS_Code CODE(4) NOT NULL PRIMARY KEY,
    Note_Description TEXT
);

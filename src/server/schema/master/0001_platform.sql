-- The schema version and the column catalogue of the server's own database, and the index report.

CREATE TABLE Versiune_Schema (
    Versiune INTEGER NOT NULL PRIMARY KEY,
    Aplicata_La VARCHAR(19)
);

CREATE TABLE qo_columns (
    object_name VARCHAR(128) NOT NULL,
    column_name VARCHAR(128) NOT NULL,
    ordinal INTEGER NOT NULL,
    ado_type INTEGER NOT NULL,
    defined_size INTEGER,
    precision INTEGER,
    scale INTEGER,
    base_table VARCHAR(128),
    base_column VARCHAR(128),
    is_key FLAG DEFAULT 0,
    PRIMARY KEY (object_name, column_name)
);

-- Rows written by each index rebuild (emptied at the start of a run).
CREATE TABLE fragreport (
    ObjectName VARCHAR(128),
    PrePost VARCHAR(20),
    DatabaseName VARCHAR(128),
    Data_Rulare VARCHAR(19)
);

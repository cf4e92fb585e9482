-- The schema version and the column catalogue, first in every kind of database. Included by each
-- folder's 0001_platform.sql (the runner puts this text in place of the include line), so the three
-- scripts keep running exactly these statements.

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

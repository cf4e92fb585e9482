-- The schema version and the column catalogue of the server's own database, and the index report.

--@include shared/platform_tables.sql

-- Rows written by each index rebuild (emptied at the start of a run).
CREATE TABLE fragreport (
    ObjectName VARCHAR(128),
    PrePost VARCHAR(20),
    DatabaseName VARCHAR(128),
    Data_Rulare VARCHAR(19)
);

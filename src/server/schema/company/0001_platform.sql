-- The schema version and the column catalogue of a company database (and of the template).

--@include shared/platform_tables.sql

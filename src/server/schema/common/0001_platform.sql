-- The schema version and the column catalogue of the common database.

--@include shared/platform_tables.sql

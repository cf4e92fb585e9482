-- Objects every database of the server uses: the case-insensitive text type of code columns, the
-- portable functions, and the login and grant helpers. Names given to the helpers are quoted with
-- format('%I') and passwords with format('%L'): nothing is pasted into the DDL.

CREATE EXTENSION IF NOT EXISTS citext WITH SCHEMA public;

CREATE OR REPLACE FUNCTION public.qo_year(d date) RETURNS integer
    LANGUAGE sql IMMUTABLE AS $$ SELECT CAST(EXTRACT(YEAR FROM d) AS integer) $$;

CREATE OR REPLACE FUNCTION public.qo_month(d date) RETURNS integer
    LANGUAGE sql IMMUTABLE AS $$ SELECT CAST(EXTRACT(MONTH FROM d) AS integer) $$;

CREATE OR REPLACE FUNCTION public.qo_mdy(t text) RETURNS date
    LANGUAGE plpgsql IMMUTABLE AS $$
BEGIN
    IF t IS NULL OR t !~ '^\s*\d{2}-\d{2}-\d{4}\s*$' THEN
        RETURN NULL;
    END IF;
    RETURN to_date(btrim(t), 'MM-DD-YYYY');
EXCEPTION WHEN others THEN
    RETURN NULL;
END $$;

CREATE OR REPLACE FUNCTION public.qo_flag(n text) RETURNS integer
    LANGUAGE sql STABLE AS $$
    SELECT CASE WHEN current_setting('qo.' || lower(n), true) = '1' THEN 1 ELSE 0 END $$;

CREATE OR REPLACE FUNCTION master.qo_create_login(login_name text, pwd text) RETURNS void
    LANGUAGE plpgsql AS $$
BEGIN
    IF login_name IS NULL OR login_name = '' OR octet_length(login_name) > 63 THEN
        RAISE EXCEPTION 'Invalid login name: %', login_name;
    END IF;
    EXECUTE format('CREATE ROLE %I LOGIN PASSWORD %L', login_name, pwd);
    EXECUTE format('GRANT qo_sql_reader TO %I', login_name);
END $$;

CREATE OR REPLACE FUNCTION master.qo_add_role_member(schema_name text, owner integer, login_name text) RETURNS void
    LANGUAGE plpgsql AS $$
BEGIN
    EXECUTE format('GRANT USAGE ON SCHEMA %I TO %I', schema_name, login_name);
    IF schema_name <> 'rizor_udirorore' THEN
        EXECUTE format('GRANT USAGE ON SCHEMA rizor_udirorore TO %I', login_name);
        EXECUTE format('GRANT SELECT ON ALL TABLES IN SCHEMA rizor_udirorore TO %I', login_name);
    END IF;
    IF owner <> 0 THEN
        EXECUTE format('GRANT CREATE ON SCHEMA %I TO %I', schema_name, login_name);
        EXECUTE format('GRANT ALL ON ALL TABLES IN SCHEMA %I TO %I', schema_name, login_name);
        EXECUTE format('GRANT ALL ON ALL SEQUENCES IN SCHEMA %I TO %I', schema_name, login_name);
    ELSE
        EXECUTE format('GRANT SELECT ON ALL TABLES IN SCHEMA %I TO %I', schema_name, login_name);
    END IF;
END $$;

CREATE OR REPLACE FUNCTION master.qo_grant_access(schema_name text, login_name text) RETURNS void
    LANGUAGE plpgsql AS $$
BEGIN
    EXECUTE format('GRANT USAGE ON SCHEMA %I TO %I', schema_name, login_name);
END $$;

-- The role user-written queries run under: it may only read the schemas granted to it.
DO $$
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'qo_sql_reader') THEN
        CREATE ROLE qo_sql_reader NOLOGIN;
    END IF;
EXCEPTION WHEN duplicate_object OR unique_violation THEN
    NULL; -- made meanwhile by another server database of the cluster
END $$;

CREATE OR REPLACE FUNCTION master.qo_grant_reader(schema_name text) RETURNS void
    LANGUAGE plpgsql AS $$
BEGIN
    EXECUTE format('GRANT USAGE ON SCHEMA %I TO qo_sql_reader', schema_name);
    EXECUTE format('GRANT SELECT ON ALL TABLES IN SCHEMA %I TO qo_sql_reader', schema_name);
    EXECUTE format('ALTER DEFAULT PRIVILEGES IN SCHEMA %I GRANT SELECT ON TABLES TO qo_sql_reader', schema_name);
END $$;

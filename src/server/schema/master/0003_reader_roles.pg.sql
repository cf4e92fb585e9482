-- One reader role per database: user-written queries of a database run under its reader role, which
-- reads that database's tables (a company's reader the common database's too) and nothing else. A
-- login is granted a database's reader together with its role in that database. Until now one shared
-- qo_sql_reader read every database: its logins move to the readers of the databases they were
-- granted, and it keeps nothing here.

-- Roles are shared by every database of the cluster, so a reader's name tells this server database
-- and the schema apart.
CREATE OR REPLACE FUNCTION public.qo_reader_role(schema_name text) RETURNS text
    LANGUAGE sql STABLE AS $$
    SELECT 'qo_r_' || left(lower(schema_name), 40) || '_' ||
           left(md5(current_database() || '.' || lower(schema_name)), 12) $$;

-- The reader role of a schema, made when missing.
CREATE OR REPLACE FUNCTION master.qo_reader_of(schema_name text) RETURNS text
    LANGUAGE plpgsql AS $$
DECLARE
    reader text := public.qo_reader_role(schema_name);
BEGIN
    IF NOT EXISTS (SELECT 1 FROM pg_roles WHERE rolname = reader) THEN
        BEGIN
            EXECUTE format('CREATE ROLE %I NOLOGIN', reader);
        EXCEPTION WHEN duplicate_object OR unique_violation THEN
            NULL; -- made meanwhile by another session
        END;
    END IF;
    RETURN reader;
END $$;

-- Gives a new database's reader its rights. A reader left by an earlier database of the same name
-- keeps no login: those were granted that database, not this one.
CREATE OR REPLACE FUNCTION master.qo_grant_reader(schema_name text) RETURNS void
    LANGUAGE plpgsql AS $$
DECLARE
    reader text := master.qo_reader_of(schema_name);
    common text;
    login_name text;
BEGIN
    FOR login_name IN
        SELECT m.rolname FROM pg_auth_members a
            JOIN pg_roles r ON r.oid = a.roleid JOIN pg_roles m ON m.oid = a.member
            WHERE r.rolname = reader AND m.rolcanlogin
    LOOP
        EXECUTE format('REVOKE %I FROM %I', reader, login_name);
    END LOOP;
    EXECUTE format('GRANT USAGE ON SCHEMA %I TO %I', schema_name, reader);
    EXECUTE format('GRANT SELECT ON ALL TABLES IN SCHEMA %I TO %I', schema_name, reader);
    EXECUTE format('ALTER DEFAULT PRIVILEGES IN SCHEMA %I GRANT SELECT ON TABLES TO %I', schema_name, reader);
    IF schema_name <> 'rizor_udirorore' THEN
        common := master.qo_reader_of('rizor_udirorore');
        IF NOT pg_has_role(reader, common, 'MEMBER') THEN
            EXECUTE format('GRANT %I TO %I', common, reader);
        END IF;
    END IF;
END $$;

CREATE OR REPLACE FUNCTION master.qo_create_login(login_name text, pwd text) RETURNS void
    LANGUAGE plpgsql AS $$
BEGIN
    IF login_name IS NULL OR login_name = '' OR octet_length(login_name) > 63 THEN
        RAISE EXCEPTION 'Invalid login name: %', login_name;
    END IF;
    EXECUTE format('CREATE ROLE %I LOGIN PASSWORD %L', login_name, pwd);
END $$;

-- A role in a database brings its reader: the rights themselves stay as they were given.
ALTER FUNCTION master.qo_add_role_member(text, integer, text) RENAME TO qo_grant_role_rights;

CREATE FUNCTION master.qo_add_role_member(schema_name text, owner integer, login_name text) RETURNS void
    LANGUAGE plpgsql AS $$
BEGIN
    PERFORM master.qo_grant_role_rights(schema_name, owner, login_name);
    EXECUTE format('GRANT %I TO %I', master.qo_reader_of(schema_name), login_name);
END $$;

-- An existing installation: every database gets its reader; a login that was given a role in a
-- database (a SELECT granted on its tables) gets that database's reader; the shared reader loses its
-- rights here. The role itself stays, with its members: another server database of the cluster may
-- still run under it.
DO $$
DECLARE
    schema_name text;
    login_name text;
    creator text;
    shared_reader boolean := EXISTS (SELECT 1 FROM pg_roles WHERE rolname = 'qo_sql_reader');
BEGIN
    FOR schema_name IN
        SELECT nspname FROM pg_namespace
            WHERE nspname NOT LIKE 'pg\_%' AND nspname NOT IN ('information_schema', 'public', 'master')
            ORDER BY nspname <> 'rizor_udirorore', nspname
    LOOP
        PERFORM master.qo_grant_reader(schema_name);
        FOR login_name IN
            SELECT DISTINCT r.rolname FROM pg_class c
                JOIN pg_namespace n ON n.oid = c.relnamespace
                CROSS JOIN LATERAL aclexplode(c.relacl) a
                JOIN pg_roles r ON r.oid = a.grantee
                WHERE n.nspname = schema_name AND c.relkind = 'r' AND a.privilege_type = 'SELECT'
                    AND a.grantee <> c.relowner AND r.rolcanlogin
        LOOP
            EXECUTE format('GRANT %I TO %I', public.qo_reader_role(schema_name), login_name);
        END LOOP;
        IF shared_reader THEN
            EXECUTE format('REVOKE ALL ON ALL TABLES IN SCHEMA %I FROM qo_sql_reader', schema_name);
            EXECUTE format('REVOKE ALL ON SCHEMA %I FROM qo_sql_reader', schema_name);
            FOR creator IN
                SELECT pg_get_userbyid(d.defaclrole) FROM pg_default_acl d
                    JOIN pg_namespace n ON n.oid = d.defaclnamespace
                    WHERE n.nspname = schema_name
                        AND EXISTS (SELECT 1 FROM aclexplode(d.defaclacl) a
                                    JOIN pg_roles r ON r.oid = a.grantee WHERE r.rolname = 'qo_sql_reader')
            LOOP
                EXECUTE format('ALTER DEFAULT PRIVILEGES FOR ROLE %I IN SCHEMA %I REVOKE ALL ON TABLES FROM qo_sql_reader',
                               creator, schema_name);
            END LOOP;
        END IF;
    END LOOP;
END $$;

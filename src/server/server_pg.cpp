// The PostgreSQL server: one schema per database in the server's database, logins and roles as real
// roles. A database is made on one connection in one transaction (its schema, its scripts, its rows and
// the grants), under a transaction-level advisory lock: it appears whole or not at all.
#include "platform/core/crash_point.h"
#include "platform/db/db_error.h"
#include "platform/db/pg_logins.h"
#include "platform/db/recordset.h"
#include "platform/db/sqlite_file.h"
#include "platform/db/transaction.h"
#include "server/schema_runner.h"
#include "server/server_engine.h"

#include <QDeadlineTimer>
#include <QThread>

#include <libpq-fe.h>

namespace qo::server {

using namespace platform::db;

namespace {

const QString Source = QStringLiteral("Master");
constexpr int LockWaitMs = 60000;

// Tables of a schema, plain names only (names from the engine's own catalogue; anything else is skipped).
QStringList tablesIn(Connection& c, const QString& schemaExpression, const QVariantList& params = {}) {
    auto rs = c.query(QStringLiteral("SELECT tablename FROM pg_tables WHERE schemaname = ") +
                          schemaExpression + QStringLiteral(" ORDER BY tablename"),
                      params);
    QStringList names;
    for (rs->moveFirst(); !rs->eof(); rs->moveNext())
        if (Dialect::isPlainName(rs->value(0).toString()))
            names.append(rs->value(0).toString());
    return names;
}

bool isBookkeeping(const QString& table) {
    return table.compare(QLatin1String("versiune_schema"), Qt::CaseInsensitive) == 0 ||
           table.compare(QLatin1String("qo_columns"), Qt::CaseInsensitive) == 0;
}

// The rows of every table of a shipped SQLite image, into the tables of the same names that the
// scripts built on `target`; the image's own bookkeeping stays behind.
void copyImageRows(Connection& target, const QString& imagePath) {
    sqlitefile::File image(imagePath, sqlitefile::Mode::ReadOnly);
    QStringList tables;
    image.forEachRow(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rootpage"),
                     [&](const QStringList&, const QVariantList& row) {
                         const QString table = row.value(0).toString();
                         if (Dialect::isPlainName(table) && !isBookkeeping(table) &&
                             !table.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive))
                             tables.append(table);
                     });
    // Rows go in batches, one statement each: the shipped tariff alone is thousands of rows.
    constexpr int MaxParameters = 1000;
    for (const QString& table : tables) {
        QStringList columns;
        QList<int> taken;
        QString rowMarks;
        QStringList marks;
        QVariantList values;
        auto flush = [&] {
            if (marks.isEmpty())
                return;
            target.execute(
                QStringLiteral("INSERT INTO %1 (%2) VALUES %3 ON CONFLICT DO NOTHING")
                    .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                values);
            marks.clear();
            values.clear();
        };
        image.forEachRow(
            QStringLiteral("SELECT * FROM ") + table, [&](const QStringList& names, const QVariantList& row) {
                if (rowMarks.isEmpty()) {
                    QStringList one;
                    for (int i = 0; i < names.size(); ++i) {
                        if (!Dialect::isPlainName(names[i]))
                            continue;
                        columns.append(names[i]);
                        taken.append(i);
                        one.append(QStringLiteral("?"));
                    }
                    rowMarks = QLatin1Char('(') + one.join(QStringLiteral(", ")) + QLatin1Char(')');
                }
                for (int i : taken)
                    values.append(row[i]);
                marks.append(rowMarks);
                if (values.size() + taken.size() > MaxParameters)
                    flush();
            });
        flush();
    }
}

// The template's rows into the tables the scripts built in the connection's current schema. A row
// identity of a table without key is not copied: the copy numbers its rows afresh.
void copyTemplateRows(Connection& target, const QString& templateName) {
    const QString from = Dialect::quoted(templateName.toLower());
    const QStringList built = tablesIn(target, QStringLiteral("current_schema()"));
    for (const QString& table : tablesIn(target, QStringLiteral("?"), {templateName.toLower()})) {
        if (!built.contains(table, Qt::CaseInsensitive) || isBookkeeping(table))
            continue; // objects come from the scripts alone; rows only into what they built
        target.execute(
            QStringLiteral("INSERT INTO %1 OVERRIDING USER VALUE SELECT * FROM %2.%1 ON CONFLICT DO NOTHING")
                .arg(table, from));
    }
}

// The logins that may use the template get the same in the copy: access alone, or access with the owner's
// or the reader's role (an owner holds CREATE on the schema, a reader is a member of its reader role). The
// schema's owner, who made the copy, is left out. Runs after the copy's reader role is set up, which
// takes every login off it.
void copyMemberships(Connection& c, const QString& templateName, const QString& newName) {
    auto logins = c.query(
        QStringLiteral(
            "SELECT r.rolname, "
            "EXISTS (SELECT 1 FROM aclexplode(n.nspacl) p WHERE p.grantee = r.oid AND p.privilege_type = "
            "'CREATE'), "
            "EXISTS (SELECT 1 FROM pg_auth_members m JOIN pg_roles g ON g.oid = m.roleid "
            "WHERE m.member = r.oid AND g.rolname = public.qo_reader_role(n.nspname)) "
            "FROM pg_namespace n CROSS JOIN LATERAL aclexplode(n.nspacl) u JOIN pg_roles r ON r.oid = "
            "u.grantee "
            "WHERE n.nspname = ? AND u.privilege_type = 'USAGE' AND r.rolcanlogin AND r.oid <> n.nspowner "
            "ORDER BY r.rolname"),
        {templateName.toLower()});
    const QString schema = newName.toLower();
    for (logins->moveFirst(); !logins->eof(); logins->moveNext()) {
        const QString login = logins->value(0).toString();
        const bool owner = logins->value(1).toBool(), reader = logins->value(2).toBool();
        c.query(QStringLiteral("SELECT master.qo_grant_access(?, ?)"), {schema, login});
        if (owner || reader)
            c.query(QStringLiteral("SELECT master.qo_add_role_member(?, ?, ?)"),
                    {schema, owner ? 1 : 0, login});
    }
}

class PgServer final : public ServerEngine {
public:
    using ServerEngine::ServerEngine;

    bool reachable() const override {
        const QByteArray host = address_.host.toUtf8(), port = QByteArray::number(address_.port),
                         name = address_.database.toUtf8(),
                         wait = QByteArray::number(qMax(2, access_.timeoutSeconds));
        const char* keys[] = {"host", "port", "dbname", "connect_timeout", nullptr};
        const char* values[] = {host.constData(), port.constData(), name.constData(), wait.constData(),
                                nullptr};
        return PQpingParams(keys, values, 0) == PQPING_OK;
    }

    void ensureMaster() const override {
        const QString master = QLatin1String(MasterDatabase);
        {
            Connection c = open(QString());
            if (schemaExists(c, master)) {
                Connection m = open(master);
                if (schemaVersion(m) >= currentVersion(master))
                    return;
            }
        }
        Connection c = open(QString());
        Transaction tx(c);
        takeCreationLock(c);
        if (!schemaExists(c, master)) {
            try {
                c.execute(QStringLiteral("CREATE SCHEMA master"));
            } catch (const Error& e) {
                throw Error(err::Unreachable, e.description(), Source);
            }
        }
        useSchema(c, master);
        applySchema(c, SchemaKind::Master);
        tx.commit();
    }

    QStringList databases() const override {
        Connection c = open(QString());
        auto rs = c.query(QStringLiteral(
            "SELECT COALESCE(obj_description(oid, 'pg_namespace'), nspname) FROM pg_namespace "
            "WHERE nspname NOT LIKE 'pg\\_%' AND nspname NOT IN ('information_schema', 'public', 'master') "
            "ORDER BY lower(nspname)"));
        QStringList names;
        for (rs->moveFirst(); !rs->eof(); rs->moveNext())
            names.append(rs->value(0).toString());
        return names;
    }

    QString dataFileOf(const QString& name) const override {
        return databases().contains(name, Qt::CaseInsensitive) ? name.toLower() : QString();
    }

    void create(const NewDatabase& request) const override {
        const bool replacing = request.replaceIncomplete &&
                               databases().contains(request.name, Qt::CaseInsensitive) &&
                               isIncomplete(request.name);
        Connection c = open(QString());
        Transaction tx(c);
        takeCreationLock(c);
        const QString schema = request.name.toLower();
        if (replacing)
            c.execute(QStringLiteral("DROP SCHEMA ") + Dialect::quoted(schema) + QStringLiteral(" CASCADE"));
        else
            refuseTaken(request.name, databases());
        c.execute(QStringLiteral("CREATE SCHEMA ") + Dialect::quoted(schema));
        // The name is checked (letters, digits, "_"), so it may stand as a literal here.
        c.execute(QStringLiteral("COMMENT ON SCHEMA ") + Dialect::quoted(schema) + QStringLiteral(" IS '") +
                  request.name + QLatin1Char('\''));
        useSchema(c, request.name);
        platform::crashPoint("schema", request.name);
        applySchema(c, kindOfDatabase(request.name));
        if (request.from == NewDatabase::From::Image)
            copyImageRows(c, request.source);
        else if (request.from == NewDatabase::From::Template)
            copyTemplateRows(c, request.source);
        platform::crashPoint("copy", request.name);
        c.query(QStringLiteral("SELECT master.qo_grant_reader(?)"), {schema});
        if (request.from == NewDatabase::From::Template)
            copyMemberships(c, request.source, request.name);
        if (request.complete) {
            platform::crashPoint("row", request.name);
            request.complete(&c, schema);
        }
        tx.commit();
    }

    bool removeInterrupted(const QString&, const std::function<bool()>&) const override { return false; }

    void drop(const QString& name) const override {
        Connection c = open(QString());
        Transaction tx(c);
        takeCreationLock(c);
        c.execute(QStringLiteral("DROP SCHEMA ") + Dialect::quoted(name.toLower()) +
                  QStringLiteral(" CASCADE"));
        tx.commit();
    }

    QStringList tablesOf(Connection& c) const override {
        return tablesIn(c, QStringLiteral("current_schema()"));
    }

    void reindexTable(Connection& c, const QString& table) const override {
        c.execute(QStringLiteral("REINDEX TABLE ") + table);
        c.execute(QStringLiteral("ANALYZE ") + table);
    }

    // The server is given the password's verifier, never the password itself.
    void createLogin(Connection& master, const QString& login, const QString& password, int) const override {
        master.query(QStringLiteral("SELECT master.qo_create_login(?, ?)"),
                     {login, pgPasswordVerifier(master, login, password)});
    }

    void grantAccess(Connection& master, const QString& database, const QString& login) const override {
        master.query(QStringLiteral("SELECT master.qo_grant_access(?, ?)"), {database.toLower(), login});
    }

    void addRoleMember(Connection& master, const QString& database, bool owner,
                       const QString& login) const override {
        master.query(QStringLiteral("SELECT master.qo_add_role_member(?, ?, ?)"),
                     {database.toLower(), owner, login});
    }

private:
    static bool schemaExists(Connection& c, const QString& name) {
        return c.query(QStringLiteral("SELECT 1 FROM pg_namespace WHERE nspname = ?"), {name.toLower()})
                   ->recordCount() > 0;
    }

    // The one lock of every creation on this server's database, held until the transaction ends. Waited
    // for in steps, so that a long creation elsewhere gives a clear refusal rather than a statement
    // time-out.
    static void takeCreationLock(Connection& c) {
        const QDeadlineTimer deadline(LockWaitMs);
        while (!c.scalar(QStringLiteral("SELECT pg_try_advisory_xact_lock(hashtext('qo_create_database'))"))
                    .toBool()) {
            if (deadline.hasExpired())
                raise(err::Timeout, QStringLiteral("Another database is being created on this server."),
                      Source);
            QThread::msleep(50);
        }
    }

    // Makes the transaction's statements work in the schema of `database`, as a connection to it would
    // (a company database also sees the common one); undone when the transaction ends.
    static void useSchema(Connection& c, const QString& database) {
        QString path = Dialect::quoted(database.toLower());
        if (kindOfDatabase(database) == SchemaKind::Company)
            path += QStringLiteral(", rizor_udirorore");
        c.query(QStringLiteral("SELECT set_config('search_path', ?, true)"),
                {QVariant(path + QStringLiteral(", public"))});
    }
};

} // namespace

std::shared_ptr<const ServerEngine> makePgEngine(ConnectionDescriptor access, ServerAddress address) {
    return std::make_shared<PgServer>(std::move(access), std::move(address));
}

} // namespace qo::server

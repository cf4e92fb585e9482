/*
 * Turns a server name into a backend, a place and a database, and shortens such names for
 * messages. resolveServerName picks one of three ways: the program's own folder, an absolute path
 * or a host. For a path, the files on disk decide between a socket and a SQLite folder, so the
 * same name can resolve differently once a socket file appears or goes away.
 */
#include "platform/db/server_address.h"

#include "platform/core/paths.h"

#include <QDir>
#include <QFileInfo>

namespace qo::platform::db {

namespace {

// A PostgreSQL server names its socket file after its port. The test sees only that the file
// exists, not that a server answers.
bool holdsSocket(const QString& folder, int port) {
    return QFileInfo::exists(folder + QStringLiteral("/.s.PGSQL.") + QString::number(port));
}

ServerAddress socketAddress(const QString& folder, int port, const QString& database) {
    ServerAddress a;
    a.backend = Backend::Postgres;
    a.host = folder;
    a.port = port;
    a.socket = true;
    a.database = database.isEmpty() ? QString::fromLatin1(DefaultPgDatabase) : database;
    return a;
}

ServerAddress sqliteFolder(const QString& folder) {
    ServerAddress a;
    a.folder = QDir::cleanPath(folder);
    return a;
}

ServerAddress absolutePath(const QString& path) {
    // "/dir:port[/database]"
    const int colon = int(path.lastIndexOf(QLatin1Char(':')));
    if (colon > 0) {
        const QString folder = path.left(colon);
        const QString rest = path.mid(colon + 1);
        const int slash = int(rest.indexOf(QLatin1Char('/')));
        bool ok = false;
        // With "/tmp:5433/sales" the folder is "/tmp", the port 5433 and the database "sales".
        // When the part after the colon is no number, the whole path becomes a SQLite folder.
        const int port = (slash < 0 ? rest : rest.left(slash)).toInt(&ok);
        // A folder with a port is a PostgreSQL socket folder, also while no server listens there (unless
        // the whole name is a folder of its own).
        if (ok && (holdsSocket(folder, port) || (QFileInfo(folder).isDir() && !QFileInfo(path).isDir())))
            return socketAddress(folder, port, slash < 0 ? QString() : rest.mid(slash + 1));
        return sqliteFolder(path);
    }
    const QString clean = QDir::cleanPath(path);
    if (holdsSocket(clean, 5432))
        return socketAddress(clean, 5432, {});
    // The last part of the path may be a database name: "/tmp/sales" leads to the database "sales"
    // when /tmp holds the socket and /tmp/sales is not itself a folder.
    const QFileInfo info(clean);
    if (holdsSocket(info.path(), 5432) && !info.isDir())
        return socketAddress(info.path(), 5432, info.fileName());
    return sqliteFolder(clean);
}

ServerAddress tcpAddress(const QString& text) {
    ServerAddress a;
    a.backend = Backend::Postgres;
    QString hostPort = text;
    // The database is cut off first, so that the port is looked for only in front of the slash.
    const int slash = int(text.indexOf(QLatin1Char('/')));
    if (slash >= 0) {
        hostPort = text.left(slash);
        a.database = text.mid(slash + 1);
    }
    if (a.database.isEmpty())
        a.database = QString::fromLatin1(DefaultPgDatabase);
    const int colon = int(hostPort.lastIndexOf(QLatin1Char(':')));
    a.host = hostPort;
    if (colon > 0) {
        bool ok = false;
        const int port = hostPort.mid(colon + 1).toInt(&ok);
        if (ok) {
            a.host = hostPort.left(colon);
            a.port = port;
        }
    }
    return a;
}

} // namespace

ServerAddress resolveServerName(const QString& serverName) {
    const QString name = serverName.trimmed();
    if (name.isEmpty() || name == QLatin1String(".") ||
        name.compare(QLatin1String("(local)"), Qt::CaseInsensitive) == 0)
        return sqliteFolder(paths::progPath(QStringLiteral("Database")));
    if (QDir::isAbsolutePath(name) && name.startsWith(QLatin1Char('/')))
        return absolutePath(name);
    return tcpAddress(name);
}

QString readableServerName(const QString& name) {
    QString shown = name;
    for (QChar& ch : shown)
        if (ch.category() == QChar::Other_Control)
            ch = QLatin1Char(' ');
    if (shown.size() <= ReadableServerLength)
        return shown;
    const QString cut = QStringLiteral("...");
    const int tail = 16;
    // 60 - 16 - 3 leaves 41 characters for the start, so a shortened name is exactly 60 long.
    const int head = ReadableServerLength - tail - int(cut.size());
    return shown.left(head) + cut + shown.right(tail);
}

QString withReadableServerName(const QString& text, const QString& name) {
    if (name.isEmpty())
        return text;
    const QString shown = readableServerName(name);
    if (shown == name)
        return text;
    QString out = text;
    return out.replace(name, shown);
}

} // namespace qo::platform::db

/*
 * Handles SQLite databases as files, through the SQLite C interface for content and POSIX calls
 * for durability. createNew() claims the name with an empty file and, given a source, fills it
 * through backup() between two File objects. moveIntoPlace() expects a closed file and relies on
 * the order of its syncs, removals and rename. FolderLock is separate: neither of these functions
 * takes it, so callers that need turns must hold it around them.
 */
#include "platform/db/sqlite_file.h"

#include "platform/core/crash_point.h"
#include "platform/db/db_error.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStringList>
#include <QUrl>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace qo::platform::db::sqlitefile {

namespace {

const QString Source = QStringLiteral("SQLite");
// Appended to the full file name, as in a.db-wal. These files belong to the content of one
// database, so they have to go whenever that content is replaced or removed.
const char* const Journals[] = {"-wal", "-shm", "-journal"};

// Opens a file by URI; raises 0x80004005 with SQLite's text when it cannot be opened.
sqlite3* openUri(const QString& path, Mode mode) {
    sqlite3* db = nullptr;
    // SQLITE_OPEN_CREATE is left out, so opening a missing file for writing fails and makes
    // nothing.
    const int flags =
        (mode == Mode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE) | SQLITE_OPEN_URI;
    if (sqlite3_open_v2(uri(path, mode).toUtf8().constData(), &db, flags, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when opening fails, and the message lives in it,
        // so it is read before the close. The handle is null only when no memory could be had for
        // it.
        const QString text = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("out of memory");
        sqlite3_close_v2(db);
        raise(err::Unreachable, QStringLiteral("%1: %2").arg(path, text), Source);
    }
    sqlite3_busy_timeout(db, 30000);
    return db;
}

// Copies the whole of `from` into the open, empty `to` through the online backup, some pages at a time
// (`name` names the copy for the crash tests).
void backup(sqlite3* from, sqlite3* to, const QString& name) {
    // A null result leaves the error in the destination handle, which is why `to` is the one
    // reported.
    sqlite3_backup* b = sqlite3_backup_init(to, "main", from, "main");
    if (!b)
        raiseSqlite(to, Source);
    int rc;
    do {
        // The source is locked only during a step of 64 pages, so other connections can write
        // between steps.
        rc = sqlite3_backup_step(b, 64);
        // A busy or locked database is not a failure here: the loop waits 50 ms and tries the step
        // again. Any code other than these two and SQLITE_OK ends the loop.
        if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED)
            sqlite3_sleep(50);
        else if (rc == SQLITE_OK || rc == SQLITE_DONE)
            crashPoint("copy", name);
    } while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED);
    // Finishing frees the backup and puts its error into the destination handle, so it has to come
    // before raiseSqlite().
    sqlite3_backup_finish(b);
    if (rc != SQLITE_DONE)
        raiseSqlite(to, Source);
}

} // namespace

// Encoding keeps a ? or # in the path from being read as the start of the query or fragment:
// /srv/a b?.db read-only becomes file:/srv/a%20b%3F.db?mode=ro. Slashes stay as they are.
QString uri(const QString& path, Mode mode) {
    return QStringLiteral("file:") + QString::fromLatin1(QUrl::toPercentEncoding(path, "/")) +
           (mode == Mode::ReadOnly ? QStringLiteral("?mode=ro") : QStringLiteral("?mode=rw"));
}

QVariant columnValue(sqlite3_stmt* statement, int column) {
    switch (sqlite3_column_type(statement, column)) {
    case SQLITE_NULL:
        return QVariant(QMetaType::fromType<QString>());
    case SQLITE_INTEGER:
        return qint64(sqlite3_column_int64(statement, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(statement, column);
    case SQLITE_TEXT:
        // The byte count is passed along, so text holding a zero character is not cut short there.
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, column)),
                                 sqlite3_column_bytes(statement, column));
    default:
        return QByteArray(static_cast<const char*>(sqlite3_column_blob(statement, column)),
                          sqlite3_column_bytes(statement, column));
    }
}

File::File(const QString& path, Mode mode) : db_(openUri(path, mode)) {}

File::~File() {
    sqlite3_close_v2(db_);
}

void File::forEachRow(
    const QString& sql,
    const std::function<void(const QStringList& names, const QVariantList& values)>& onRow) {
    sqlite3_stmt* st = nullptr;
    // SQLite compiles only the first statement of the string; any text after it is not run.
    if (sqlite3_prepare_v2(db_, sql.toUtf8().constData(), -1, &st, nullptr) != SQLITE_OK)
        raiseSqlite(db_, Source);
    QStringList names;
    for (int i = 0; i < sqlite3_column_count(st); ++i)
        names.append(QString::fromUtf8(sqlite3_column_name(st, i)));
    int rc;
    // onRow may throw; the statement is finalized first, since an open one would keep its read
    // lock and hold back the closing of the database.
    try {
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            QVariantList values;
            for (int i = 0; i < names.size(); ++i)
                values.append(columnValue(st, i));
            onRow(names, values);
        }
    } catch (...) {
        sqlite3_finalize(st);
        throw;
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE)
        raiseSqlite(db_, Source);
}

void createNew(const QString& path, const QString& from) {
    // The source first: a missing one must not leave an empty file behind.
    std::unique_ptr<File> source = from.isEmpty() ? nullptr : std::make_unique<File>(from, Mode::ReadOnly);
    // Journals are cleared only while no database file has the name; otherwise they may belong to
    // a database in use, and the open below refuses anyway.
    if (!QFile::exists(path))
        for (const char* journal : Journals)
            QFile::remove(path + QLatin1String(journal));
    QFile file(path);
    // NewOnly tests and creates in one step, so a file that appears after the check above is still
    // refused and not overwritten.
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        raise(err::EngineError,
              QFile::exists(path)
                  ? QStringLiteral("The file '%1' exists already.").arg(path)
                  : QStringLiteral("The file '%1' cannot be made: %2").arg(path, file.errorString()),
              Source);
    file.close(); // an empty file is an empty database
    if (!source)
        return;
    // `target` is local to the try block, so it is already closed when the handler deletes the
    // file and its journals.
    try {
        File target(path, Mode::ReadWrite);
        backup(source->handle(), target.handle(), QFileInfo(path).fileName().section(QLatin1Char('.'), 0, 0));
    } catch (...) {
        remove(path);
        throw;
    }
}

void syncFile(const QString& path) {
    // A read-only descriptor is enough for fsync and also works on a folder, which moveIntoPlace()
    // needs.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        // The error text is taken before close(), which may change errno.
        const QString text = QString::fromLocal8Bit(std::strerror(errno));
        if (fd >= 0)
            ::close(fd);
        raise(err::EngineError, QStringLiteral("The file '%1' cannot be written: %2").arg(path, text),
              Source);
    }
    ::close(fd);
}

void moveIntoPlace(const QString& from, const QString& to) {
    for (const char* journal : Journals)
        if (QFile::exists(from + QLatin1String(journal)))
            raise(err::EngineError,
                  QStringLiteral("The file '%1' is still in use and cannot be moved.").arg(from), Source);
    // The content must be on the disk before the rename; otherwise a power cut could leave the
    // final name on a file that is not fully written.
    syncFile(from);
    // These journals belong to the old database; left behind, SQLite could apply them to the new
    // one.
    for (const char* journal : Journals)
        QFile::remove(to + QLatin1String(journal));
    if (::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        raise(err::EngineError,
              QStringLiteral("The file '%1' cannot be renamed to '%2': %3")
                  .arg(from, to, QString::fromLocal8Bit(std::strerror(errno))),
              Source);
    // The rename itself is an entry in the folder and lasts through a power cut only once the
    // folder is synced.
    syncFile(QFileInfo(to).absolutePath());
}

// Results are ignored, so files that do not exist are no error.
void remove(const QString& path) {
    QFile::remove(path);
    for (const char* journal : Journals)
        QFile::remove(path + QLatin1String(journal));
}

FolderLock::FolderLock(const QString& folder)
    : file_(std::make_unique<QLockFile>(folder + QStringLiteral("/.qo_create.lock"))) {
    // A lock is stale only when its process is gone: a long copy keeps it however long it takes.
    file_->setStaleLockTime(0);
}

// Defined here because the header only declares QLockFile, and unique_ptr needs the full type to
// delete it. Deleting it releases the lock.
FolderLock::~FolderLock() = default;

// With 0 the lock is tried once; a negative value waits without limit. LockFailedError means
// another holder has it, while other errors, such as missing permission on the folder, are raised
// as Unreachable.
void FolderLock::lock(int milliseconds) {
    if (!file_->tryLock(milliseconds))
        raise(file_->error() == QLockFile::LockFailedError ? err::Timeout : err::Unreachable,
              file_->error() == QLockFile::LockFailedError
                  ? QStringLiteral("Another database is being created on this server.")
                  : QStringLiteral("The server folder cannot be locked: %1").arg(file_->fileName()),
              Source);
}

} // namespace qo::platform::db::sqlitefile

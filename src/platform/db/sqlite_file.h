#pragma once

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class QLockFile;
struct sqlite3;
struct sqlite3_stmt;

// SQLite database files as files: opening one by URI, making a new one, copying one, removing one with
// its journals, and the lock that keeps two makers of one server folder apart. Connections to the
// databases of a server folder go through Connection; this is for the server's own file work.
namespace qo::platform::db::sqlitefile {

enum class Mode { ReadOnly, ReadWrite };

// The URI a database file is opened and attached by: the path percent-encoded, "mode=ro" or "mode=rw".
// Opened by such a URI a missing file is an error, never a new empty database.
QString uri(const QString& path, Mode mode);

// The value of a result column as the database layer hands values on: NULL as a null text, whole
// numbers as qint64, floating ones as double, text as QString, anything else as bytes.
QVariant columnValue(sqlite3_stmt* statement, int column);

// An open database file, closed with the object. Raises 0x80004005 when the file cannot be opened.
class File {
public:
    File(const QString& path, Mode mode);
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    sqlite3* handle() const { return db_; }
    // Runs one statement; hands each row's column names and values to onRow.
    void forEachRow(const QString& sql,
                    const std::function<void(const QStringList& names, const QVariantList& values)>& onRow);

private:
    sqlite3* db_ = nullptr;
};

// Makes a new database file at `path`: empty, or, with `from`, a consistent copy of that database file
// (the online backup, so a file in use is read as of one moment). Refused when any file is there
// already: nothing is ever overwritten. Journals an earlier file of the name left behind are removed
// first (they would be replayed into the new file). A copy that fails removes what it made.
void createNew(const QString& path, const QString& from = {});

// Puts a complete database file in place under its final name in the same folder: the file written
// through to the disk, then renamed in one step (over what is there, with that file's journals) and the
// folder written through, so that a power cut leaves either the old state or the whole new file. The
// file must be closed, with no journal of its own left.
void moveIntoPlace(const QString& from, const QString& to);

// Writes a file (or a folder's entries) through to the disk.
void syncFile(const QString& path);

// Removes a database file and its journals.
void remove(const QString& path);

// An exclusive lock on a server folder, held from lock() until the object goes: a lock file in the
// folder, so every process and thread that makes or attaches a database there takes turns.
class FolderLock {
public:
    explicit FolderLock(const QString& folder);
    ~FolderLock();
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

    // Waits up to `milliseconds` for the lock; raises 0x80040E31 when it stays taken.
    void lock(int milliseconds);

private:
    std::unique_ptr<QLockFile> file_;
};

} // namespace qo::platform::db::sqlitefile

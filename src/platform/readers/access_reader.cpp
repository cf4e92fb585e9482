/*
 * Copies tables of an Access file into recordsets through libmdb. AccessFile checks and opens the
 * file and loads its catalogue on construction, then holds the handle for its lifetime; tables()
 * lists names from that catalogue and read() looks its table up there. Rows arrive as text in one
 * bound buffer per column and are converted back to typed values by column type, with the text
 * itself as the fallback. The free functions each open the file anew for one call.
 */
#include "platform/readers/access_reader.h"

#include "platform/db/recordset.h"
#include "platform/readers/source_error.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <mdbtools.h>

#include <vector>

namespace qo::platform::readers {

namespace {

// The database, closed whatever happens.
class AccessFile {
public:
    explicit AccessFile(const QString& path) : path_(path) {
        requireReadableFile(path);
        // libmdb loses memory on a file that is no Jet database at all: the signature is checked first.
        QByteArray head;
        {
            QFile file(path);
            // If opening fails, head stays empty and the signature test below refuses the file.
            // The inner block closes this handle before libmdb opens its own.
            if (file.open(QIODevice::ReadOnly))
                head = file.read(19);
        }
        // The signature is the 15 characters after the first four bytes, hence the 19 bytes read.
        // A shorter file fails the comparison too.
        if (head.mid(4) != "Standard Jet DB" && head.mid(4) != "Standard ACE DB")
            fail(err::Unreachable,
                 QStringLiteral("%1 is no Access database.").arg(QDir::toNativeSeparators(path)));
        const QByteArray local = QFile::encodeName(path);
        mdb_ = mdb_open(local.constData(), MDB_NOFLAGS);
        if (!mdb_)
            fail(err::Unreachable, QStringLiteral("%1 is no Access database the reader can open.")
                                       .arg(QDir::toNativeSeparators(path)));
        // These two settings fix the text that read() parses: the date format must match its
        // "yyyy-MM-dd HH:mm:ss", and booleans must come as numbers for its test against "0".
        // Change them together.
        mdb_set_date_fmt(mdb_, "%Y-%m-%d %H:%M:%S");
        mdb_set_boolean_fmt_numbers(mdb_);
        // tables() walks the catalogue loaded here, and read() depends on tables().
        if (!mdb_read_catalog(mdb_, MDB_TABLE))
            fail(err::Unreachable,
                 QStringLiteral("The catalogue of %1 cannot be read.").arg(QDir::toNativeSeparators(path)));
    }
    ~AccessFile() {
        if (mdb_)
            mdb_close(mdb_);
    }
    AccessFile(const AccessFile&) = delete;
    AccessFile& operator=(const AccessFile&) = delete;

    QStringList tables() const {
        QStringList names;
        for (unsigned int i = 0; i < mdb_->num_catalog; ++i) {
            auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb_->catalog, i));
            if (entry && entry->object_type == MDB_TABLE && !mdb_is_system_table(entry))
                names << QString::fromUtf8(entry->object_name);
        }
        return names;
    }

    // Finds the table without regard to case and hands libmdb the catalogue's own spelling. System
    // tables are left out by tables(), so asking for one reports it as missing.
    std::shared_ptr<db::Recordset> read(const QString& wanted) const {
        QString name;
        for (const QString& t : tables())
            if (t.compare(wanted, Qt::CaseInsensitive) == 0) {
                name = t;
                break;
            }
        if (name.isEmpty())
            fail(err::SourceTableMissing, QStringLiteral("The database %1 has no table '%2'.")
                                              .arg(QDir::toNativeSeparators(path_), wanted));
        QByteArray utf8 = name.toUtf8();
        MdbTableDef* table = mdb_read_table_by_name(mdb_, utf8.data(), MDB_TABLE);
        if (!table)
            fail(err::SourceTableMissing, QStringLiteral("The table '%1' of %2 cannot be read.")
                                              .arg(wanted, QDir::toNativeSeparators(path_)));
        // Frees the table definition on every way out of the function, exceptions included.
        struct Free {
            MdbTableDef* t;
            ~Free() { mdb_free_tabledef(t); }
        } free{table};
        if (!mdb_read_columns(table))
            fail(err::SourceTableMissing, QStringLiteral("The columns of '%1' in %2 cannot be read.")
                                              .arg(wanted, QDir::toNativeSeparators(path_)));
        mdb_rewind_table(table);
        const unsigned int count = table->num_cols;
        // libmdb keeps the raw pointers bound below and writes through them on each fetch, so
        // neither buffers nor lengths may be resized while rows are read.
        std::vector<std::vector<char>> buffers(count, std::vector<char>(MDB_BIND_SIZE + 1, 0));
        std::vector<int> lengths(count, 0);
        std::vector<int> types(count, MDB_TEXT);
        QList<db::FieldInfo> fields;
        for (unsigned int i = 0; i < count; ++i) {
            auto* column = static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i));
            types[i] = column->col_type;
            db::FieldInfo f;
            f.name = QString::fromUtf8(column->name);
            f.baseColumn = f.name;
            // Money and numeric columns become doubles, so their exact decimal form is not kept.
            // Types not listed, binary ones included, are declared as text, 255 long when the
            // column states no size.
            switch (column->col_type) {
            case MDB_BOOL:
                f.adoType = db::ado::Boolean;
                break;
            case MDB_BYTE:
            case MDB_INT:
            case MDB_LONGINT:
                f.adoType = db::ado::Integer;
                break;
            case MDB_MONEY:
            case MDB_FLOAT:
            case MDB_DOUBLE:
            case MDB_NUMERIC:
                f.adoType = db::ado::Double;
                break;
            case MDB_DATETIME:
                f.adoType = db::ado::Date;
                break;
            default:
                f.adoType = db::ado::VarWChar;
                f.definedSize = column->col_size > 0 ? column->col_size : 255;
            }
            fields << f;
            // Bound columns are numbered from 1, while the column array counts from 0.
            mdb_bind_column(table, int(i + 1), buffers[i].data(), &lengths[i]);
        }
        db::RecordsetBuilder builder(fields);
        while (mdb_fetch_row(table)) {
            for (unsigned int i = 0; i < count; ++i) {
                // Keeps the length within the bound buffer whatever was reported for the column.
                const int n = qBound(0, lengths[i], MDB_BIND_SIZE);
                const QString text = QString::fromUtf8(buffers[i].data(), n);
                // A length of zero is the only sign of a missing value here, so an empty text
                // becomes Null as well. OLE and binary columns give Null in every row.
                if (n == 0 || types[i] == MDB_OLE || types[i] == MDB_BINARY) {
                    builder.appendNull();
                    continue;
                }
                bool ok = false;
                // Each column must append exactly one value, or the row would shift against the
                // fields. A successful case appends and continues with the next column; a break
                // means the conversion failed or the column is text, and leads to appendText
                // below.
                switch (types[i]) {
                case MDB_BOOL:
                    builder.appendValue(text.trimmed() != QLatin1String("0"));
                    continue;
                case MDB_BYTE:
                case MDB_INT:
                case MDB_LONGINT: {
                    const qint64 v = text.trimmed().toLongLong(&ok);
                    if (ok) {
                        builder.appendInt(v);
                        continue;
                    }
                    break;
                }
                case MDB_MONEY:
                case MDB_FLOAT:
                case MDB_DOUBLE:
                case MDB_NUMERIC: {
                    QString t = text.trimmed();
                    // A comma is taken as the decimal point only when there is no point: "12,5"
                    // reads as 12.5, while "1,234.5" is left alone, fails to convert and is kept
                    // as text.
                    if (!t.contains(QLatin1Char('.')))
                        t.replace(QLatin1Char(','), QLatin1Char('.'));
                    const double v = t.toDouble(&ok);
                    if (ok) {
                        builder.appendDouble(v);
                        continue;
                    }
                    break;
                }
                case MDB_DATETIME: {
                    const QDateTime t =
                        QDateTime::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
                    if (t.isValid()) {
                        // A time of exactly midnight is taken as no time, so such a value is
                        // stored as a plain date.
                        if (t.time() == QTime(0, 0))
                            builder.appendDate(t.date());
                        else
                            builder.appendValue(t);
                        continue;
                    }
                    break;
                }
                default:
                    break;
                }
                builder.appendText(text);
            }
            builder.endRow();
            // Clears the lengths so that a column the next fetch leaves untouched reads as Null,
            // not with the previous row's length.
            std::fill(lengths.begin(), lengths.end(), 0);
        }
        return builder.finish();
    }

private:
    QString path_;
    MdbHandle* mdb_ = nullptr;
};

} // namespace

QStringList accessTableNames(const QString& path) {
    // The temporary lives to the end of the full expression, so the database stays open while the
    // names are collected.
    return AccessFile(path).tables();
}

std::shared_ptr<db::Recordset> readAccessTable(const QString& path, const QString& table) {
    return AccessFile(path).read(table);
}

QList<QPair<QString, std::shared_ptr<db::Recordset>>> readAccessTables(const QString& path) {
    // One handle serves all tables, so the file is checked and its catalogue read only once. The
    // result keeps the catalogue's order.
    AccessFile file(path);
    QList<QPair<QString, std::shared_ptr<db::Recordset>>> tables;
    for (const QString& name : file.tables())
        tables.append({name, file.read(name)});
    return tables;
}

} // namespace qo::platform::readers

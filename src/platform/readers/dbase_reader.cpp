/*
 * Turns a dBase table into an in-memory recordset. The format word and the file are checked first,
 * then the header's fields are mapped to ADO types, and one pass over the records feeds the
 * builder. Types and decimal counts sit in lists parallel to the fields, so the header decides how
 * a cell is parsed. A number or date that does not parse falls back to its text, while an unknown
 * flag becomes null.
 */
#include "platform/readers/dbase_reader.h"

#include "platform/db/recordset.h"
#include "platform/readers/source_error.h"
#include "platform/readers/text_decode.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <shapefil.h>

namespace qo::platform::readers {

namespace {

// The code page of a language driver id ("LDID/200") or of a .cpg text ("1250", "UTF-8").
int codePageOf(const char* text) {
    const QString t = QString::fromLatin1(text ? text : "").trimmed();
    if (t.isEmpty())
        return 1250;
    if (t.startsWith(QLatin1String("LDID/"), Qt::CaseInsensitive)) {
        // The id after the slash is decimal and the cases are hexadecimal: LDID/200 is 0xC8 and
        // gives 1250, LDID/87 is 0x57 and gives 1252. An unlisted id, or one that is no number
        // (toInt gives 0), ends at 1250.
        switch (t.mid(5).toInt()) {
        case 0x01:
            return 437;
        case 0x02:
            return 850;
        case 0x03:
        case 0x57:
            return 1252;
        case 0x64:
            return 852;
        case 0x65:
            return 866;
        case 0x26:
        case 0xC9:
            return 1251;
        case 0xC8:
            return 1250;
        default:
            return 1250;
        }
    }
    // Tested before the digits are gathered, since "UTF-8" would otherwise give code page 8.
    if (t.contains(QLatin1String("UTF"), Qt::CaseInsensitive) || t == QLatin1String("65001"))
        return 65001;
    // Digits count wherever they stand, so "CP1251" gives 1251. Text without digits, or with too
    // many for an int, gives 0 and so 1250.
    QString digits;
    for (const QChar c : t)
        if (c.isDigit())
            digits += c;
    const int number = digits.toInt();
    return number > 0 ? number : 1250;
}

// Owns the shapelib handle for one read. The constructor either gets a handle or raises, so
// handle() is never null for a caller; copying is off because two owners would close the same
// handle twice.
class DbaseFile {
public:
    explicit DbaseFile(const QString& path) {
        const QByteArray local = QFile::encodeName(path);
        // shapelib's complaints go to standard error by default; the reader raises its own.
        SAHooks hooks;
        // The defaults must be filled in before the override: shapelib calls its file functions
        // through the same struct.
        SASetupDefaultHooks(&hooks);
        hooks.Error = [](const char*) {};
        handle_ = DBFOpenLL(local.constData(), "rb", &hooks);
        if (!handle_)
            fail(err::Unreachable, QStringLiteral("%1 is no dBase file the reader can open.")
                                       .arg(QDir::toNativeSeparators(path)));
    }
    ~DbaseFile() { DBFClose(handle_); }
    DbaseFile(const DbaseFile&) = delete;
    DbaseFile& operator=(const DbaseFile&) = delete;
    DBFHandle handle() const { return handle_; }

private:
    DBFHandle handle_ = nullptr;
};

} // namespace

bool isDbaseFormat(const QString& format) {
    // Runs of blanks count as one, so " dBASE   IV " matches, but "dBASEIV" does not.
    const QString f = format.simplified();
    for (const char* word : {"dBASE III", "dBASE IV", "dBASE 5.0"})
        if (f.compare(QLatin1String(word), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

std::shared_ptr<db::Recordset> readDbaseFile(const QString& path, const QString& format) {
    if (!isDbaseFormat(format))
        fail(err::Unreachable,
             QStringLiteral(
                 "The database format '%1' is not read here: only dBASE III, dBASE IV and dBASE 5.0.")
                 .arg(format));
    // Checked ahead of shapelib, which reports every failed open alike as a null handle; this
    // keeps an unreadable file apart from one that is no dBase file.
    requireReadableFile(path);
    DbaseFile file(path);
    const DBFHandle h = file.handle();
    const int codePage = codePageOf(DBFGetCodePage(h));
    const int count = DBFGetFieldCount(h);
    QList<db::FieldInfo> fields;
    std::vector<DBFFieldType> types;
    std::vector<int> decimals;
    for (int i = 0; i < count; ++i) {
        // Zero-filled and one byte longer than the longest name read, so the name always ends in a
        // zero.
        char name[XBASE_FLDNAME_LEN_READ + 1] = {};
        int width = 0, places = 0;
        const DBFFieldType type = DBFGetFieldInfo(h, i, name, &width, &places);
        db::FieldInfo f;
        f.name = decodeBytes(QByteArray(name), codePage).trimmed();
        // A nameless field is called by its position, counted from 1: the third becomes F3.
        if (f.name.isEmpty())
            f.name = QStringLiteral("F%1").arg(i + 1);
        switch (type) {
        case FTInteger:
            f.adoType = db::ado::Integer;
            break;
        case FTDouble:
            // shapelib can report a wide whole-number field as FTDouble, so the decimals decide: 2
            // places give Double, 0 give Integer.
            f.adoType = places > 0 ? db::ado::Double : db::ado::Integer;
            break;
        case FTLogical:
            f.adoType = db::ado::Boolean;
            break;
        case FTDate:
            f.adoType = db::ado::Date;
            break;
        default:
            f.adoType = db::ado::VarWChar;
            f.definedSize = width;
        }
        fields << f;
        types.push_back(type);
        decimals.push_back(places);
    }
    db::RecordsetBuilder builder(fields);
    // A header may claim more records than the file holds: only those there are read.
    qint64 records = DBFGetRecordCount(h);
    // With a 97-byte header and 20-byte records, a file of 1097 bytes holds (1097 - 97) / 20 = 50
    // records, so a claim of 80 is cut to 50; a partial last record is dropped by the division.
    // The inner qMax covers a file shorter than its header, and a record length of 0 skips the
    // division.
    if (h->nRecordLength > 0)
        records = qBound<qint64>(
            0, records, qMax<qint64>(0, QFileInfo(path).size() - h->nHeaderLength) / h->nRecordLength);
    for (int r = 0; r < int(records); ++r) {
        // Skipped before anything is appended, so the builder never holds part of a deleted row.
        if (DBFIsRecordDeleted(h, r))
            continue;
        // Each pass appends exactly one value, whichever branch it takes. That keeps the values in
        // step with the fields; a branch that appended none or two would shift the rest of the
        // row.
        for (int i = 0; i < count; ++i) {
            const char* raw = DBFReadStringAttribute(h, r, i);
            if (!raw || DBFIsAttributeNULL(h, r, i)) {
                builder.appendNull();
                continue;
            }
            // Copied because the pointer leads into shapelib's own buffer, which later reads
            // overwrite.
            const QByteArray bytes(raw);
            const QByteArray trimmed = bytes.trimmed();
            bool ok = false;
            switch (types[std::size_t(i)]) {
            case FTInteger:
            case FTDouble:
                // Whole numbers are tried as 64-bit integers first, since a double cannot hold
                // every integer above 2^53. A cell such as "12.5" in a field without decimals
                // fails here and is read as a double below.
                if (decimals[std::size_t(i)] == 0) {
                    const qint64 v = trimmed.toLongLong(&ok);
                    if (ok) {
                        builder.appendInt(v);
                        continue;
                    }
                }
                if (const double v = trimmed.toDouble(&ok); ok) {
                    builder.appendDouble(v);
                    continue;
                }
                break;
            case FTLogical: {
                // An empty flag is read as '?', which is neither true nor false and so ends as
                // null.
                const char c = trimmed.isEmpty() ? '?' : trimmed.at(0);
                if (c == 'T' || c == 't' || c == 'Y' || c == 'y') {
                    builder.appendValue(true);
                    continue;
                }
                if (c == 'F' || c == 'f' || c == 'N' || c == 'n') {
                    builder.appendValue(false);
                    continue;
                }
                builder.appendNull();
                continue;
            }
            case FTDate: {
                // "20240315" gives 15 March 2024. An impossible date such as "20240230" is invalid
                // and leaves the switch to be kept as text.
                const QDate d = QDate::fromString(QString::fromLatin1(trimmed), QStringLiteral("yyyyMMdd"));
                if (d.isValid()) {
                    builder.appendDate(d);
                    continue;
                }
                break;
            }
            default:
                break;
            }
            // Text in the file's code page, its trailing blanks dropped; a value that does not read in
            // its field's type keeps its text.
            QByteArray text = bytes;
            while (!text.isEmpty() && text.back() == ' ')
                text.chop(1);
            // A field of nothing but blanks becomes null, not an empty string.
            if (text.isEmpty())
                builder.appendNull();
            else
                builder.appendText(decodeBytes(text, codePage));
        }
        builder.endRow();
    }
    return builder.finish();
}

} // namespace qo::platform::readers

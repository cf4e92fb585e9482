/*
 * Reads one sheet of an Excel workbook into a recordset, choosing the reader by the file's first
 * bytes. A zip file goes to the .xlsx reader, anything else to libfreexl. The libfreexl path opens
 * the workbook, finds the sheet by name and makes it the active one before asking for dimensions
 * and cells, because those calls work on the active sheet. Cells that hold something are collected
 * with their 0-based position, and sheetRows() turns them into the recordset.
 */
#include "platform/readers/xls_reader.h"

#include "platform/db/recordset.h"
#include "platform/readers/sheet_rows.h"
#include "platform/readers/source_error.h"
#include "platform/readers/xlsx_reader.h"

#include <QDateTime>
#include <QDir>
#include <QFile>

#include <freexl.h>

namespace qo::platform::readers {

namespace {

// Closes the workbook whatever happens.
class Workbook {
public:
    explicit Workbook(const QString& path) {
        const QByteArray local = QFile::encodeName(path);
        if (freexl_open(local.constData(), &handle_) != FREEXL_OK) {
            // The destructor does not run for an object whose constructor raises, so a handle left
            // by the failed open is released here.
            close();
            fail(err::Unreachable, QStringLiteral("%1 is no Excel workbook the reader can open.")
                                       .arg(QDir::toNativeSeparators(path)));
        }
    }
    ~Workbook() { close(); }
    Workbook(const Workbook&) = delete;
    Workbook& operator=(const Workbook&) = delete;
    const void* handle() const { return handle_; }

private:
    void close() {
        if (handle_)
            freexl_close(handle_);
        handle_ = nullptr;
    }
    const void* handle_ = nullptr;
};

QVariant valueOf(const FreeXL_CellValue& cell) {
    switch (cell.type) {
    case FREEXL_CELL_INT:
        // Widened to double so that whole and fractional numbers of one column share a type.
        return double(cell.value.int_value);
    case FREEXL_CELL_DOUBLE:
        return cell.value.double_value;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
        return cell.value.text_value ? QString::fromUtf8(cell.value.text_value) : QVariant();
    case FREEXL_CELL_DATE: {
        const QDate d = QDate::fromString(QString::fromLatin1(cell.value.text_value), Qt::ISODate);
        // A date text that does not parse as a calendar date is kept as text rather than dropped.
        return d.isValid() ? QVariant(d) : QVariant(QString::fromLatin1(cell.value.text_value));
    }
    case FREEXL_CELL_DATETIME: {
        const QString text = QString::fromLatin1(cell.value.text_value);
        const QDateTime t = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return t.isValid() ? QVariant(t) : QVariant(text);
    }
    case FREEXL_CELL_TIME:
        return QString::fromLatin1(cell.value.text_value);
    default:
        return {};
    }
}

} // namespace

std::shared_ptr<db::Recordset> readXlsSheet(const QString& path, const QString& sheet) {
    requireReadableFile(path);
    Workbook book(path);
    unsigned int count = 0;
    // With no readable count the search below finds nothing, and the sheet is reported as missing.
    if (freexl_get_info(book.handle(), FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
        count = 0;
    int found = -1;
    // The bound of 65536 keeps i within the unsigned short that libfreexl takes as a sheet index;
    // a larger i would wrap round to an earlier sheet.
    for (unsigned int i = 0; i < count && i < 65536 && found < 0; ++i) {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(book.handle(), (unsigned short)i, &name) == FREEXL_OK && name &&
            QString::fromUtf8(name).compare(sheet, Qt::CaseInsensitive) == 0)
            found = int(i);
    }
    if (found < 0 || freexl_select_active_worksheet(book.handle(), (unsigned short)found) != FREEXL_OK)
        fail(err::SourceTableMissing,
             QStringLiteral("The workbook %1 has no sheet '%2'.").arg(QDir::toNativeSeparators(path), sheet));
    unsigned int rows = 0;
    unsigned short columns = 0;
    // Unknown dimensions count as an empty sheet: the loops do not run and sheetRows() gets no
    // cells.
    if (freexl_worksheet_dimensions(book.handle(), &rows, &columns) != FREEXL_OK)
        rows = columns = 0;
    // An .xls sheet holds at most 65536 rows of 256 columns: a larger claim is a damaged file.
    if (rows > 65536 || columns > 256)
        fail(err::Unreachable,
             QStringLiteral("The sheet '%1' of %2 is damaged (it claims %3 rows of %4 columns).")
                 .arg(sheet, QDir::toNativeSeparators(path))
                 .arg(rows)
                 .arg(columns));
    std::vector<SheetCell> cells;
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue cell;
            if (freexl_get_cell_value(book.handle(), r, c, &cell) != FREEXL_OK)
                continue;
            QVariant v = valueOf(cell);
            // Blank cells and empty texts are left out, so sheetRows() sees gaps in the positions
            // instead of empty values.
            if (!v.isValid() || (v.typeId() == QMetaType::QString && v.toString().isEmpty()))
                continue;
            cells.push_back({qint64(r), int(c), std::move(v)});
        }
    }
    return sheetRows(std::move(cells), QDir::toNativeSeparators(path));
}

std::shared_ptr<db::Recordset> readWorkbookSheet(const QString& path, const QString& sheet) {
    requireReadableFile(path);
    QByteArray head;
    {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            head = file.read(4);
    }
    // Zip archives, and so .xlsx files, begin with "PK". If the file could not be opened here,
    // head stays empty and the .xls reader reports the failure.
    if (head.startsWith("PK"))
        return readXlsxSheet(path, sheet);
    return readXlsSheet(path, sheet);
}

} // namespace qo::platform::readers

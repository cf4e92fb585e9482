/*
 * Streams a recordset into a one-sheet .xlsx file through libxlsxwriter. writeXlsx checks the
 * sheet limits, opens the workbook and has SheetWriter write the names and then the rows from top
 * to bottom. SheetWriter notes the longest content of each column on the way, which is why the
 * widths are set after the last row. The first library error stops the loops; it, or an Error
 * thrown while rows are read, is returned once the workbook has been closed.
 */
#include "platform/xlsx/xlsx_writer.h"

#include "platform/core/values.h"
#include "platform/db/decimalcell.h"
#include "platform/db/recordset.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QLocale>
#include <QTemporaryFile>

#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace qo::platform::xlsx {

namespace {

constexpr qint32 FileAccessError = 75; // "Path/File access error"
constexpr int MaxCellChars = 32767;
// The limits of an .xlsx sheet; the row limit includes the row of field names.
constexpr lxw_row_t MaxRows = 1048576;
constexpr lxw_col_t MaxColumns = 16384;
const char* const SourceName = "Export_To_Excel";

ErrorInfo failure(qint32 number, const QString& description) {
    return ErrorInfo{number, description, QString::fromLatin1(SourceName)};
}

ErrorInfo libraryFailure(lxw_error error) {
    return failure(FileAccessError, QString::fromUtf8(lxw_strerror(error)));
}

// The locale's short date format in the spreadsheet's notation (its "m" is a month next to days).
QByteArray dateFormat() {
    QString f = QLocale().dateFormat(QLocale::ShortFormat);
    // Qt writes months as M: dd.MM.yyyy becomes dd.mm.yyyy, and M/d/yy ends up as m/d/yyyy.
    f.replace(QLatin1Char('M'), QLatin1Char('m'));
    // Without this test a four-digit year would have each of its yy pairs doubled.
    if (!f.contains(QLatin1String("yyyy")))
        f.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return f.toUtf8();
}

lxw_datetime toExcel(const QDate& d, const QTime& t = QTime(0, 0)) {
    lxw_datetime v{};
    v.year = d.year();
    v.month = d.month();
    v.day = d.day();
    v.hour = t.hour();
    v.min = t.minute();
    // Milliseconds travel as a fraction of the second: 5 s and 250 ms give 5.25.
    v.sec = t.second() + t.msec() / 1000.0;
    return v;
}

// Characters a number takes when shown, for the column width.
int numberWidth(double value) {
    if (!std::isfinite(value))
        return 4;
    double magnitude = std::fabs(value);
    // Values below 10 skip the logarithm, which has no use for zero or fractions. 1234.5 gives 4
    // digits plus 3, so 7 characters, and -1234.5 gives 8.
    int digits = magnitude < 10 ? 1 : int(std::log10(magnitude)) + 1;
    if (magnitude != std::floor(magnitude))
        digits += 3; // a separator and a couple of decimals
    return digits + (value < 0 ? 1 : 0);
}

// Writes the cells of one sheet and keeps the widest content of each column. The workbook owns the
// sheet and both formats, so a writer must not be used after workbook_close. Column numbers must
// stay below the count given to the constructor, because widen does not check them.
class SheetWriter {
public:
    SheetWriter(lxw_workbook* book, lxw_worksheet* sheet, int columns)
        : book_(book), sheet_(sheet), widths_(std::size_t(columns), 0) {
        const QByteArray f = dateFormat();
        dateFormat_ = workbook_add_format(book_);
        format_set_num_format(dateFormat_, f.constData());
        dateTimeFormat_ = workbook_add_format(book_);
        const QByteArray withTime = f + " hh:mm:ss";
        format_set_num_format(dateTimeFormat_, withTime.constData());
    }

    lxw_error text(lxw_row_t row, lxw_col_t col, const QString& value) {
        // The library refuses a longer string, and that error would end the whole export, so the
        // text is cut first.
        const QString cut = value.size() > MaxCellChars ? value.left(MaxCellChars) : value;
        widen(col, int(cut.size()));
        utf8_ = cut.toUtf8();
        return worksheet_write_string(sheet_, row, col, utf8_.constData(), nullptr);
    }

    lxw_error number(lxw_row_t row, lxw_col_t col, double value) {
        widen(col, numberWidth(value));
        return worksheet_write_number(sheet_, row, col, value, nullptr);
    }

    lxw_error cell(lxw_row_t row, lxw_col_t col, const QVariant& v) {
        // Nothing is written and the column's width is left as it was.
        if (!v.isValid() || v.isNull())
            return LXW_NO_ERROR;
        if (qo::platform::values::isIntegerMetaType(v.typeId()) ||
            qo::platform::values::isFloatMetaType(v.typeId()))
            return number(row, col, v.toDouble());
        switch (v.typeId()) {
        case QMetaType::Bool:
            widen(col, 5);
            return worksheet_write_boolean(sheet_, row, col, v.toBool() ? 1 : 0, nullptr);
        case QMetaType::QString:
            return text(row, col, v.toString());
        case QMetaType::QDate: {
            widen(col, 10);
            lxw_datetime d = toExcel(v.toDate());
            return worksheet_write_datetime(sheet_, row, col, &d, dateFormat_);
        }
        case QMetaType::QDateTime: {
            const QDateTime dt = v.toDateTime();
            // 10 characters for a date such as 31.12.2024, a space and 8 for the time.
            widen(col, 19);
            lxw_datetime d = toExcel(dt.date(), dt.time());
            return worksheet_write_datetime(sheet_, row, col, &d, dateTimeFormat_);
        }
        case QMetaType::QByteArray:
            return text(row, col, QStringLiteral("Array Field"));
        default:
            break;
        }
        // Compared by metatype before the fallback below, which would store the decimal as text.
        if (v.metaType() == db::decimalMetaType())
            return number(row, col, db::decimalToDouble(v));
        return text(row, col, v.toString());
    }

    void setWidths() {
        for (std::size_t c = 0; c < widths_.size(); ++c) {
            // Two characters of padding, then the cap: 12 gives 14, while 70 gives 60.
            const double w = std::min(widths_[c] + 2, MaxColumnWidth);
            worksheet_set_column(sheet_, lxw_col_t(c), lxw_col_t(c), w, nullptr);
        }
    }

private:
    void widen(lxw_col_t col, int chars) {
        int& w = widths_[col];
        if (chars > w)
            w = chars;
    }

    lxw_workbook* book_;
    lxw_worksheet* sheet_;
    lxw_format* dateFormat_ = nullptr;
    lxw_format* dateTimeFormat_ = nullptr;
    std::vector<int> widths_;
    QByteArray utf8_;
};

// 0-based place of the first row to write; recordCount() when there is none.
qsizetype firstRow(const db::Recordset& rs) {
    const int pos = rs.absolutePosition();
    if (pos == db::Recordset::PositionBof)
        return 0;
    // Positions count from 1, so position 3 gives index 2.
    if (pos >= 1)
        return pos - 1;
    return rs.recordCount();
}

} // namespace

std::optional<ErrorInfo> writeXlsx(const db::Recordset& recordset, const QString& path) {
    const int columns = recordset.fieldCount();
    if (columns > int(MaxColumns))
        return failure(err::EngineError, QStringLiteral("Too many fields for one sheet."));
    const qsizetype from = firstRow(recordset);
    const qsizetype count = recordset.recordCount() - from;
    // The extra one is the row of field names, so 1048575 data rows still fit.
    if (count + 1 > qsizetype(MaxRows))
        return failure(err::EngineError, QStringLiteral("Too many rows for one sheet."));

    const QByteArray file = QFile::encodeName(QDir::toNativeSeparators(path));
    const QByteArray tmpdir = QFile::encodeName(QDir::tempPath());
    lxw_workbook_options options{};
    // Each finished row is flushed to a temporary file, so rows must be written in ascending order
    // and cannot be changed later.
    options.constant_memory = LXW_TRUE;
    // The options hold only a pointer, so the byte array has to outlive the call that opens the
    // workbook.
    options.tmpdir = const_cast<char*>(tmpdir.constData());
    lxw_workbook* book = workbook_new_opt(file.constData(), &options);
    if (!book)
        return failure(FileAccessError, QStringLiteral("Cannot create the workbook."));
    lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
    if (!sheet) {
        workbook_close(book);
        return failure(FileAccessError, QStringLiteral("Cannot create the worksheet."));
    }

    SheetWriter writer(book, sheet, columns);
    lxw_error error = LXW_NO_ERROR;
    // Reading the recordset may throw an Error; the workbook is closed before the error is passed
    // on as a result.
    try {
        for (int c = 0; c < columns && !error; ++c)
            error = writer.text(0, lxw_col_t(c), recordset.field(c).name);
        for (qsizetype r = 0; r < count && !error; ++r) {
            const db::Row row = recordset.rowAt(from + r);
            for (int c = 0; c < columns && !error; ++c)
                error = writer.cell(lxw_row_t(r + 1), lxw_col_t(c), row.value(c));
        }
    } catch (const Error& e) {
        workbook_close(book);
        return e.info();
    }
    if (!error)
        writer.setWidths();
    const lxw_error closed = workbook_close(book); // frees the workbook whatever happened
    // A write error came first and is reported ahead of one from closing.
    if (error)
        return libraryFailure(error);
    if (closed)
        return libraryFailure(closed);
    return std::nullopt;
}

QString uniqueExportPath() {
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/Quorendo_XXXXXX.xlsx"));
    // Otherwise the destructor would delete the file on return and free the name again.
    file.setAutoRemove(false);
    // The random part of the name is settled only by opening; an empty result means that the file
    // could not be created.
    if (!file.open())
        return {};
    return file.fileName();
}

} // namespace qo::platform::xlsx

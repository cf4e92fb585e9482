// Writing a 100,000-row recordset to .xlsx against libxlsxwriter writing the same cells in a bare loop.
#include "platform/db/recordset.h"
#include "platform/xlsx/xlsx_writer.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

#include <string>
#include <vector>

namespace db = qo::platform::db;

namespace {

// Compares two ways of writing the same 100,000 rows of eight columns to one .xlsx path: the
// program's writer fed with a recordset, and direct libxlsxwriter calls fed from vectors. The data
// is built once, on first use, before either timed loop starts. Each pass writes the complete file
// again over the previous one.
constexpr int Rows = 100000;

db::FieldInfo field(const char* name, int adoType, int size = 0, int precision = 0, int scale = 0) {
    db::FieldInfo f;
    f.name = QString::fromLatin1(name);
    f.adoType = adoType;
    f.definedSize = size;
    f.precision = precision;
    f.scale = scale;
    return f;
}

// The same rows twice: as plain values for the bare loop and as a recordset for the writer.
struct Lines {
    // Parallel vectors: index i in each of them belongs to the same row, so every pass of the
    // filling loop has to push to all eight.
    std::vector<std::string> codes, names, notes;
    std::vector<double> quantities, prices;
    std::vector<lxw_datetime> dates;
    std::vector<int> ids, validated;
    std::shared_ptr<db::Recordset> recordset;

    Lines() {
        // The append calls below fill a row by position, so they must follow this field order.
        // "Validat" is declared Boolean but filled with an integer 0 or 1.
        db::RecordsetBuilder b({field("Id", db::ado::Integer), field("Cod", db::ado::VarChar, 20),
                                field("Denumire", db::ado::VarChar, 100), field("Cantitate", db::ado::Double),
                                field("Pret", db::ado::Double), field("Data", db::ado::Date),
                                field("Validat", db::ado::Boolean),
                                field("Observatii", db::ado::VarChar, 200)});
        b.reserve(Rows);
        const QDate start(2024, 1, 1);
        for (int i = 0; i < Rows; ++i) {
            ids.push_back(i + 1);
            // Codes repeat every 5,000 rows, from "ART100000" to "ART104999", while the names
            // differ in every row, so the text columns hold both repeated and unique strings.
            codes.push_back("ART" + std::to_string(100000 + i % 5000));
            names.push_back("Articol de test numarul " + std::to_string(i));
            quantities.push_back((i % 1000) * 1.5);
            prices.push_back(10.25 + i % 97);
            // Offsets run from 0 to 364. As 2024 is a leap year, the last date is 30 December, not
            // the 31st.
            const QDate d = start.addDays(i % 365);
            dates.push_back(lxw_datetime{d.year(), d.month(), d.day(), 0, 0, 0});
            validated.push_back(i % 2);
            // Rows where i is divisible by 3 have no note. The recordset gets a null there and the
            // bare loop writes no cell.
            notes.push_back(i % 3 ? "observatie" : "");

            b.appendInt(ids.back());
            b.appendText(codes.back().c_str(), int(codes.back().size()));
            b.appendText(names.back().c_str(), int(names.back().size()));
            b.appendDouble(quantities.back());
            b.appendDouble(prices.back());
            b.appendDate(d);
            b.appendInt(validated.back());
            if (notes.back().empty())
                b.appendNull();
            else
                b.appendText(notes.back().c_str(), int(notes.back().size()));
            b.endRow();
        }
        recordset = b.finish();
    }
};

Lines& lines() {
    static Lines l;
    return l;
}

QString target() {
    // Static, so the folder outlives the call and is removed at program exit; a local one would be
    // deleted before the path could be used.
    static QTemporaryDir dir;
    return dir.filePath(QStringLiteral("bench.xlsx"));
}

void BM_XlsxWriterRecordset(benchmark::State& state) {
    Lines& l = lines();
    const QString path = target();
    for (auto _ : state) {
        // A result that tests true means failure.
        if (qo::platform::xlsx::writeXlsx(*l.recordset, path))
            state.SkipWithError("write failed");
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}
BENCHMARK(BM_XlsxWriterRecordset)->Unit(benchmark::kMillisecond);

// The same cells with the same options, straight from plain values.
void BM_XlsxBareLoop(benchmark::State& state) {
    Lines& l = lines();
    // The byte arrays are named and live outside the loop because the calls inside use raw
    // pointers into them.
    const QByteArray path = QFile::encodeName(target());
    const QByteArray tmp = QFile::encodeName(QDir::tempPath());
    for (auto _ : state) {
        lxw_workbook_options options{};
        // In this mode libxlsxwriter keeps only the current row in memory and sends finished rows
        // to a temporary file. Cells therefore have to be written row by row from the top; one for
        // an earlier row would be dropped.
        options.constant_memory = LXW_TRUE;
        options.tmpdir = const_cast<char*>(tmp.constData());
        lxw_workbook* book = workbook_new_opt(path.constData(), &options);
        lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
        // One format per workbook serves all date cells. Without it a date would show as its
        // serial number.
        lxw_format* date = workbook_add_format(book);
        format_set_num_format(date, "dd.mm.yyyy");
        const char* header[] = {"Id",   "Cod",  "Denumire", "Cantitate",
                                "Pret", "Data", "Validat",  "Observatii"};
        for (lxw_col_t c = 0; c < 8; ++c)
            worksheet_write_string(sheet, 0, c, header[c], nullptr);
        for (int i = 0; i < Rows; ++i) {
            // Row 0 holds the headings, so i = 0 goes to row 1 and the last, i = 99999, to row
            // 100000.
            const lxw_row_t r = lxw_row_t(i + 1);
            worksheet_write_number(sheet, r, 0, l.ids[i], nullptr);
            worksheet_write_string(sheet, r, 1, l.codes[i].c_str(), nullptr);
            worksheet_write_string(sheet, r, 2, l.names[i].c_str(), nullptr);
            worksheet_write_number(sheet, r, 3, l.quantities[i], nullptr);
            worksheet_write_number(sheet, r, 4, l.prices[i], nullptr);
            worksheet_write_datetime(sheet, r, 5, &l.dates[i], date);
            worksheet_write_boolean(sheet, r, 6, l.validated[i], nullptr);
            if (!l.notes[i].empty())
                worksheet_write_string(sheet, r, 7, l.notes[i].c_str(), nullptr);
        }
        // Closing assembles and writes the file and frees the workbook, so it belongs in the
        // measured time and the book cannot be used afterwards. A nonzero result is an error.
        if (workbook_close(book))
            state.SkipWithError("write failed");
    }
    state.SetItemsProcessed(state.iterations() * Rows);
}
BENCHMARK(BM_XlsxBareLoop)->Unit(benchmark::kMillisecond);

} // namespace

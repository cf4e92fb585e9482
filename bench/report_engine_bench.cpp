// Rendering a 5,000-row grouped report (page header, page footer with Page/Pages, group header and
// footer with sums, report footer) to PDF through the report engine, against a bare loop painting the
// same texts at the same places on a QPdfWriter.
#include "platform/db/recordset.h"
#include "platform/report/report_engine.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cmath>

namespace db = qo::platform::db;
namespace report = qo::platform::report;

namespace {

// 5,000 rows in groups of 100 give 50 groups. Rows has to stay a multiple of GroupSize, because a
// group's total is stored only when its last row is reached.
constexpr int Rows = 5000;
constexpr int GroupSize = 100;
// The bare loop lays out with these numbers while the engine reads its own from Definition, so the
// height of 300 and the margins of 567 must be changed in both places.
constexpr int Band = 300;     // every section's height, twips
constexpr int Margin = 567;   // every margin, twips
constexpr int PaperW = 11906; // A4 portrait, twips
constexpr int PaperH = 16838;

// The left and width values here are repeated as numbers in the bare loop's text calls, and the
// wording of the labels as well. The ampersands joining texts in the expressions are written as
// &amp; because the definition is XML.
const char* Definition = R"(<?xml version="1.0" encoding="UTF-8"?>
<Reports>
  <Report name="Bench" group="Client">
    <Page orientation="1" paper="9" marginLeft="567" marginTop="567" marginRight="567" marginBottom="567"/>
    <Section kind="Page Header" height="300">
      <Field name="Coloane" width="6000" bold="1">Numar / Denumire / Valoare</Field>
    </Section>
    <Section kind="Group Header" height="300">
      <Field name="Client" width="6000" bold="1">="Client: " &amp; [Client]</Field>
    </Section>
    <Section kind="Detail" height="300">
      <Field name="Numar" width="1500">=[Numar]</Field>
      <Field name="Denumire" left="1600" width="5000">=[Denumire]</Field>
      <Field name="Valoare" left="6700" width="2000" align="right" format="##,##0.00">=[Valoare]</Field>
    </Section>
    <Section kind="Group Footer" height="300">
      <Field name="TotalClient" left="6700" width="2000" align="right" format="##,##0.00">=Sum([Valoare])</Field>
    </Section>
    <Section kind="Page Footer" height="300">
      <Field name="Pagina" width="4000">="Pagina " &amp; Page &amp; " din " &amp; Pages</Field>
    </Section>
    <Section kind="Footer" height="300">
      <Field name="Total" left="6700" width="2000" align="right" format="##,##0.00">=Sum([Valoare])</Field>
    </Section>
  </Report>
</Reports>
)";

db::FieldInfo field(const char* name, int adoType) {
    db::FieldInfo f;
    f.name = QString::fromLatin1(name);
    f.adoType = adoType;
    return f;
}

struct Data {
    // The folder is removed when Data is destroyed, so the definition file stays readable for as
    // long as data() does.
    QTemporaryDir dir;
    QString definition;
    std::shared_ptr<db::Recordset> rows;
    // The texts the bare loop paints, as the report shows them.
    QStringList numbers, names, values, clients, groupTotals;
    QString total;

    Data() {
        definition = dir.filePath(QStringLiteral("Bench.xml"));
        QFile file(definition);
        file.open(QIODevice::WriteOnly);
        file.write(Definition);
        // Closing flushes the text to disk, where the engine reads it from by path.
        file.close();
        // The append calls in the loop carry no field names, so their order must follow this list:
        // number, client, name, value.
        db::RecordsetBuilder b({field("Numar", db::ado::VarChar), field("Client", db::ado::VarChar),
                                field("Denumire", db::ado::VarChar), field("Valoare", db::ado::Double)});
        b.reserve(Rows);
        // Romanian formatting uses a point between thousands and a comma before the decimals, so
        // 1234.5 becomes 1.234,50. The engine's benchmark sets the same locale to get the same
        // texts.
        const QLocale ro(QStringLiteral("ro_RO"));
        double sum = 0;
        double groupSum = 0;
        for (int i = 0; i < Rows; ++i) {
            const QString number = QStringLiteral("FE-%1").arg(i + 1);
            // The group number is padded to three digits, so row 250 belongs to 250 / 100 + 1 = 3
            // and reads "Client 003"; text order thus equals numeric order.
            const QString client =
                QStringLiteral("Client %1").arg(i / GroupSize + 1, 3, 10, QLatin1Char('0'));
            const QString name = QStringLiteral("Articol de test numarul %1").arg(i);
            // The values run from 10 to 130 in steps of 1.25 and repeat after 97 rows: row 100
            // gives 10 + 3 * 1.25 = 13.75.
            const double value = 10 + (i % 97) * 1.25;
            b.appendText(number);
            b.appendText(client);
            b.appendText(name);
            b.appendDouble(value);
            b.endRow();
            numbers << number;
            names << name;
            values << ro.toString(value, 'f', 2);
            // The heading is stored on a group's first row and the total on its last, so both
            // lists have 50 entries and i / GroupSize is the index into either.
            if (i % GroupSize == 0)
                clients << QStringLiteral("Client: ") + client;
            groupSum += value;
            sum += value;
            if (i % GroupSize == GroupSize - 1) {
                groupTotals << ro.toString(groupSum, 'f', 2);
                // Cleared for the next group, while sum runs on to the report's total.
                groupSum = 0;
            }
        }
        total = ro.toString(sum, 'f', 2);
        rows = b.finish();
    }
};

Data& data() {
    static Data d;
    return d;
}

QString target() {
    // The folder lasts until the program ends, and both benchmarks overwrite the same file in it.
    static QTemporaryDir dir;
    return dir.filePath(QStringLiteral("bench.pdf"));
}

void BM_ReportEngineToPdf(benchmark::State& state) {
    Data& d = data();
    const QString path = target();
    // A QLocale made without arguments is the current default, kept here so it can be put back
    // after the loop.
    const QLocale saved;
    QLocale::setDefault(QLocale(QStringLiteral("ro_RO"))); // the texts the bare loop paints
    int pages = 0;
    {
        // A separate render outside the timed loop supplies the page count for the counter.
        report::ReportEngine engine;
        engine.load(d.definition, QStringLiteral("Bench"));
        engine.setData(d.rows);
        pages = int(engine.render().pages.size());
    }
    for (auto _ : state) {
        // A new engine for each pass means that reading the definition and laying out the pages
        // are timed along with the writing.
        report::ReportEngine engine;
        engine.load(d.definition, QStringLiteral("Bench"));
        engine.setData(d.rows);
        engine.renderToFile(path, 4);
    }
    // The default locale holds for the whole process, so it is restored for the benchmarks that
    // follow.
    QLocale::setDefault(saved);
    state.counters["pages"] = pages;
    state.SetItemsProcessed(state.iterations() * Rows);
}
BENCHMARK(BM_ReportEngineToPdf)->Unit(benchmark::kMillisecond);

// The same texts at the same places, laid out by arithmetic and painted straight onto the writer.
void BM_ReportBarePdfLoop(benchmark::State& state) {
    Data& d = data();
    const QString path = target();
    // The body lies between the page header and the page footer: top is 567 + 300 = 867 and
    // bottom, where the footer begins, is 16838 - 567 - 300 = 15971.
    const int top = Margin + Band;
    const int bottom = PaperH - Margin - Band;
    // The bands in print order: group header, detail rows, group footer, and the report footer.
    struct Slot {
        int kind; // 0 group header, 1 detail, 2 group footer, 3 footer
        int index;
    };
    std::vector<Slot> slots;
    // The list comes to 50 group headers, 5,000 rows, 50 group footers and the report footer,
    // 5,101 slots in print order. As the bands are equally high, a slot's index alone gives its
    // page and place.
    for (int i = 0; i < Rows; ++i) {
        if (i % GroupSize == 0)
            slots.push_back({0, i / GroupSize});
        slots.push_back({1, i});
        if (i % GroupSize == GroupSize - 1)
            slots.push_back({2, i / GroupSize});
    }
    slots.push_back({3, 0});
    // (15971 - 867) / 300 is cut to 50 whole bands on a page, and 5,101 slots rounded up to full
    // pages make 103.
    const int perPage = (bottom - top) / Band;
    const int pageCount = int((slots.size() + perPage - 1) / perPage);
    QFont plain(QStringLiteral("Arial"), 9);
    QFont bold = plain;
    bold.setBold(true);
    const int left = Margin;
    for (auto _ : state) {
        QPdfWriter writer(path);
        // The writer's own margins are zero because the coordinates already include Margin.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        QPainter painter(&writer);
        // A twip is 1/1440 of an inch, so this turns twips into the writer's units: at 1200 dots
        // per inch, 1440 twips become 1200.
        const double sx = writer.logicalDpiX() / 1440.0;
        const double sy = writer.logicalDpiY() / 1440.0;
        auto text = [&](int x, int y, int w, const QString& s, const QFont& font, Qt::Alignment a) {
            painter.setFont(font);
            painter.drawText(QRectF(x * sx, y * sy, w * sx, Band * sy), int(a | Qt::AlignVCenter), s);
        };
        for (int p = 0; p < pageCount; ++p) {
            // The writer begins with a page already open, so a new one is asked for only from the
            // second page on.
            if (p > 0)
                writer.newPage();
            text(left, Margin, 6000, QStringLiteral("Numar / Denumire / Valoare"), bold, Qt::AlignLeft);
            // The limit cuts the last page short: page index 102 starts at slot 5100 and holds
            // only the report footer.
            const std::size_t end = std::min(slots.size(), std::size_t(p + 1) * perPage);
            int y = top;
            for (std::size_t s = std::size_t(p) * perPage; s < end; ++s, y += Band) {
                const Slot& slot = slots[s];
                switch (slot.kind) {
                case 0:
                    text(left, y, 6000, d.clients.at(slot.index), bold, Qt::AlignLeft);
                    break;
                case 1:
                    text(left, y, 1500, d.numbers.at(slot.index), plain, Qt::AlignLeft);
                    text(left + 1600, y, 5000, d.names.at(slot.index), plain, Qt::AlignLeft);
                    text(left + 6700, y, 2000, d.values.at(slot.index), plain, Qt::AlignRight);
                    break;
                case 2:
                    text(left + 6700, y, 2000, d.groupTotals.at(slot.index), plain, Qt::AlignRight);
                    break;
                default:
                    text(left + 6700, y, 2000, d.total, plain, Qt::AlignRight);
                    break;
                }
            }
            // The number of pages is known before painting starts, so the footer can name it on
            // the first page: "Pagina 1 din 103".
            text(left, bottom, 4000, QStringLiteral("Pagina %1 din %2").arg(p + 1).arg(pageCount), plain,
                 Qt::AlignLeft);
        }
        // Ending the painter completes the PDF, which keeps that work inside the timed pass.
        painter.end();
    }
    state.counters["pages"] = pageCount;
    state.SetItemsProcessed(state.iterations() * Rows);
}
BENCHMARK(BM_ReportBarePdfLoop)->Unit(benchmark::kMillisecond);

} // namespace

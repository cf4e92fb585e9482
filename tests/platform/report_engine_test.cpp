// The banded report engine: definitions, sections and groups, page numbers, sub-reports, the values a
// rendering showed, and the files it writes.
#include "platform/core/error.h"
#include "platform/report/page_model.h"
#include "platform/report/report_engine.h"
#include "report_engine_support.h"
#include "report_support.h"
#include "support/error_of.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

using namespace qo::platform::report;
using qo::test::errorOf;
using qo::test::Sale;

namespace {

// Every test gets a new fixture, and with it a fresh folder holding the sales definition, so files
// written by one test cannot be seen by another.
class ReportEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here also keeps the test body from running without a folder to write to.
        ASSERT_TRUE(dir.isValid());
        path = qo::test::writeFile(dir, QStringLiteral("QO_Reports.xml"), qo::test::salesDefinition());
    }

    // The texts of every page, one list per page.
    static QList<QStringList> texts(const PageModel& model) {
        QList<QStringList> out;
        for (int i = 0; i < model.pages.size(); ++i)
            out << pageTexts(model, i);
        return out;
    }

    // A raised error's description.
    static QString descriptionOf(const std::function<void()>& action) {
        // If nothing is raised the result is a null string, so a check for the file's path in it
        // fails as it should. Errors of other types pass through.
        try {
            action();
        } catch (const qo::Error& e) {
            return e.description();
        }
        return {};
    }

    // The folder and the files written into it are deleted together with the fixture.
    QTemporaryDir dir;
    QString path;
};

// The rows already stand together by client, as the group bands need. Alfa sums to 12.5 and Beta
// to 107.25, 119.75 in all.
const QList<Sale> FiveSales = {
    {"F1", "Alfa", 10.5}, {"F2", "Alfa", 2}, {"F3", "Beta", 3}, {"F4", "Beta", 4.25}, {"F5", "Beta", 100}};

} // namespace

TEST_F(ReportEngineTest, HeaderGroupsDetailFootersAndPageNumbersInPrintOrder) {
    ReportEngine engine;
    // The definition spells it "Vanzari"; report names are matched ignoring case.
    engine.load(path, QStringLiteral("vanzari"));
    engine.setData(qo::test::salesRows(FiveSales));
    const PageModel model = engine.render();
    ASSERT_EQ(model.pages.size(), 1);
    // The texts are listed in print order: the page header comes above the report header and the
    // page footer last, although the definition puts the page footer first. The pattern
    // "##,##0.00" gives amounts with a decimal comma.
    const QStringList expected{QStringLiteral("Numar / Valoare"),
                               QStringLiteral("Raport vanzari"),
                               QStringLiteral("F1"), // the header reads the first row
                               QStringLiteral("Client: Alfa"),
                               QStringLiteral("F1"),
                               QStringLiteral("10,50"),
                               QStringLiteral("F2"),
                               QStringLiteral("2,00"),
                               QStringLiteral("Total 12,50"),
                               QStringLiteral("Client: Beta"),
                               QStringLiteral("F3"),
                               QStringLiteral("3,00"),
                               QStringLiteral("F4"),
                               QStringLiteral("4,25"),
                               QStringLiteral("F5"),
                               QStringLiteral("100,00"),
                               QStringLiteral("Total 107,25"),
                               QStringLiteral("119,75"),
                               QStringLiteral("Total general"),
                               QStringLiteral("Pagina 1 din 1")};
    EXPECT_EQ(pageTexts(model, 0), expected);
    EXPECT_EQ(model.layout.orientation(), QPageLayout::Portrait);
    EXPECT_EQ(model.layout.pageSize().id(), QPageSize::A4);

    // Without rows: the header, the footer and the page bands stand alone.
    engine.setData(qo::test::salesRows({}));
    // New data needs no new load. Without a row the group and detail bands disappear, the header's
    // =[Numar] shows an empty text and the sum reads 0,00.
    EXPECT_EQ(pageTexts(engine.render(), 0),
              (QStringList{QStringLiteral("Numar / Valoare"), QStringLiteral("Raport vanzari"), QString(),
                           QStringLiteral("0,00"), QStringLiteral("Total general"),
                           QStringLiteral("Pagina 1 din 1")}));
}

TEST_F(ReportEngineTest, RowsFlowOverPagesWithPageHeaderAndFooterOnEach) {
    QList<Sale> sales;
    // This list owns the texts that the Sale pointers refer to, so it is filled first and stays
    // alive past salesRows().
    QList<QByteArray> numbers;
    for (int i = 0; i < 300; ++i)
        numbers << QByteArray("N") + QByteArray::number(i);
    for (int i = 0; i < 300; ++i)
        sales << Sale{numbers.at(i).constData(), i < 150 ? "Alfa" : "Beta", 1};
    ReportEngine engine;
    engine.load(path, QStringLiteral("Vanzari"));
    engine.setData(qo::test::salesRows(sales));
    const PageModel model = engine.render();
    const QList<QStringList> pages = texts(model);
    // 300 detail rows of 300 twips take 90000 twips, while an A4 page is about 16800 high, so more
    // than three pages are certain.
    ASSERT_GT(pages.size(), 3);
    QStringList numbersSeen;
    for (int p = 0; p < pages.size(); ++p) {
        const QStringList& t = pages.at(p);
        EXPECT_EQ(t.first(), QStringLiteral("Numar / Valoare")) << p;
        // The first page already names the total, so the footer texts cannot be final until the
        // number of pages is known.
        EXPECT_EQ(t.last(), QStringLiteral("Pagina %1 din %2").arg(p + 1).arg(pages.size())) << p;
        for (const QString& text : t) {
            // The column heading also begins with N and would otherwise be taken for a row on
            // every page.
            if (text.startsWith(u'N') && text != QStringLiteral("Numar / Valoare"))
                numbersSeen << text;
        }
    }
    numbersSeen.removeFirst(); // the report header's copy of the first row
    QStringList all;
    for (const QByteArray& n : numbers)
        all << QString::fromLatin1(n);
    // Equality in content and order shows that no row is lost, repeated or moved at a page break.
    EXPECT_EQ(numbersSeen, all);
    EXPECT_TRUE(pages.last().contains(QStringLiteral("300,00")));
    int groupTotals = 0;
    for (const QStringList& t : pages)
        groupTotals += int(t.count(QStringLiteral("Total 150,00")));
    // Both clients have 150 rows of value 1. Their totals appear once each, so a group running
    // over several pages is neither closed early nor restarted.
    EXPECT_EQ(groupTotals, 2);
}

TEST_F(ReportEngineTest, SubReportShowsTheLinkedRowsUnderEachMainRow) {
    ReportEngine main;
    // The host field refers to this engine by its address, so it has to live through the
    // renderings of the main report.
    ReportEngine sub;
    main.load(path, QStringLiteral("Documente"));
    sub.load(path, QStringLiteral("Colete"));
    auto field = [](const char* name, int type) {
        qo::platform::db::FieldInfo f;
        f.name = QString::fromLatin1(name);
        f.adoType = type;
        return f;
    };
    {
        qo::platform::db::RecordsetBuilder b({field("Numar", 3), field("Cod", 200), field("Bucati", 3)});
        // The two rows for number 1 stand apart, so the link has to search all rows and cannot
        // just read on from the last match. Number 4 of the main rows has none here.
        const QList<std::tuple<int, const char*, int>> rows{
            {1, "A", 2}, {2, "B", 5}, {1, "C", 3}, {3, "D", 1}};
        for (const auto& [n, cod, pieces] : rows) {
            b.appendInt(n);
            b.appendText(QString::fromLatin1(cod));
            b.appendInt(pieces);
            b.endRow();
        }
        sub.setData(b.finish());
    }
    {
        qo::platform::db::RecordsetBuilder b({field("Numar", 3)});
        for (int n : {1, 2, 3, 4}) {
            b.appendInt(n);
            b.endRow();
        }
        main.setData(b.finish());
    }
    // As the viewer attaches a sub-report: the host, the switch, then the link.
    ReportField& host = main.section(QStringLiteral("Detail")).field(QStringLiteral("Colete"));
    // Attaching the engine first makes the field a sub-report field, whose text is then read as a
    // link and not as text to show.
    host.setSubReport(&sub);
    // The definition gives this field a height of 0, so it has to grow to make room for the rows.
    main.field(QStringLiteral("Colete")).setCanGrow(true);
    // The left side names a column of the sub-report's rows, and the bracketed right side takes
    // its value from the current main row.
    main.field(QStringLiteral("Colete")).setText(QStringLiteral("Numar=[Numar]"));
    EXPECT_EQ(host.kind(), FieldKind::SubReport);
    EXPECT_EQ(host.subReport(), &sub);

    const PageModel model = main.render();
    ASSERT_EQ(model.pages.size(), 1);
    EXPECT_EQ(model.layout.orientation(), QPageLayout::Landscape);
    // After each main number come its matching rows and then the sub-report's own footer, summed
    // over those rows alone: 2 + 3 = 5 for number 1. Number 4 matches nothing but still prints a
    // footer, with 0.
    EXPECT_EQ(pageTexts(model, 0),
              (QStringList{QStringLiteral("1"), QStringLiteral("Colet A"), QStringLiteral("Colet C"),
                           QStringLiteral("Bucati: 5"), QStringLiteral("2"), QStringLiteral("Colet B"),
                           QStringLiteral("Bucati: 5"), QStringLiteral("3"), QStringLiteral("Colet D"),
                           QStringLiteral("Bucati: 1"), QStringLiteral("4"), QStringLiteral("Bucati: 0")}));
    // The last pass, for number 4, shows no Colet at all, so the value stays at the one last
    // shown, for number 3.
    EXPECT_EQ(sub.fieldValue(QStringLiteral("Colet")).toString(), QStringLiteral("Colet D"));

    // Two conditions, and a link without conditions that keeps every row.
    host.setText(QStringLiteral("[Numar] = [Numar] and Cod = \"C\""));
    // "C" appears once, under number 1. This also shows that equal bracketed names on both sides
    // still compare the sub-report's row with the main row; comparing a row with itself would show
    // "C" under all four numbers.
    EXPECT_EQ(pageTexts(main.render(), 0).count(QStringLiteral("Colet C")), 1);
    EXPECT_EQ(pageTexts(main.render(), 0).count(QStringLiteral("Colet A")), 0);
    host.setText(QString());
    int everywhere = 0;
    // Four main rows with all sub-report rows under each show "Colet A" four times. The count runs
    // over the pages, as the longer output may not fit on one.
    for (const QStringList& t : texts(main.render()))
        everywhere += int(t.count(QStringLiteral("Colet A")));
    EXPECT_EQ(everywhere, 4);

    // A link naming a column the sub-report's rows lack.
    host.setText(QStringLiteral("Lipsa=[Numar]"));
    EXPECT_EQ(errorOf([&] { main.render(); }), qo::err::UnknownField);
    // A rendering that raises must clear its busy state, or the engine would look as if it were
    // still at work.
    EXPECT_FALSE(main.busy());
}

TEST_F(ReportEngineTest, FieldValueIsWhatTheLastRenderingShowed) {
    ReportEngine engine;
    engine.load(path, QStringLiteral("Vanzari"));
    engine.setData(qo::test::salesRows(FiveSales));
    // Before the first rendering a field that exists has no value yet; the answer is an invalid
    // variant and not an error.
    EXPECT_FALSE(engine.fieldValue(QStringLiteral("Titlu")).isValid());
    // Text set from code is not XML, so & stands unescaped here. The report header is filled from
    // the first row, which gives F1.
    engine.field(QStringLiteral("Titlu")).setText(QStringLiteral("=\"Factura \" & [Numar]"));
    engine.render();
    EXPECT_EQ(engine.fieldValue(QStringLiteral("titlu")).toString(), QStringLiteral("Factura F1"));
    EXPECT_EQ(engine.fieldValue(QStringLiteral("Numar")).toString(), QStringLiteral("F5")); // the last row
    // The value is the text as shown, with its format applied, and not the number behind it.
    EXPECT_EQ(engine.fieldValue(QStringLiteral("Total")).toString(), QStringLiteral("119,75"));
    EXPECT_EQ(engine.fieldValue(QStringLiteral("Pagina")).toString(), QStringLiteral("Pagina 1 din 1"));
    // An unknown name also gives an invalid variant here, whereas field() raises UnknownField for
    // one.
    EXPECT_FALSE(engine.fieldValue(QStringLiteral("Nimic")).isValid());

    // The text set by code stays when the data changes; the title follows the new first row.
    engine.setData(qo::test::salesRows({{"G7", "Gama", 1}}));
    engine.render();
    EXPECT_EQ(engine.fieldValue(QStringLiteral("Titlu")).toString(), QStringLiteral("Factura G7"));
    // Loading drops the shown values, even when the same report is loaded again.
    engine.load(path, QStringLiteral("Vanzari"));
    EXPECT_FALSE(engine.fieldValue(QStringLiteral("Titlu")).isValid());
}

TEST_F(ReportEngineTest, MissingThingsRaise) {
    ReportEngine engine;
    EXPECT_EQ(
        errorOf([&] { engine.load(dir.filePath(QStringLiteral("nu.xml")), QStringLiteral("Vanzari")); }),
        qo::err::FileNotFound);
    EXPECT_EQ(errorOf([&] { engine.load(QString(), QStringLiteral("Vanzari")); }), qo::err::FileNotFound);
    // Here the file exists and can be read but holds no such report, so the error differs from
    // that of a missing file.
    EXPECT_EQ(errorOf([&] { engine.load(path, QStringLiteral("Nu_Exista")); }), qo::err::UnknownField);
    EXPECT_FALSE(engine.isLoaded());
    // Without a loaded report, rendering raises ObjectClosed, while asking for a section raises
    // UnknownField as for a wrong name.
    EXPECT_EQ(errorOf([&] { engine.render(); }), qo::err::ObjectClosed);
    EXPECT_EQ(errorOf([&] { engine.section(QStringLiteral("Header")); }), qo::err::UnknownField);

    engine.load(path, QStringLiteral("Vanzari"));
    EXPECT_EQ(errorOf([&] { engine.section(QStringLiteral("Nu")); }), qo::err::UnknownField);
    // A section looks among its own fields alone: "Numar" belongs to Detail. The engine's field()
    // searches across sections.
    EXPECT_EQ(errorOf([&] { engine.section(QStringLiteral("Header")).field(QStringLiteral("Numar")); }),
              qo::err::UnknownField); // a field of another section
    EXPECT_EQ(errorOf([&] { engine.field(QStringLiteral("Nu")); }), qo::err::UnknownField);
    // Both lookups ignore case, and name() answers with the spelling of the definition.
    EXPECT_EQ(engine.section(QStringLiteral("page footer")).field(QStringLiteral("PAGINA")).name(),
              QStringLiteral("Pagina"));

    // Data without a column a field shows, or without the group column.
    engine.field(QStringLiteral("Titlu")).setText(QStringLiteral("=[Lipsa]"));
    engine.setData(qo::test::salesRows(FiveSales));
    // Setting the text is accepted, because column names are looked up in the rows during
    // rendering.
    EXPECT_EQ(errorOf([&] { engine.render(); }), qo::err::UnknownField);
    EXPECT_FALSE(engine.busy());
}

TEST_F(ReportEngineTest, UnreadableDefinitionsRaiseWithFileAndLine) {
    struct Case {
        const char* name;
        const char* xml;
        // Lines are counted from 1, by the line breaks inside the literal.
        int line;
        const char* says;
    };
    const Case cases[] = {
        {"not well-formed", "<Reports>\n<Report name=\"R\">\n<Section kind=\"Detail\">\n</Report>", 4, ""},
        {"unknown section kind",
         "<Reports>\n<Report name=\"R\">\n<Section kind=\"Antet\"/>\n</Report>\n</Reports>", 3, "Antet"},
        {"unknown function",
         "<Reports>\n<Report name=\"R\">\n<Section kind=\"Detail\">\n<Field name=\"A\">=Left([X], "
         "2)</Field>\n"
         "</Section>\n</Report>\n</Reports>",
         4, "Left"},
        {"Sum outside a footer",
         "<Reports><Report name=\"R\">\n<Section kind=\"Detail\">\n\n<Field name=\"A\">=Sum([X])</Field>"
         "</Section></Report></Reports>",
         4, "Sum"},
        {"Page outside the page bands",
         "<Reports><Report name=\"R\"><Section kind=\"Header\">\n<Field name=\"A\">=Page</Field>"
         "</Section></Report></Reports>",
         2, "Page"},
        {"operator the language lacks",
         "<Reports><Report name=\"R\"><Section kind=\"Footer\">\n<Field name=\"A\">=[X] + 1</Field>"
         "</Section></Report></Reports>",
         2, "+"},
        {"bad attribute value", "<Reports>\n<Report name=\"R\"><Page orientation=\"3\"/></Report></Reports>",
         2, "orientation"},
        {"unknown element", "<Reports>\n\n<Raport name=\"R\"/></Reports>", 3, "Raport"},
        {"group sections without a group",
         "<Reports><Report name=\"R\">\n<Section kind=\"Group Header\"/>\n</Report></Reports>", 3, "group"},
        {"a second Detail",
         "<Reports><Report name=\"R\">\n<Section kind=\"Detail\"/>\n<Section "
         "kind=\"detail\"/></Report></Reports>",
         3, "Detail"},
        {"empty file", "", 1, ""},
    };
    for (const Case& c : cases) {
        // The same file is overwritten in each round, so the cases share one path and not their
        // content.
        const QString file = qo::test::writeFile(dir, QStringLiteral("bad.xml"), c.xml);
        ReportEngine engine;
        // The file is loaded twice, once for the description and once for the error number, as
        // each helper gives back just one of them.
        const QString description = descriptionOf([&] { engine.load(file, QStringLiteral("R")); });
        EXPECT_EQ(errorOf([&] { engine.load(file, QStringLiteral("R")); }), InvalidDefinition) << c.name;
        EXPECT_TRUE(description.contains(file)) << c.name << ": " << description.toStdString();
        EXPECT_TRUE(description.contains(QStringLiteral("line %1").arg(c.line)))
            << c.name << ": " << description.toStdString();
        EXPECT_TRUE(description.contains(QLatin1String(c.says)))
            << c.name << ": " << description.toStdString();
        EXPECT_FALSE(engine.isLoaded()) << c.name;
    }

    // Texts set by code go through the same language.
    ReportEngine engine;
    engine.load(path, QStringLiteral("Vanzari"));
    ReportField& titlu = engine.field(QStringLiteral("Titlu"));
    EXPECT_EQ(errorOf([&] { titlu.setText(QStringLiteral("=Mid([Numar], 1)")); }), InvalidDefinition);
    EXPECT_EQ(errorOf([&] { titlu.setText(QStringLiteral("=\"deschis")); }), InvalidDefinition);
    // Titlu stands in the report header, and Pages is accepted in the page bands only.
    EXPECT_EQ(errorOf([&] { titlu.setText(QStringLiteral("=Pages")); }), InvalidDefinition);
    EXPECT_EQ(titlu.text(), QStringLiteral("Raport vanzari")); // a refused text changes nothing
    // The doubled quote stands for one quote mark, so the parts are a"b, 12, 1.234,50 and Alfa,
    // joined without spaces.
    titlu.setText(QStringLiteral("=\"a\"\"b\" & 12 & Format(1234.5, \"##,##0.00\") & ([Client])"));
    engine.setData(qo::test::salesRows(FiveSales));
    engine.render();
    EXPECT_EQ(engine.fieldValue(QStringLiteral("Titlu")).toString(), QStringLiteral("a\"b121.234,50Alfa"));
}

TEST_F(ReportEngineTest, PageLayoutCodesReplaceTheDefinitions) {
    ReportEngine engine;
    engine.load(path, QStringLiteral("Vanzari"));
    // The first code is the orientation, 1 for portrait and 2 for landscape; the second is the
    // paper. They replace the layout of the loaded report without changing its data.
    engine.setPageLayout(2, 9);
    EXPECT_EQ(engine.render().layout.orientation(), QPageLayout::Landscape);
    engine.setPageLayout(1, 9);
    EXPECT_EQ(engine.render().layout.orientation(), QPageLayout::Portrait);
    EXPECT_EQ(errorOf([&] { engine.setPageLayout(0, 9); }), InvalidDefinition);
    EXPECT_EQ(errorOf([&] { engine.setPageLayout(1, 1); }), InvalidDefinition);
    // The catalogue's values as the database gives them.
    engine.setPageLayout(QVariant(QStringLiteral("2")), QVariant(qint64(9)));
    // A number given as text and a 64-bit integer are both converted to the codes.
    EXPECT_EQ(engine.render().layout.orientation(), QPageLayout::Landscape);
    // A Null is refused with InvalidNull whether the variant is untyped or an int without a value.
    // Text that is no number gives TypeMismatch instead.
    EXPECT_EQ(errorOf([&] { engine.setPageLayout(QVariant(), QVariant(9)); }), qo::err::InvalidNull);
    EXPECT_EQ(errorOf([&] { engine.setPageLayout(QVariant(1), QVariant(QMetaType::fromType<int>())); }),
              qo::err::InvalidNull);
    EXPECT_EQ(errorOf([&] { engine.setPageLayout(QVariant(QStringLiteral("A4")), QVariant(9)); }),
              qo::err::TypeMismatch);
    EXPECT_EQ(engine.render().layout.orientation(), QPageLayout::Landscape); // refused values change nothing
    engine.load(path, QStringLiteral("Documente")); // a new report takes its own layout again
    EXPECT_EQ(engine.render().layout.orientation(), QPageLayout::Landscape);
}

TEST_F(ReportEngineTest, PictureFieldsShowPicturesAndIgnoreBytesThatAreNone) {
    ReportEngine engine;
    engine.load(path, QStringLiteral("Documente"));
    // Renders anew on each call, so the count reflects the picture the field holds at that moment.
    auto pictures = [&] {
        int n = 0;
        const PageModel model = engine.render();
        for (const PageItem& item : model.pages.at(0).items)
            n += item.kind == PageItem::Kind::Picture ? 1 : 0;
        return n;
    };
    ReportField& logo = engine.section(QStringLiteral("Header")).field(QStringLiteral("Logo"));
    logo.setPicture(QByteArray("no picture here"));
    // Bytes that cannot be read as an image raise nothing; the field has no picture and the page
    // gets no item for it.
    EXPECT_TRUE(logo.picture().isNull());
    EXPECT_EQ(pictures(), 0);
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray png;
    // The PNG is made in memory, so no image file is needed. The buffer writes into the array
    // above, which must outlive it.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    logo.setPicture(png);
    EXPECT_EQ(pictures(), 1);
}

TEST_F(ReportEngineTest, WritesHtmlAndPdfWholeOrNotAtAll) {
    ReportEngine engine;
    engine.load(path, QStringLiteral("Vanzari"));
    QList<Sale> sales;
    // The number text contains &, < and >, which have to be escaped in HTML; 120 rows also make
    // the report run over more than one page.
    for (int i = 0; i < 120; ++i)
        sales << Sale{"F&<x>", "Alfa", 1};
    engine.setData(qo::test::salesRows(sales));
    const int pages = int(engine.render().pages.size());
    ASSERT_GT(pages, 1);

    const QString html = dir.filePath(QStringLiteral("Raport.Htm"));
    // The second argument chooses the format and not the file name's ending: 3 writes HTML and 4
    // writes PDF.
    engine.renderToFile(html, 3);
    const QString text = QString::fromUtf8(qo::test::readFile(html));
    EXPECT_EQ(text.count(QStringLiteral("class=\"page\"")), pages);
    EXPECT_TRUE(text.contains(QStringLiteral("Raport vanzari")));
    EXPECT_TRUE(text.contains(QStringLiteral("F&amp;&lt;x&gt;")));
    EXPECT_TRUE(text.contains(QStringLiteral("Pagina %1 din %1").arg(pages)));

    const QString pdf = dir.filePath(QStringLiteral("Raport.pdf"));
    engine.renderToFile(pdf, 4);
    EXPECT_EQ(qo::test::pdfPageCount(pdf), pages);
    // 5 is not a format the engine writes, and the call raises error number 5.
    EXPECT_EQ(errorOf([&] { engine.renderToFile(dir.filePath(QStringLiteral("x.doc")), 5); }), 5);

    // A rendering that fails leaves the earlier files as they were.
    const QByteArray earlierPdf = qo::test::readFile(pdf);
    const QByteArray earlierHtml = qo::test::readFile(html);
    engine.field(QStringLiteral("Total")).setText(QStringLiteral("=Sum([Client])")); // text is no number
    // Sum over a text column is accepted when the text is set and fails during rendering. The
    // target may therefore be replaced only once the rendering has succeeded.
    EXPECT_EQ(errorOf([&] { engine.renderToFile(pdf, 4); }), qo::err::TypeMismatch);
    EXPECT_EQ(errorOf([&] { engine.renderToFile(html, 3); }), qo::err::TypeMismatch);
    EXPECT_EQ(qo::test::readFile(pdf), earlierPdf);
    EXPECT_EQ(qo::test::readFile(html), earlierHtml);
    EXPECT_FALSE(engine.busy());

    // So does a write that cannot be made: a folder stands where the file would go.
    engine.field(QStringLiteral("Total")).setText(QStringLiteral("=Sum([Valoare])"));
    const QString folder = dir.filePath(QStringLiteral("folder.pdf"));
    // A folder under the target's name blocks the PDF, and the missing folder "nu" blocks the HTML
    // file; both count as path errors.
    QDir().mkpath(folder);
    EXPECT_EQ(errorOf([&] { engine.renderToFile(folder, 4); }), qo::err::PathFileAccess);
    EXPECT_EQ(errorOf([&] { engine.renderToFile(dir.filePath(QStringLiteral("nu/x.Htm")), 3); }),
              qo::err::PathFileAccess);
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

TEST_F(ReportEngineTest, AWriteThatFailsHalfwayLeavesTheEarlierFileWhole) {
    ReportEngine engine;
    engine.load(path, QStringLiteral("Vanzari"));
    QList<Sale> sales;
    for (int i = 0; i < 200; ++i)
        sales << Sale{"F1", "Alfa", 1};
    engine.setData(qo::test::salesRows(sales));
    const QString pdf = dir.filePath(QStringLiteral("Raport.pdf"));
    const QString html = dir.filePath(QStringLiteral("Raport.Htm"));
    engine.renderToFile(pdf, 4);
    engine.renderToFile(html, 3);
    const QByteArray earlierPdf = qo::test::readFile(pdf);
    const QByteArray earlierHtml = qo::test::readFile(html);
    // The file must be well above the 4096 bytes allowed below, or the second writing might finish
    // before it meets the limit.
    ASSERT_GT(earlierPdf.size(), 8192);

    // Files may not grow past 4 KB for a moment: the disk is full halfway through the writing.
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process. When it is ignored, a write beyond the limit fails with
    // an error that the engine can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Lowering the soft limit alone lets an ordinary process raise it again afterwards; a lowered
    // hard limit could not be undone.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The error numbers are kept and checked after the limit is restored, because the test's own
    // output may go to a file and would fall under it too. An assertion that returned from here
    // would also leave the limit in force.
    const qint32 pdfError = errorOf([&] { engine.renderToFile(pdf, 4); });
    const qint32 htmlError = errorOf([&] { engine.renderToFile(html, 3); });
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(pdfError, qo::err::PathFileAccess);
    EXPECT_EQ(htmlError, qo::err::PathFileAccess);
    EXPECT_EQ(qo::test::readFile(pdf), earlierPdf);
    EXPECT_EQ(qo::test::readFile(html), earlierHtml);
    // The three files are the definition, the PDF and the HTML. Hidden files are counted so that a
    // leftover with a leading dot would show up.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3); // no temporary file left
}

TEST_F(ReportEngineTest, ASubReportTallerThanThePageGoesOnOverTheNextPages) {
    auto field = [](const char* name, int type) {
        qo::platform::db::FieldInfo f;
        f.name = QString::fromLatin1(name);
        f.adoType = type;
        return f;
    };
    ReportEngine main;
    ReportEngine sub;
    main.load(path, QStringLiteral("Documente"));
    sub.load(path, QStringLiteral("Colete"));
    qo::platform::db::RecordsetBuilder subRows({field("Numar", 3), field("Cod", 200), field("Bucati", 3)});
    // The expected texts are built alongside the rows, so the two lists cannot drift apart.
    QStringList expected{QStringLiteral("1")};
    for (int i = 0; i < 120; ++i) {
        subRows.appendInt(1);
        // Each code occurs once, from 1000 to 1119, so a lost or repeated row shows up in the
        // comparison.
        subRows.appendText(QString::number(1000 + i));
        subRows.appendInt(1);
        subRows.endRow();
        expected << QStringLiteral("Colet %1").arg(1000 + i);
    }
    // The footer closes the 120 rows of number 1 with their sum. Number 2 has no rows and still
    // prints its number and a footer of 0.
    expected << QStringLiteral("Bucati: 120") << QStringLiteral("2") << QStringLiteral("Bucati: 0");
    sub.setData(subRows.finish());
    qo::platform::db::RecordsetBuilder mainRows({field("Numar", 3)});
    for (int n : {1, 2}) {
        mainRows.appendInt(n);
        mainRows.endRow();
    }
    main.setData(mainRows.finish());
    ReportField& host = main.field(QStringLiteral("Colete"));
    host.setSubReport(&sub);
    host.setCanGrow(true);
    host.setText(QStringLiteral("Numar=[Numar]"));

    const QList<QStringList> pages = texts(main.render());
    // The rows alone take 120 x 250 = 30000 twips, about 53 cm of height.
    ASSERT_GT(pages.size(), 2); // 120 rows of 250 twips on landscape pages
    QStringList all;
    for (const QStringList& t : pages) {
        // Breaking the sub-report must not leave a page without text.
        EXPECT_FALSE(t.isEmpty());
        all << t;
    }
    // "Documente" has no page header or footer, so the joined pages contain no repeated bands and
    // must equal the plain sequence of rows.
    EXPECT_EQ(all, expected);
}

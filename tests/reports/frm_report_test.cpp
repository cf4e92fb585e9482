// The report viewer over a catalogue of the test's own and small definition files: the loading steps,
// what abandons the opening, the header fields, and the menu commands.
#include "core/default_settings.h"
#include "core/registry_operations.h"
#include "core/settings_catalog.h"
#include "platform/core/paths.h"
#include "platform/core/services.h"
#include "platform/dialogs/dialog_recorder.h"
#include "platform/forms/form_registry.h"
#include "platform/report/page_model.h"
#include "platform/report/preview_pane.h"
#include "platform/report/report_engine.h"
#include "platform/system/clock.h"
#include "platform/system/fakes.h"
#include "platform/ui/menus.h"
#include "platform/ui/twips.h"
#include "platform/xlsx_support.h"
#include "report_viewer_support.h"
#include "reports/frm_report.h"
#include "reports/report_forms.h"
#include "support/scoped_locale.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenuBar>

using namespace qo;
using platform::dialogs::Answer;
using platform::dialogs::Icon;
using platform::forms::registry;
using reports::Frm_Report;

namespace {

// An invoice with its header fields and a sub-report host per line, a list without a "Header" section,
// and three small sub-reports.
const char* Definitions = R"(<?xml version="1.0" encoding="UTF-8"?>
<Reports>
  <Report name="Factura">
    <Section kind="Header" height="1200">
      <Field name="Titlu" width="3000">Factura export</Field>
      <Field name="Rep_ID" left="6000" width="2500"></Field>
      <Field name="USER" top="300" width="4000"></Field>
      <Field name="Logo" kind="picture" left="4200" width="1000" height="300"></Field>
      <Field name="Antet" top="600" width="5000" canGrow="1"></Field>
      <Field name="TXT_VAT_No_Cumparator" left="6000" top="300" width="2500">=[Vat_No]</Field>
      <Field name="TXT_FacturaNumar" left="6000" top="600" width="2500">=[Document_Numar]</Field>
      <Field name="TXT_FacturaData" left="8500" top="600" width="2000">=[Document_Data]</Field>
    </Section>
    <Section kind="Detail" height="300">
      <Field name="Articol" width="3000">=[Articol]</Field>
      <Field name="Colete" kind="subreport" left="3000" width="4000"></Field>
    </Section>
    <Section kind="Page Footer" height="300">
      <Field name="Producator" width="5000"></Field>
    </Section>
    <Section kind="Footer" height="300">
      <Field name="UserName" width="3000"></Field>
    </Section>
  </Report>
  <Report name="Lista">
    <Section kind="Detail" height="300">
      <Field name="Articol" width="3000">=[Articol]</Field>
    </Section>
  </Report>
  <Report name="Sub1">
    <Section kind="Detail" height="250"><Field name="C" width="3000">="Colet " &amp; [Cod]</Field></Section>
  </Report>
  <Report name="Sub2">
    <Section kind="Detail" height="250"><Field name="C" width="3000">=[Cod]</Field></Section>
  </Report>
  <Report name="Sub3">
    <Section kind="Detail" height="250"><Field name="C" width="3000">=[Cod]</Field></Section>
  </Report>
</Reports>
)";

// The stored path carries the $App.Path$ token and backslashes. The viewer has to turn both into a
// real path under the program folder, with forward slashes, as the definition path test checks.
const QString AppPathDefinition = QStringLiteral("$App.Path$\\System\\ReportDefinition\\Teste.xml");

// Each test starts with a readable definition file, session values and report 101 in the
// catalogue. A test changes one of these, queues dialog answers if needed, calls load and reads
// the results from the viewer and the recording services.
class ReportViewer : public test::ReportCatalogueFixture {
protected:
    void SetUp() override {
        ReportCatalogueFixture::SetUp();
        reports::registerReportForms();
        QDir().mkpath(platform::paths::progPath(QStringLiteral("System/ReportDefinition")));
        QDir().mkpath(platform::paths::progPath(QStringLiteral("System/Rapoarte/HTML")));
        QDir().mkpath(platform::paths::progPath(QStringLiteral("System/Rapoarte/PDF")));
        // WriteOnly truncates, so each test gets the full definitions back even if an earlier one
        // overwrote the file. A failed ASSERT here ends SetUp early, and GoogleTest then skips the
        // test body.
        QFile file(platform::paths::progPath(QStringLiteral("System/ReportDefinition/Teste.xml")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Definitions);
        file.close();

        // These values end up in the printed header and footer, for example "ana / STATIE1" and
        // "Quorendo - Tel: 0268 123456". Report_Mode "0" makes the viewer load a report; with "2"
        // it opens empty.
        auto& s = core::shared();
        s.Login_User_Name = QStringLiteral("ana");
        s.Computer_Name = QStringLiteral("STATIE1");
        s.Company_Fiscal_Code = QStringLiteral("RO11112222");
        s.Company_Name = QStringLiteral("Firma Test SRL");
        s.Vendor_Name = QStringLiteral("Quorendo");
        s.Vendor_Phone = QStringLiteral("0268 123456");
        s.Report_Mode = QStringLiteral("0");

        // Report 101 is the good case the other entries vary. After the procedure name come its
        // parameter count, 2, and a connection choice, where 0 runs it on the company connection
        // and 1 on the common one. The last value is the title used in the caption.
        addDataProcedure(QStringLiteral("Rap_Factura"), 3, [] { return invoiceRows(); });
        addReport({101, QStringLiteral("Factura"), 1, AppPathDefinition, QStringLiteral("Rap_Factura"), 2, 0,
                   1, 9, QStringLiteral("Factura export")});
    }
    // Windows go first, while the fixture's services and databases still exist. Unloaded forms are
    // deleted through posted events, and no event loop runs here, so the pending deletions are
    // delivered by hand before the base class tears down.
    void TearDown() override {
        registry().discardAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ReportCatalogueFixture::TearDown();
    }

    // Both rows share number, date and VAT number, which feed the header, and differ only in
    // Articol, which feeds the detail lines. Document_Numar holds a hyphen and a slash so that the
    // export tests can see how file names are cleaned.
    static std::shared_ptr<platform::db::Recordset> invoiceRows() {
        return rows(
            {QStringLiteral("Document_Numar"), QStringLiteral("Document_Data"), QStringLiteral("Vat_No"),
             QStringLiteral("Articol")},
            {{QStringLiteral("FE-7/A"), QDate(2021, 11, 2), QStringLiteral("DE123"), QStringLiteral("Surub")},
             {QStringLiteral("FE-7/A"), QDate(2021, 11, 2), QStringLiteral("DE123"),
              QStringLiteral("Piulita")}});
    }

    // Loads the viewer on a request as Open_Report writes it; null when it abandoned the opening.
    Frm_Report* load(qint32 id, const QVariantList& parameters = {QStringLiteral("FE-7/A"),
                                                                  QDate(2021, 11, 2), QVariant()}) {
        // The request travels through the shared state and not through arguments, so both values
        // must be set before the registry creates the form, which reads them while it loads.
        auto& s = core::shared();
        s.Report_Id = id;
        s.Report_Parameters = parameters;
        return registry().load<Frm_Report>(QLatin1String(Frm_Report::Name));
    }

    // Pages count from 0. The texts come from the preview's page model, so they show what was
    // really laid out and not what the fields were given.
    static QStringList texts(Frm_Report* viewer, int page = 0) {
        return platform::report::pageTexts(viewer->preview()->model(), page);
    }
    static QString exported(const char* relative) {
        return platform::paths::progPath(QLatin1String(relative));
    }
    // The cast is unchecked, so the service in place must really be the recording fake; with any
    // other implementation the behaviour is undefined. The same holds for the mail, opener and
    // clock helpers below.
    platform::system::RecordingStarter& starter() {
        return static_cast<platform::system::RecordingStarter&>(*platform::services().starter);
    }
    platform::system::RecordingMailComposer& mail() {
        return static_cast<platform::system::RecordingMailComposer&>(*platform::services().mail);
    }
    platform::system::RecordingOpener& opener() {
        return static_cast<platform::system::RecordingOpener&>(*platform::services().opener);
    }
    // Call this before the step that reads the time, since the clock stays at the given moment
    // until it is set again.
    void setClock(const QDateTime& at) {
        static_cast<platform::system::FixedClock&>(*platform::services().clock).set(at);
    }
};

} // namespace

TEST_F(ReportViewer, AnotherModeOpensAnEmptyViewerWithoutAskingTheDatabase) {
    // This overrides the "0" from SetUp and must come before load, because the mode decides during
    // loading whether the catalogue is asked at all.
    core::shared().Report_Mode = QStringLiteral("2");
    Frm_Report* viewer = load(101);
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("Tipariri"));
    EXPECT_EQ(viewer->preview()->pageCount(), 0);
    EXPECT_TRUE(spy().calls().isEmpty());
    EXPECT_TRUE(viewer->windowState() & Qt::WindowMaximized);
    // With no data loaded the Excel command has to return quietly: no file opened and no message
    // shown.
    viewer->Excel_Click();
    EXPECT_TRUE(opener().opened.isEmpty());
    EXPECT_TRUE(dialogs().records().isEmpty());
}

TEST_F(ReportViewer, AReportWithoutCatalogueRowSaysSoAndOpensEmpty) {
    // Unlike the abandoned openings tested next, a missing catalogue row still gives a window, so
    // load returns a viewer and not null. The only procedure called is the catalogue lookup.
    Frm_Report* viewer = load(999);
    ASSERT_NE(viewer, nullptr);
    ASSERT_EQ(dialogs().records().size(), 1);
    const auto& message = dialogs().records().front();
    // The trailing blank is part of the expected text, as the comparison is exact.
    EXPECT_EQ(message.text, QStringLiteral("Eroare la determinare numar Report "));
    EXPECT_EQ(message.title, QStringLiteral("EROARE TIPARIRE"));
    EXPECT_EQ(message.icon, Icon::Critical);
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("Tipariri"));
    EXPECT_EQ(viewer->preview()->pageCount(), 0);
    EXPECT_TRUE(viewer->preview()->navigationText().startsWith(QStringLiteral("Raport generat in: ")));
    EXPECT_TRUE(viewer->preview()->navigationText().endsWith(QStringLiteral(" secunde")));
    EXPECT_EQ(calledNames(), QStringList{QStringLiteral("Return_Report")});
}

// The definition path: below the program folder with $App.Path$; any other token, or no file named,
// abandons the opening without a message.
TEST_F(ReportViewer, DefinitionPathAndTheOpeningsItAbandons) {
    Frm_Report* viewer = load(101);
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->engine().definitionPath(),
              platform::paths::programFolder() + QStringLiteral("/System/ReportDefinition/Teste.xml"));
    // The good viewer must go before the refused loads, otherwise the find check in the loop could
    // meet this window instead of proving that none was left behind.
    registry().unload(viewer);

    // Each entry from here on differs from report 101 in one deciding value: an unknown token, a 0
    // where 101 has 1 for the file, a report name absent from the definitions, a null, a failing
    // procedure and a too large parameter count. A refusal can thus be traced to that one value.
    addReport({102, QStringLiteral("Factura"), 1, QStringLiteral("$Other$\\Teste.xml"),
               QStringLiteral("Rap_Factura"), 2, 0, 1, 9, QStringLiteral("Alt")});
    addReport({103, QStringLiteral("Factura"), 0, AppPathDefinition, QStringLiteral("Rap_Factura"), 2, 0, 1,
               9, QStringLiteral("Fara fisier")});
    addReport({104, QStringLiteral("Lipsa"), 1, AppPathDefinition, QStringLiteral("Rap_Factura"), 2, 0, 1, 9,
               QStringLiteral("Raport lipsa")});
    addReport({105, QStringLiteral("Factura"), 1, AppPathDefinition, QStringLiteral("Rap_Factura"), 2, 0,
               QVariant(), 9, QStringLiteral("Null")});
    addFailingProcedure(QStringLiteral("Rap_Esuat"), 3);
    addReport({106, QStringLiteral("Factura"), 1, AppPathDefinition, QStringLiteral("Rap_Esuat"), 2, 0, 1, 9,
               QStringLiteral("Esuat")});
    // A parameter count beyond the request.
    addReport({107, QStringLiteral("Factura"), 1, AppPathDefinition, QStringLiteral("Rap_Factura"), 5, 0, 1,
               9, QStringLiteral("Prea multe")});
    // An abandoned opening must leave nothing registered. A half-loaded form still known under the
    // viewer's name would be found by the next request.
    for (qint32 id : {102, 103, 104, 105, 106}) {
        EXPECT_EQ(load(id), nullptr) << id;
        EXPECT_EQ(registry().find(QLatin1String(Frm_Report::Name)), nullptr) << id;
    }
    // Report 107 wants five parameters and the request holds four, so it is one short. It has its
    // own call because the loop uses the default request of three.
    EXPECT_EQ(load(107, {1, 2, 3, 4}), nullptr);
    EXPECT_TRUE(dialogs().records().isEmpty());
}

// A definition file that cannot be read abandons the opening too.
TEST_F(ReportViewer, AnUnreadableDefinitionAbandonsTheOpening) {
    // The file is well-formed XML, but "Antet" is not a section kind the reader accepts. Only
    // Return_Report was called, which shows that the definition is read before the data procedure
    // runs.
    QFile file(platform::paths::progPath(QStringLiteral("System/ReportDefinition/Teste.xml")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<Reports><Report name=\"Factura\"><Section kind=\"Antet\"/></Report></Reports>");
    file.close();
    EXPECT_EQ(load(101), nullptr);
    EXPECT_TRUE(dialogs().records().isEmpty());
    EXPECT_EQ(calledNames(), QStringList{QStringLiteral("Return_Report")});
}

TEST_F(ReportViewer, ParameterCountsBindThatManyElements) {
    Frm_Report* viewer = load(101);
    ASSERT_NE(viewer, nullptr);
    const auto calls = spy().callsOf(QStringLiteral("Rap_Factura"));
    ASSERT_EQ(calls.size(), 1);
    // The first recorded input is left out and the other three are compared. Report 101 has count
    // 2, so number and date are bound and the third input stays null.
    EXPECT_EQ(calls.front().inputs.mid(1),
              (QVariantList{QStringLiteral("FE-7/A"), QDate(2021, 11, 2), QVariant()}));
    EXPECT_EQ(calls.front().outputs.value(0), QStringLiteral("company"));
    registry().unload(viewer);

    // Count 0 binds nothing although the request still holds three elements, so all three inputs
    // are null. The 1 after it sends the call to the common connection.
    addReport({108, QStringLiteral("Factura"), 1, AppPathDefinition, QStringLiteral("Rap_Factura"), 0, 1, 1,
               9, QStringLiteral("Fara parametri")});
    ASSERT_NE(load(108), nullptr);
    const auto none = spy().callsOf(QStringLiteral("Rap_Factura"));
    // The spy keeps adding calls over the whole test, so the second load makes two and back() is
    // the new one.
    ASSERT_EQ(none.size(), 2);
    EXPECT_EQ(none.back().inputs.mid(1), (QVariantList{QVariant(), QVariant(), QVariant()}));
    EXPECT_EQ(none.back().outputs.value(0), QStringLiteral("common"));
}

TEST_F(ReportViewer, SubReportsTakeTheEnginesInRowOrderAndRunFirst) {
    // The entry is kept in a variable because the later cases reuse it with another id. The final
    // true makes the viewer ask Return_Report_SUB for the sub-report rows.
    test::CatalogueEntry entry{
        109, QStringLiteral("Factura"),   1,   AppPathDefinition, QStringLiteral("Rap_Factura"), 2, 0, 1,
        9,   QStringLiteral("Cu colete"), true};
    addReport(entry);
    const char* names[] = {"Sub1", "Sub2", "Sub3"};
    for (int i = 0; i < 3; ++i) {
        const QString procedure = QStringLiteral("Rap_Sub%1").arg(i + 1);
        // The index is captured by value since the procedure runs during load, after this loop has
        // ended. Each sub-report returns its own code, S1 to S3, so the page shows which one was
        // printed.
        addDataProcedure(procedure, 3, [i] {
            return rows({QStringLiteral("Articol"), QStringLiteral("Cod")},
                        {{QStringLiteral("Surub"), QStringLiteral("S%1").arg(i + 1)}});
        });
        addSubReport(109, {QLatin1String(names[i]), procedure, i + 1, 0, QStringLiteral("Detail"),
                           QStringLiteral("Colete"), QStringLiteral("Articol=[Articol]")});
    }
    Frm_Report* viewer = load(109);
    ASSERT_NE(viewer, nullptr) << dialogs().lines().join(u'\n').toStdString();
    // The order matters: sub-report data is fetched in row order before the main procedure.
    EXPECT_EQ(calledNames(), (QStringList{"Return_Report", "Return_Report_SUB", "Rap_Sub1", "Rap_Sub2",
                                          "Rap_Sub3", "Rap_Factura"}));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(viewer->subReportEngine(i).reportName(), QLatin1String(names[i]));
        // Sub-report n binds n elements of the request; its other inputs stay unbound.
        QVariantList expected = core::shared().Report_Parameters.mid(0, i + 1);
        // Pads the expected inputs to the three the procedure declares. For i = 0 the list is
        // "FE-7/A", null, null; for i = 1 the date takes the second place.
        while (expected.size() < 3)
            expected.append(QVariant());
        EXPECT_EQ(spy().callsOf(QStringLiteral("Rap_Sub%1").arg(i + 1)).front().inputs.mid(1), expected) << i;
    }
    // The last attached sub-report is the host's: its rows linked to the line above them.
    EXPECT_TRUE(viewer->engine().field(QStringLiteral("Colete")).canGrow());
    // For a sub-report field the text holds the link expression and not something to print.
    EXPECT_EQ(viewer->engine().field(QStringLiteral("Colete")).text(), QStringLiteral("Articol=[Articol]"));
    // The invoice has two lines, Surub and Piulita, and the sub-report row belongs to Surub. The
    // link therefore prints S3 once; without it the row would appear under both lines.
    const QStringList page = texts(viewer);
    EXPECT_EQ(page.count(QStringLiteral("S3")), 1) << page.join(u'|').toStdString();
    registry().unload(viewer);

    // A fourth row abandons the opening, silently.
    addDataProcedure(QStringLiteral("Rap_Sub4"), 3, [] { return rows({QStringLiteral("Cod")}, {}); });
    // Report 109 now has four sub-report rows, while the viewer has engines for three.
    addSubReport(109, {QStringLiteral("Sub1"), QStringLiteral("Rap_Sub4"), 0, 0, QStringLiteral("Detail"),
                       QStringLiteral("Colete"), QString()});
    EXPECT_EQ(load(109), nullptr);
    // So does a host field the section does not have.
    entry.id = 110;
    // A new id starts without sub-report rows, so this entry is refused for its host field alone
    // and not for the four rows that 109 has collected.
    addReport(entry);
    addSubReport(110, {QStringLiteral("Sub1"), QStringLiteral("Rap_Sub1"), 0, 0, QStringLiteral("Detail"),
                       QStringLiteral("Lipsa"), QString()});
    EXPECT_EQ(load(110), nullptr);
    // A main parameter count beyond the request abandons before any sub-report procedure runs.
    entry.id = 111;
    // Four parameters are wanted and the default request holds three.
    entry.parameterCount = 4;
    addReport(entry);
    addSubReport(111, {QStringLiteral("Sub1"), QStringLiteral("Rap_Sub1"), 0, 0, QStringLiteral("Detail"),
                       QStringLiteral("Colete"), QString()});
    // Remembers how many calls came before, so that mid(calls) below shows only those of this
    // load.
    const qsizetype calls = spy().calls().size();
    EXPECT_EQ(load(111), nullptr);
    EXPECT_EQ(calledNames().mid(calls), QStringList{QStringLiteral("Return_Report")});
    EXPECT_TRUE(dialogs().records().isEmpty());
}

TEST_F(ReportViewer, ADefinitionWithoutHeaderShowsItsRows) {
    // Lista has none of the header fields the viewer fills by name, so it must pass over them
    // without a message. The exact list on the page also proves that nothing but the two detail
    // texts was printed.
    addReport({111, QStringLiteral("Lista"), 1, AppPathDefinition, QStringLiteral("Rap_Factura"), 2, 0, 1, 9,
               QStringLiteral("Lista articole")});
    Frm_Report* viewer = load(111);
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(dialogs().records().isEmpty());
    EXPECT_EQ(texts(viewer), (QStringList{QStringLiteral("Surub"), QStringLiteral("Piulita")}));
}

TEST_F(ReportViewer, HeaderFieldsCaptionAndTiming) {
    // Must be in place before load, because the date in the caption and the decimal sign in the
    // timing text follow the default locale.
    test::ScopedDefaultLocale ro(QLocale(QLocale::Romanian, QLocale::Romania));
    // Bytes that are no picture leave the logo empty and the rest of the header filled.
    core::shared().Common_Connection->execute(
        QStringLiteral("INSERT INTO Firme (Cod_Fiscal, Nume_Firma, Antet) VALUES (?, 'Firma Test SRL', ?)"),
        {QStringLiteral("RO11112222"), QByteArray("nu este o imagine")});
    Frm_Report* viewer = load(101);
    ASSERT_NE(viewer, nullptr);
    // The caption is the title, then the document number and the date as the header fields show
    // them, joined by " : " and " / ".
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("Factura export : FE-7/A / 02.11.2021"));
    EXPECT_EQ(viewer->reportTitle(), QStringLiteral("Factura export"));
    const QStringList page = texts(viewer);
    for (const char* text : {"Rep ID: 101", "ana / STATIE1", "Firma Test SRL", "Surub", "Piulita",
                             "Quorendo - Tel: 0268 123456", "ana"})
        EXPECT_TRUE(page.join(u'\n').contains(QLatin1String(text))) << text << "\n"
                                                                    << page.join(u'|').toStdString();
    EXPECT_TRUE(viewer->engine().field(QStringLiteral("Logo")).picture().isNull());
    EXPECT_EQ(viewer->preview()->viewMode(), platform::report::ViewMode::PageWidth);
    // The figure is expected as a bare decimal comma without digits, so this exact text depends on
    // the Romanian locale set above.
    EXPECT_EQ(viewer->preview()->navigationText(), QStringLiteral("Raport generat in: , secunde"));
    EXPECT_TRUE(dialogs().records().isEmpty());
}

TEST_F(ReportViewer, ActivationFitsAPreviewLowerThanTheWindowAndUnloadClosesIt) {
    Frm_Report* viewer = load(101);
    ASSERT_NE(viewer, nullptr);
    // The viewer opens maximized, so the state is reset first to let the test choose the window
    // size.
    viewer->setWindowState(Qt::WindowNoState);
    viewer->resize(900, 700);
    viewer->preview()->resize(300, 200);
    viewer->onActivate();
    // The preview is 200 high in a window of 700, so activation enlarges it to the window less a
    // margin of 700 twips in height and 200 in width. At 15 twips to the pixel that is about 47
    // and 13 pixels.
    EXPECT_EQ(viewer->preview()->height(), 700 - platform::ui::twipsToPixels(700));
    EXPECT_EQ(viewer->preview()->width(), 900 - platform::ui::twipsToPixels(200));

    // Unloading releases the data and closes the preview's document (the window goes later).
    ASSERT_GT(viewer->preview()->pageCount(), 0);
    // The pointer stays usable after unload only because the window's deletion is deferred; the
    // checks below rely on that and must run before events are processed.
    ASSERT_TRUE(registry().unload(viewer));
    EXPECT_EQ(viewer->preview()->pageCount(), 0);
    EXPECT_EQ(viewer->reportData(), nullptr);
}

TEST_F(ReportViewer, HtmlExportNamedAfterTheDocumentOverwritesAndOpensOnlyWithABrowser) {
    test::ScopedDefaultLocale ro(QLocale(QLocale::Romanian, QLocale::Romania));
    Frm_Report* viewer = load(101);
    ASSERT_NE(viewer, nullptr);
    // The name comes from "FE-7/A" and "02.11.2021": the hyphen is dropped, the slash and the dots
    // become underscores, and an underscore joins the two parts. The locale set above fixes the
    // date's form.
    const QString path = exported("System/Rapoarte/HTML/FE7_A_02_11_2021.Htm");

    // Answers are queued before the click, since the question is asked and answered inside it.
    dialogs().reply(Answer::No);
    viewer->ExportaHTML_Click();
    ASSERT_TRUE(QFile::exists(path)) << dialogs().lines().join(u'\n').toStdString();
    ASSERT_EQ(dialogs().records().size(), 1);
    const auto& question = dialogs().records().front();
    EXPECT_EQ(question.text, QStringLiteral("A FOST GENERAT FISIERUL: \r\n") + path +
                                 QStringLiteral("\r\nDESCHID FISIERUL ?"));
    EXPECT_EQ(question.title, QStringLiteral("MESAJ"));
    EXPECT_EQ(question.buttons, platform::dialogs::Buttons::YesNoCancel);
    EXPECT_EQ(question.icon, Icon::None);
    EXPECT_TRUE(viewer->preview()->navigationText().startsWith(QStringLiteral("HTML - Raport generat in: ")));

    // A second export replaces the file without asking; Yes without a browser opens nothing.
    QFile::resize(path, 3);
    dialogs().reply(Answer::Yes);
    viewer->ExportaHTML_Click();
    EXPECT_GT(QFileInfo(path).size(), 3);
    EXPECT_EQ(dialogs().records().size(), 2);
    EXPECT_TRUE(starter().started.isEmpty());

    // With a browser, the file is its one argument, blanks and all.
    core::shared().Browser_Found = true;
    // The stored path is quoted and contains a blank. The quotes must be removed and the path kept
    // whole as the program, not split at the blank.
    core::shared().Browser_Path = QStringLiteral("\"/opt/web browser/browser\"");
    dialogs().reply(Answer::Yes);
    viewer->ExportaHTML_Click();
    ASSERT_EQ(starter().started.size(), 1);
    EXPECT_EQ(starter().started.front().program, QStringLiteral("/opt/web browser/browser"));
    EXPECT_EQ(starter().started.front().arguments, QStringList{path});
}

TEST_F(ReportViewer, PdfExportOfATitleWithoutDocumentUsesTheDate) {
    setClock(QDateTime(QDate(2022, 1, 5), QTime(9, 30)));
    // This procedure takes four parameters and returns no document number or date, so neither the
    // caption nor the file name can be built from a document.
    addDataProcedure(QStringLiteral("Rap_Taxare"), 4,
                     [] { return rows({QStringLiteral("Articol")}, {{QStringLiteral("Taxa vamala")}}); });
    addReport({112, QStringLiteral("Lista"), 1, AppPathDefinition, QStringLiteral("Rap_Taxare"), 4, 0, 1, 9,
               QStringLiteral("Taxare: ")});
    Frm_Report* viewer = load(112, {1, 2, 3, 4});
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("Taxare: "));
    dialogs().reply(Answer::Cancel);
    viewer->ExportaPDF_Click();
    // Without a document the name is the title plus the date from the test's clock. "Taxare: "
    // loses its colon but keeps its blank, which gives "Taxare _05_01_2022".
    EXPECT_TRUE(QFile::exists(exported("System/Rapoarte/PDF/Taxare _05_01_2022.pdf")))
        << QDir(exported("System/Rapoarte/PDF")).entryList().join(u'|').toStdString();
    EXPECT_TRUE(viewer->preview()->navigationText().startsWith(QStringLiteral("PDF - Raport generat in: ")));
    // An override cursor applies to the whole application, so an export that left one behind would
    // affect every other window.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A missing export folder: the error, no title, no question; the time is shown as usual.
TEST_F(ReportViewer, AMissingExportFolderReportsTheError) {
    Frm_Report* viewer = load(101);
    ASSERT_NE(viewer, nullptr);
    // The folder is removed after loading, so the failure falls in the export itself.
    QDir(exported("System/Rapoarte/PDF")).removeRecursively();
    viewer->ExportaPDF_Click();
    ASSERT_EQ(dialogs().records().size(), 1);
    const auto& message = dialogs().records().front();
    EXPECT_TRUE(message.text.startsWith(QStringLiteral("Error 75\r\n"))) << message.text.toStdString();
    // Checks that the caller passed no title at all, which is different from passing an empty one.
    EXPECT_FALSE(message.givenTitle.has_value());
    EXPECT_EQ(message.buttons, platform::dialogs::Buttons::Ok);
    EXPECT_TRUE(viewer->preview()->navigationText().startsWith(QStringLiteral("PDF - Raport generat in: ")));
}

TEST_F(ReportViewer, MailOfAReportWithoutInvoiceFieldsAndExcelAfterwards) {
    addReport({113, QStringLiteral("Lista"), 1, AppPathDefinition, QStringLiteral("Rap_Factura"), 2, 0, 1, 9,
               QStringLiteral("Lista articole")});
    Frm_Report* viewer = load(113);
    ASSERT_NE(viewer, nullptr);
    // Page texts and record position are noted before the exports and compared at the end. The
    // exports walk the same recordset the viewer shows, so they must leave it where it was.
    const QStringList before = texts(viewer);
    const int position = viewer->reportData()->absolutePosition();
    viewer->email_Click();
    // Lista has no invoice number or date field, so both parts of the name are empty and only the
    // joining underscore remains.
    const QString pdf = exported("System/Rapoarte/PDF/_.pdf");
    EXPECT_TRUE(QFile::exists(pdf));
    ASSERT_EQ(mail().mails.size(), 1);
    EXPECT_EQ(mail().mails.front().subject, QStringLiteral("Factura: _"));
    EXPECT_EQ(mail().mails.front().to, QString());
    EXPECT_EQ(mail().mails.front().attachmentPath, pdf);

    // One answer for each of the two exports, used in order. The Excel command that follows opens
    // its file without an answer queued for it.
    dialogs().reply(Answer::No).reply(Answer::No);
    viewer->ExportaHTML_Click();
    viewer->ExportaPDF_Click();
    viewer->Excel_Click();
    ASSERT_EQ(opener().opened.size(), 1) << dialogs().lines().join(u'\n').toStdString();
    const auto cells = test::readSheet(opener().opened.front());
    // The recording opener only notes the path, so the workbook is really on disk and the test has
    // to delete it.
    QFile::remove(opener().opened.front());
    // Articol is the fourth column of the recordset, hence D. Row 1 holds the column names and
    // rows 2 and 3 the two records, so nothing may stand in row 4.
    EXPECT_EQ(cells.value(QStringLiteral("D1")).text, QStringLiteral("Articol"));
    EXPECT_EQ(cells.value(QStringLiteral("D2")).text, QStringLiteral("Surub"));
    EXPECT_EQ(cells.value(QStringLiteral("D3")).text, QStringLiteral("Piulita"));
    EXPECT_FALSE(cells.contains(QStringLiteral("A4")));
    EXPECT_EQ(texts(viewer), before);
    EXPECT_EQ(viewer->reportData()->absolutePosition(), position);
}

TEST_F(ReportViewer, InvoiceMailGoesToTheBuyerWithTheSignature) {
    test::ScopedDefaultLocale ro(QLocale(QLocale::Romanian, QLocale::Romania));
    // The buyer's address is found through the VAT number, which has to equal the DE123 that the
    // invoice rows put in the header.
    company().execute(
        QStringLiteral("INSERT INTO Furnizori (Cod_Partener, Nume_Partener, Vat_No, Email) VALUES "
                       "('C1', 'Client GmbH', 'DE123', 'achizitii@client.de')"));
    // Defaults are written first; in the other order they could replace the signature set here.
    core::Write_Default_Settings();
    core::writeSetting(core::settings_catalog::Email_Signature, QStringLiteral("Ion Pop\r\nFirma Test SRL"));
    Frm_Report* viewer = load(101);
    ASSERT_NE(viewer, nullptr);
    viewer->email_Click();
    ASSERT_EQ(mail().mails.size(), 1);
    const auto& m = mail().mails.front();
    EXPECT_EQ(m.to, QStringLiteral("achizitii@client.de"));
    EXPECT_EQ(m.subject, QStringLiteral("Factura: FE7_A_02_11_2021"));
    EXPECT_EQ(m.attachmentPath, exported("System/Rapoarte/PDF/FE7_A_02_11_2021.pdf"));
    // The whole body is compared, including its CRLF line ends, the rule of 52 underscores and the
    // line break inside the stored signature.
    EXPECT_EQ(m.body, QStringLiteral("Buna ziua,\r\nAtastat este factura : FE7_A_02_11_2021\r\nVa rugam sa o "
                                     "platiti. \r\n\r\n\r\nVa multumim\r\n") +
                          QString(52, u'_') +
                          QStringLiteral("\r\n\r\nCu stima,\r\nIon Pop\r\nFirma Test SRL"))
        << m.body.toStdString();

    // No mail program: the message of the mail routine.
    mail().result = false;
    viewer->email_Click();
    // One record in total also shows that the first, successful mail raised no dialog.
    ASSERT_EQ(dialogs().records().size(), 1);
    EXPECT_EQ(dialogs().records().front().text, QStringLiteral("Nu pot sa deschid clientul de email"));
    EXPECT_EQ(dialogs().records().front().title, QStringLiteral("Default Outlook not found"));
}

TEST_F(ReportViewer, MenuBarAndPrinting) {
    Frm_Report* viewer = load(101);
    ASSERT_NE(viewer, nullptr);
    QStringList top;
    for (QAction* a : viewer->menuBar()->actions())
        top << a->text();
    EXPECT_EQ(top, (QStringList{"Tiparire", "Exporta", "Vizualizare", "email"}));
    EXPECT_EQ(viewer->menuBar()->styleSheet(), platform::ui::menuStyleSheet(0xC6FFFF, true));
    QStringList zoom;
    // Commands are looked up by object name, so these names are part of what the tests rely on.
    // After a rename findChild returns null and the calls below would dereference it.
    for (QAction* a : viewer->menuBar()->findChild<QMenu*>(QStringLiteral("Zoom"))->actions())
        zoom << a->objectName() + u'=' + a->text();
    EXPECT_EQ(zoom, (QStringList{"Zoom_150=150 %", "Zoom_100=100 %", "Zoom_75=75 %", "Zoom_50=50 %",
                                 "Zoom_25=25 %"}));

    viewer->menuBar()->findChild<QAction*>(QStringLiteral("TwoPage"))->trigger();
    EXPECT_EQ(viewer->preview()->viewMode(), platform::report::ViewMode::TwoPages);
    viewer->menuBar()->findChild<QAction*>(QStringLiteral("Zoom_50"))->trigger();
    EXPECT_EQ(viewer->preview()->zoomPercent(), 50);

    // The printer dialog is answered as dismissed, so the command ends after asking and the dialog
    // is the only record.
    dialogs().replyPrinter(false);
    viewer->menuBar()->findChild<QAction*>(QStringLiteral("Print"))->trigger();
    ASSERT_EQ(dialogs().records().size(), 1);
    EXPECT_EQ(dialogs().records().front().kind, platform::dialogs::DialogKind::Printer);
}

// A rendering that fails writes nothing: the earlier export of that name stays whole.
TEST_F(ReportViewer, AFailedExportLeavesTheEarlierFileWhole) {
    Frm_Report* viewer = load(101);
    ASSERT_NE(viewer, nullptr);
    // Only the first export asks its question, so one answer is enough; the second fails before it
    // gets that far.
    dialogs().reply(Answer::No);
    viewer->ExportaPDF_Click();
    const QString path = exported("System/Rapoarte/PDF/FE7_A_02_11_2021.pdf");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();

    // The recordset has no column named Lipsa, so evaluating this field fails while the detail
    // lines are rendered. The change comes after the first export, which had to succeed to leave a
    // file.
    viewer->engine().field(QStringLiteral("Articol")).setText(QStringLiteral("=[Lipsa]"));
    viewer->ExportaPDF_Click();
    ASSERT_EQ(dialogs().records().size(), 2);
    EXPECT_TRUE(dialogs().records().back().text.startsWith(QStringLiteral("Error ")))
        << dialogs().records().back().text.toStdString();
    // The file was closed after the first reading, so opening it again reads what is on disk now
    // and a truncated or replaced export would show up in the comparison.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
}

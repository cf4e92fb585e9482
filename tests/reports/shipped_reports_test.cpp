// The report definitions the build ships, shown by the report viewer as a user opens them: the program
// folder seeded from the built share folder, the catalogue and the data procedures of the databases.
#include "core/shared_state.h"
#include "db/export_fixture.h"
#include "db/purchase_fixture.h"
#include "intrastat/declaration_month.h"
#include "intrastat/declaration_months.h"
#include "login/shipped_files.h"
#include "platform/core/paths.h"
#include "platform/core/services.h"
#include "platform/db/connection.h"
#include "platform/forms/form_registry.h"
#include "platform/report/page_model.h"
#include "platform/report/preview_pane.h"
#include "platform/report/report_engine.h"
#include "platform/system/fakes.h"
#include "reports/frm_report.h"
#include "reports/report_forms.h"
#include "server/intrastat_procedures.h"
#include "server/report_procedures.h"
#include "support/scoped_locale.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontMetricsF>
#include <QImage>
#include <QRegularExpression>

using namespace qo;
using platform::forms::registry;
using reports::Frm_Report;

namespace {

// The texts that do not fit their box (one that wraps: a word wider than the box): they would run
// into the next column or field. "page: text" each.
QStringList overflowing(const platform::report::PageModel& model) {
    // Nothing is drawn on the image; it only lends its resolution to the font metrics, so that
    // text widths can be compared directly with the item rectangles. One pixel is enough for that.
    QImage device(1, 1, QImage::Format_Mono);
    device.setDotsPerMeterX(56693); // 1440 dots per inch: metrics in twips
    device.setDotsPerMeterY(56693);
    QStringList out;
    for (qsizetype page = 0; page < model.pages.size(); ++page) {
        for (const auto& item : model.pages.at(page).items) {
            if (item.kind != platform::report::PageItem::Kind::Text || item.text.isEmpty())
                continue;
            const QFontMetricsF metrics(item.font, &device);
            // A text that wraps breaks between words only: a word wider than the box still runs out.
            const QStringList lines = item.text.split(u'\n');
            const QStringList parts =
                item.wordWrap ? item.text.split(QRegularExpression(QStringLiteral("\\s+"))) : lines;
            // The widest part decides: the longest line of a text that does not wrap, or the
            // longest single word of one that does.
            double widest = 0;
            for (const QString& part : parts)
                widest = std::max(widest, metrics.horizontalAdvance(part));
            // Height is tested only for texts that do not wrap, with 30 twips of tolerance. Two
            // lines of 240 need 480, so a box 450 high passes and one of 449 is reported.
            const bool tooLow = !item.wordWrap && lines.size() * metrics.height() > item.rect.height() + 30;
            if (widest > item.rect.width() + 1 || tooLow)
                out << QStringLiteral("%1: %2").arg(page + 1).arg(item.text);
        }
    }
    return out;
}

// A fixture of the database tests with the program folder seeded from the built share folder and the
// viewer's shared state on its databases.
template <class Fixture> class ShippedReport : public Fixture {
protected:
    // The base fixture must come first, since it provides the databases opened here. The shared
    // state is reset before it is filled, and it must be complete before a viewer is loaded,
    // because the reports print the company, user and computer set below.
    void SetUp() override {
        Fixture::SetUp();
        core::resetShared();
        reports::registerReportForms();
        ASSERT_GT(login::seedProgramFolder(QStringLiteral(QO_SHARE_PATH)), 0);
        auto& s = core::shared();
        s.Common_Connection = std::make_shared<platform::db::Connection>(
            this->open(QLatin1String(platform::db::CommonDatabase)));
        s.Company_Connection = std::make_shared<platform::db::Connection>(this->open(companyDatabase()));
        // The member of the base fixture is meant, and it needs "this->" because the base depends
        // on the template parameter. A plain registry() in this class finds the form registry of
        // the using declaration instead.
        s.Common_Connection->setProcedures(this->registry);
        s.Company_Connection->setProcedures(this->registry);
        s.Company_Name = QStringLiteral("Firma Test SRL");
        s.Company_Address = QStringLiteral("Str. Lunga 5");
        s.Company_Fiscal_Code = QStringLiteral("RO11112222");
        s.Login_User_Name = QStringLiteral("ana");
        s.Computer_Name = QStringLiteral("STATIE1");
        s.Vendor_Name = QStringLiteral("Quorendo");
        s.Report_Mode = QStringLiteral("0");
    }
    void TearDown() override {
        // Viewers go before the connections they were opened on. The deferred deletions are sent
        // by hand because no event loop runs here, and only after them is the shared state
        // cleared.
        registry().discardAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        core::resetShared();
        Fixture::TearDown();
    }

    // Asked during SetUp, so a derived fixture can name another database without repeating the
    // rest of the set-up.
    virtual QString companyDatabase() const { return QLatin1String(test::DbFixture::Company); }

    // Opens catalogue report `id` as Open_Report asks for it; null when the viewer gave up.
    Frm_Report* view(qint32 id, const QVariantList& parameters) {
        // The viewer takes its request from the shared state, not from arguments, so both values
        // must be set before the form is loaded. Each call replaces the request of the one before.
        auto& s = core::shared();
        s.Report_Id = id;
        s.Report_Parameters = parameters;
        return registry().load<Frm_Report>(QLatin1String(Frm_Report::Name));
    }

    // Every text of every page, in page order.
    static QStringList texts(Frm_Report* viewer) {
        QStringList out;
        const auto& model = viewer->preview()->model();
        for (int page = 0; page < model.pages.size(); ++page)
            out << platform::report::pageTexts(model, page);
        return out;
    }

    // The texts hold every one of `expected`, each as a whole text or as a line of one.
    static void expectTexts(const QStringList& texts, const QStringList& expected) {
        // Matches are exact, not partial: "10,00" is not found inside "110,00". The lines of a
        // text are added beside the whole, so a value printed within a block of several lines can
        // be named alone. Repeats and order are not checked here.
        QStringList lines;
        for (const QString& t : texts)
            lines << t << t.split(u'\n');
        for (const QString& e : expected)
            EXPECT_TRUE(lines.contains(e))
                << e.toStdString() << " missing from: " << texts.join(QStringLiteral(" | ")).toStdString();
    }

    // The report written as PDF through the viewer's engine: a whole file; and every text fits its box.
    static void expectPdf(Frm_Report* viewer) {
        // The fit is checked on the preview's page model, not on the PDF. The file is then written
        // to one fixed name in the program folder, which later calls in the same test use again.
        const QStringList outside = overflowing(viewer->preview()->model());
        EXPECT_TRUE(outside.isEmpty()) << outside.join(QStringLiteral(" | ")).toStdString();
        const QString path = platform::paths::progPath(QStringLiteral("raport.pdf"));
        viewer->engine().renderToFile(path, int(platform::report::ReportFileFormat::Pdf));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // Looking at both ends catches a file that was begun but not finished; the trim allows for
        // a line break after the end marker.
        EXPECT_TRUE(bytes.startsWith("%PDF")) << bytes.left(20).toStdString();
        EXPECT_TRUE(bytes.trimmed().endsWith("%%EOF"));
    }

    static bool landscape(Frm_Report* viewer) {
        return viewer->preview()->model().layout.orientation() == QPageLayout::Landscape;
    }

    // As a member it is in force before SetUp and until the fixture is destroyed, so set-up,
    // viewer and checks share the Romanian format, such as 1.252,50 and 10.02.2024.
    test::ScopedDefaultLocale ro_{QLocale(QLocale::Romanian, QLocale::Romania)};
};

// ---------------------------------------------------------------------------------------------------
// The export invoice and its packing list.

class ShippedExportReports : public ShippedReport<test::ExportFixture> {
protected:
    // The steps build on each other: the header first, then its lines, then the texts derived from
    // each line's position, which an update can give only to rows already there, and last the
    // calculation over the finished lines.
    void SetUp() override {
        ShippedReport::SetUp();
        addInvoice("5");
        company.execute(QStringLiteral(
            "UPDATE Factura_Export_Antet SET Vanzator = 'Firma Test SRL', VAT_No_Vanzator = 'RO11112222', "
            "Cumparator = 'Kunde GmbH', VAT_No_Cumparator = 'DE111', Cod_Tara_Cumparator = 'DE', "
            "Cond_Livrare = 'EXW', Adauga_desc_1 = 'Transport', Adauga_valoare_1 = 10, "
            "Scade_desc = 'Discount', Scade_valoare = -5, Info_Ambalare = 'Paletizat'"));
        addLine(2, "3", "300", "0", "30.5");
        addLine(1, "1", "100.25", "0", "12");
        company.execute(QStringLiteral("UPDATE Factura_Export_Continut SET Denumire = 'Articol ' || "
                                       "CAST(Pozitia AS VARCHAR(5)), Cod_MA_PF = 'A' || CAST(Pozitia AS "
                                       "VARCHAR(5)), UM = 'buc'"));
        call(QStringLiteral("Iesiri_Calcul_Valori"),
             {QStringLiteral("E1"), InvoiceDate, QStringLiteral("1"), dec("19"), 0});
    }

    // Ties a package to one line of invoice E1 through the position. The label is what the tests
    // search for, printed with "Colet " before it, and the package weight is fixed at 2.
    void addPackage(int position, const char* kind, int main, const char* label, const char* count) {
        company.execute(
            QStringLiteral("INSERT INTO Factura_Export_Ambalare (Document_Numar, Document_Data, Pozitia, "
                           "Cod_Ambalaj, Pachet_Principal, Eticheta_Pachet, Nr_Pachete, Greutate_Ambalaj) "
                           "VALUES ('E1', ?, ?, ?, ?, ?, ?, 2)"),
            {InvoiceDate, position, QLatin1String(kind), main, QLatin1String(label), dec(count)});
    }

    // Number and date identify the invoice. The invoice and its packing list are opened with the
    // same request.
    const QVariantList request{QStringLiteral("E1"), InvoiceDate, QString()};
};

TEST_F(ShippedExportReports, InvoiceShowsPartiesLinesSumsTotalsAndTheMailFields) {
    Frm_Report* viewer = view(1, request);
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("Factura Export : E1 / 10.02.2024"));
    EXPECT_FALSE(landscape(viewer));
    const QStringList all = texts(viewer);
    // The sums follow from the set-up. Lines: 100.25 + 300 = 400.25; with 10 for transport and -5
    // discount, 405.25. VAT at 19% is 19.0475, shown as 19,05, plus 57.00, so 76.05, which leaves
    // transport and discount untaxed. To pay: 405.25 + 76.05 = 481.30.
    expectTexts(all, {"FACTURA / INVOICE",
                      "Rep ID: 1",
                      "ana / STATIE1",
                      "Firma Test SRL",
                      "Adresa: Str. Lunga 5",
                      "Kunde GmbH",
                      "DE111",
                      "Articol 1",
                      "Articol 2",
                      "A1",
                      "100,25",
                      "300,00",
                      "19,05",
                      "+ Transport",
                      "10,00",
                      "- Discount",
                      "-5,00",
                      "Total linii",
                      "400,25",
                      "Total valoare (EUR)",
                      "405,25",
                      "76,05",
                      "TOTAL DE PLATA (EUR)",
                      "481,30",
                      "Quorendo",
                      "Pagina 1 din 1"});
    // The lines in position order.
    EXPECT_LT(all.indexOf(QStringLiteral("Articol 1")), all.indexOf(QStringLiteral("Articol 2")));
    // What the e-mail command reads of the header.
    auto& engine = viewer->engine();
    // The fields are read by name with their own types, the date as a date and not as printed
    // text. The VAT number found here is the key to the buyer's address in the e-mail step below.
    EXPECT_EQ(engine.fieldValue(QStringLiteral("TXT_VAT_No_Cumparator")).toString(), QStringLiteral("DE111"));
    EXPECT_EQ(engine.fieldValue(QStringLiteral("TXT_FacturaNumar")).toString(), QStringLiteral("E1"));
    EXPECT_EQ(engine.fieldValue(QStringLiteral("TXT_FacturaData")).toDate(), InvoiceDate);
    expectPdf(viewer);

    // "email" sends that invoice to the buyer found by its VAT number.
    company.execute(QStringLiteral("INSERT INTO Furnizori (Cod_Partener, Nume_Partener, Vat_No, Email) "
                                   "VALUES ('K1', 'Kunde GmbH', 'DE111', 'einkauf@kunde.de')"));
    ASSERT_TRUE(QDir().mkpath(platform::paths::progPath(QStringLiteral("System/Rapoarte/PDF"))));
    // The partner row must be in place before this call, as the recipient comes from it. The
    // subject joins number and date with an underscore and turns the dots into underscores: E1 and
    // 10.02.2024 give E1_10_02_2024.
    viewer->email_Click();
    // The cast is unchecked and holds only while the test services install the recording composer,
    // which keeps the mails for inspection.
    const auto& mails =
        static_cast<platform::system::RecordingMailComposer&>(*platform::services().mail).mails;
    ASSERT_EQ(mails.size(), 1);
    EXPECT_EQ(mails.front().to, QStringLiteral("einkauf@kunde.de"));
    EXPECT_EQ(mails.front().subject, QStringLiteral("Factura: E1_10_02_2024"));
    EXPECT_TRUE(QFile::exists(mails.front().attachmentPath)) << mails.front().attachmentPath.toStdString();
}

TEST_F(ShippedExportReports, PackingListShowsEachLinesPackagesUnderThatLineOnly) {
    addPackage(1, "PAL", 1, "L1-A", "1");
    addPackage(2, "PAL", 1, "L2-A", "2");
    addPackage(2, "CUT", 0, "L2-B", "4");
    Frm_Report* viewer = view(2, request);
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->subReportEngine(0).reportName(), QStringLiteral("Packing_List_Ambalaje"));
    const QStringList all = texts(viewer);
    expectTexts(all, {"LISTA DE COLISAJ / PACKING LIST", "Kunde GmbH", "Ambalare / Packing: Paletizat",
                      "Articol 1", "Articol 2", "42,500", "PAL - Palet EUR", "CUT - Cutie carton", "ana"});
    const qsizetype line1 = all.indexOf(QStringLiteral("Articol 1"));
    const qsizetype line2 = all.indexOf(QStringLiteral("Articol 2"));
    ASSERT_LT(line1, line2);
    // A count of exactly one shows that no package is repeated under the other line.
    for (const char* label : {"Colet L1-A", "Colet L2-A", "Colet L2-B"})
        EXPECT_EQ(all.count(QLatin1String(label)), 1) << label;
    const qsizetype l1a = all.indexOf(QStringLiteral("Colet L1-A"));
    EXPECT_GT(l1a, line1);
    EXPECT_LT(l1a, line2);
    EXPECT_GT(all.indexOf(QStringLiteral("Colet L2-A")), line2);
    EXPECT_GT(all.indexOf(QStringLiteral("Colet L2-B")), all.indexOf(QStringLiteral("Colet L2-A")));
    expectPdf(viewer);
}

// ---------------------------------------------------------------------------------------------------
// The reception note and the taxation sheet of a purchase document.

class ShippedPurchaseReports : public ShippedReport<test::PurchaseFixture> {
protected:
    // The amounts are picked to be followed by hand: values 200 and 50.5 at a rate of 5 give 1000
    // and 252.50, in total 1252.50, and the weights 20 and 5 add up to 25.
    void SetUp() override {
        ShippedReport::SetUp();
        addDocument("5", "0");
        addLine(2, "2", "200", dec("9"), "20");
        addLine(1, "1", "50.5", QVariant(), "5");
        company.execute(QStringLiteral("UPDATE Intrari_Continut SET Denumire = 'Piesa ' || "
                                       "CAST(Document_Pozitia AS VARCHAR(5))"));
        call(QStringLiteral("Intrari_Calcul_Valori"), keyAnd({0}));
        company.execute(QStringLiteral("UPDATE Intrari_Continut SET Valoare_Taxe = 12, Valoare_Altele = 1, "
                                       "Valoare_TVA = 60 WHERE Document_Pozitia = 2"));
    }
};

TEST_F(ShippedPurchaseReports, ReceptionNoteShowsTheSupplierLinesAndTotals) {
    Frm_Report* viewer = view(101, keyAnd({}));
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->windowTitle(), QStringLiteral("Nota Receptie : F1 / 05.02.2024"));
    EXPECT_FALSE(landscape(viewer));
    const QStringList all = texts(viewer);
    expectTexts(all, {"NOTA DE RECEPTIE", "Rep ID: 101", "Firma Test SRL", "Furnizor Unu", "Piesa 1",
                      "Piesa 2", "50,50", "200,00", "252,50", "1.000,00", "TOTAL", "250,50", "1.252,50",
                      "25,000", "Comisia de receptie:"});
    EXPECT_LT(all.indexOf(QStringLiteral("Piesa 1")), all.indexOf(QStringLiteral("Piesa 2")));
    expectPdf(viewer);
}

TEST_F(ShippedPurchaseReports, TaxationSheetIsLandscapeWithTheTaxTotals) {
    Frm_Report* viewer = view(102, keyAnd({}));
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(landscape(viewer));
    expectTexts(texts(viewer), {"FISA DE TAXARE", "Furnizor Unu", "Piesa 1", "Piesa 2", "12,00", "60,00",
                                "TOTAL TAXE DE PLATA (lei)", "73,00", "1.252,50"});
    expectPdf(viewer);
}

// ---------------------------------------------------------------------------------------------------
// The printed declaration.

class ShippedDeclarationReport : public ShippedReport<test::ExportFixture> {
protected:
    // The company row must exist for the fiscal code of the items, because the declaration prints
    // the name found there. The items are added out of position order, and the one of month 4 must
    // not appear in the declaration for month 3.
    void SetUp() override {
        ShippedReport::SetUp();
        company.execute(QStringLiteral("INSERT INTO Rizor_Udirorore.Firme (Cod_Fiscal, Nume_Firma) "
                                       "VALUES ('RO123', 'Firma Test SRL')"));
        addItem("3", 2, "84713000", "1000.4", "0.3");
        addItem("3", 1, "85171300", "250.6", "12.5");
        addItem("4", 1, "22030001", "77", "5"); // the next month
    }

    // One amount fills both the fiscal and the statistical value. The flow, fiscal code and year
    // are fixed to those the test asks for, and the country is stored in lower case while the
    // report is expected to print "DE".
    void addItem(const char* month, int position, const char* code, const char* value, const char* net) {
        company.execute(
            QStringLiteral("INSERT INTO INTRASTAT (TIP, Cod_Fiscal, Anul, Luna, Pozitia, Cod_NC, "
                           "Descriere, Tara_Dest, Val_Fiscala, Val_Stat, Net, Nat_Tranz) "
                           "VALUES ('O', 'RO123', '2024', ?, ?, ?, 'Marfa', 'de', ?, ?, ?, '11')"),
            {QLatin1String(month), position, QLatin1String(code), dec(value), dec(value), dec(net)});
    }
};

TEST_F(ShippedDeclarationReport, DeclarationIsLandscapeOneRowPerItemWithTotals) {
    Frm_Report* viewer = view(10001, {QStringLiteral("O"), QStringLiteral("RO123"), QStringLiteral("2024"),
                                      QStringLiteral("3"), QStringLiteral("N")});
    ASSERT_NE(viewer, nullptr);
    EXPECT_TRUE(landscape(viewer));
    const QStringList all = texts(viewer);
    // Amounts are shown whole: 1000.4 as 1.000 and 250.6 as 251, together 1.251. The net weights
    // 0.3 and 12.5 add up to only 12.8, so the expected 14 comes from whole kilograms per item, 1
    // + 13.
    expectTexts(all, {"DECLARATIE INTRASTAT - Expedieri", "Luna 3 / 2024   -   Declaratie noua",
                      "Firma: Firma Test SRL   Cod fiscal: RO123", "85171300", "84713000", "DE", "1.000",
                      "251", "TOTAL DECLARATIE (2 pozitii)", "1.251", "14", "Pagina 1 din 1"});
    EXPECT_EQ(all.count(QStringLiteral("84713000")), 1);
    EXPECT_FALSE(all.contains(QStringLiteral("22030001")));
    EXPECT_LT(all.indexOf(QStringLiteral("85171300")), all.indexOf(QStringLiteral("84713000")));
    expectPdf(viewer);
}

// ---------------------------------------------------------------------------------------------------
// The demonstration company as it ships: its long partner texts and real amounts fit the layouts.

class DemoCompany : public test::DbFixture {
protected:
    // Attaches the shipped database images in place of creating test databases. The company is
    // attached under the same name that the derived fixture returns from companyDatabase(), and
    // the two must stay equal.
    void SetUp() override {
        DbFixture::SetUp();
        const QString images = QStringLiteral(QO_SHARE_PATH "/Database/");
        auto s = server();
        s.attach(QLatin1String(platform::db::CommonDatabase),
                 images + QStringLiteral("Rizor_Udirorore_Data.mdf"));
        s.attach(QStringLiteral("QO_Demo"), images + QStringLiteral("QO_Demo_Data.mdf"));
        // Here "server" is the namespace, although server() above is a method: a name before "::"
        // is looked up among namespaces and types only.
        server::registerReportProcedures(*registry);
        server::registerIntrastatProcedures(*registry);
    }

    // The template fixture reaches this member by name as this->registry, so the name is part of
    // what it requires. It is created with the fixture, before SetUp registers procedures in it.
    std::shared_ptr<platform::db::ProcedureRegistry> registry =
        std::make_shared<platform::db::ProcedureRegistry>();
};

class ShippedReportsOnTheDemo : public ShippedReport<DemoCompany> {
protected:
    QString companyDatabase() const override { return QStringLiteral("QO_Demo"); }
};

TEST_F(ShippedReportsOnTheDemo, InvoicesAndPurchaseReportsFitTheirBoxes) {
    const QVariantList invoice{QStringLiteral("DEMO00003"), QDate(2024, 2, 22), QString()};
    const QVariantList purchase{QStringLiteral("FR-88213"), QDate(2024, 2, 12), QDate(2024, 2, 14),
                                QStringLiteral("FR001")};
    // Reports 1 and 2 share the invoice key, 101 and 102 the purchase key. The invoice row also
    // checks a sum: 27.750,00 and 450,00 for transport make 28.200,00.
    const struct {
        qint32 id;
        QVariantList request;
        QStringList texts;
    } cases[] = {
        {1,
         invoice,
         {"Esempio Forniture SRL, Via Roma 5, 20121 Milano, Italia", "IT00000000002", "Scaun din lemn",
          "27.750,00", "+ Transport", "450,00", "28.200,00"}},
        {2, invoice, {"LISTA DE COLISAJ / PACKING LIST", "Scaun din lemn", "900,000"}},
        {101, purchase, {"NOTA DE RECEPTIE", "NR-003"}},
        {102, purchase, {"FISA DE TAXARE", "FR-88213"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        Frm_Report* viewer = view(c.id, c.request);
        ASSERT_NE(viewer, nullptr);
        expectTexts(texts(viewer), c.texts);
        expectPdf(viewer);
        // Unloads the form so that the next case loads a new viewer with its own request. The full
        // name is needed because plain registry would find the fixture's procedure registry in
        // this class.
        platform::forms::registry().unload(viewer);
    }
}

TEST_F(ShippedReportsOnTheDemo, FebruarysDeclarationsOnceTakenOverFitTheirBoxes) {
    for (const char* flow : {"I", "O"}) {
        SCOPED_TRACE(flow);
        const intrastat::DeclarationMonth month{QLatin1String(flow), QStringLiteral("RO99999999"),
                                                QStringLiteral("2024"), QStringLiteral("2")};
        // The month has to be taken over before the viewer opens, as the declaration prints what
        // this step stores. It is done per flow, so each pass prepares only its own declaration.
        intrastat::Take_Over_Month(*core::shared().Company_Connection, month);
        Frm_Report* viewer =
            view(10001, {month.tip, month.codFiscal, month.anul, month.luna, QStringLiteral("N")});
        ASSERT_NE(viewer, nullptr);
        EXPECT_TRUE(landscape(viewer));
        // The flow picks the title: "I" expects Introduceri and "O" Expedieri, while the company
        // line is the same for both.
        expectTexts(texts(viewer),
                    {QLatin1String(flow) == QLatin1String("I") ? "DECLARATIE INTRASTAT - Introduceri"
                                                               : "DECLARATIE INTRASTAT - Expedieri",
                     "Firma: FIRMA DEMONSTRATIE SRL   Cod fiscal: RO99999999"});
        expectPdf(viewer);
        platform::forms::registry().unload(viewer);
    }
}

} // namespace

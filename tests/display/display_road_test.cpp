// The program's windows on a real X display, with or without a window manager: the road of a first start
// from the server configuration through the installation and the login to the main window, every window
// on it audited as the user sees it.
#include "core/document_filters.h"
#include "core/shared_state.h"
#include "core/startup.h"
#include "display/display_support.h"
#include "exports/export_forms.h"
#include "exports/frm_txt_multiline.h"
#include "exports/invoice_models.h"
#include "import/import_forms.h"
#include "import/packages/frm_preluare_tampon_tot.h"
#include "intrastat/intrastat_forms.h"
#include "line_views/line_view_forms.h"
#include "login/administration_forms.h"
#include "login/login_logic.h"
#include "login/menu_dispatch.h"
#include "login/menu_targets.h"
#include "platform/core/paths.h"
#include "platform/db/header_lines.h"
#include "platform/forms/run_guard.h"
#include "platform/forms/tab_pages.h"
#include "platform/grid/grid.h"
#include "platform/grid/multi_column_combo.h"
#include "platform/system/fakes.h"
#include "platform/system/instance_lock.h"
#include "purchases/purchase_forms.h"
#include "reference/frm_fel_op_conta.h"
#include "reference/reference_forms.h"
#include "reports/report_chooser.h"
#include "reports/report_forms.h"
#include "server/export_procedures.h"
#include "server/intrastat_adjust_procedures.h"
#include "server/purchase_procedures.h"
#include "server/report_procedures.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using namespace qo;

namespace {

using platform::forms::registry;

class DisplayRoad : public test::DisplayTest {
protected:
    void setUpWindows() override {
        // The real windows, as the program registers them.
        login::registerMainWindowForms();
        login::registerAdministrationForms();
        reference::registerReferenceForms();
        purchases::registerPurchaseForms();
        exports::registerExportForms();
        intrastat::registerIntrastatForms();
        reports::registerReportForms();
        line_views::registerLineViewForms();
        import::registerImportForms();
        import::packages::registerPackageForms();
        useScreenWorkArea();
    }

    // The register's "Rapoarte" shows its report chooser beside it, audited with `report` chosen.
    void expectChooser(platform::forms::Form* register_, const char* name, const char* report) const {
        click(register_, "CmdRapoarte");
        auto* chooser = registry().find<reports::ReportChooser>(QLatin1String(name));
        ASSERT_NE(chooser, nullptr) << dialogs().lines().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(chooser->isVisible());
        chooser->reportCombo()->setText(QLatin1String(report));
        EXPECT_NE(chooser->reportCombo()->currentRow(), -1);
        expectClean(chooser, {QSize(4680, 3675), false, false});
        registry().unload(chooser);
    }
};

TEST_F(DisplayRoad, FirstStartInstallationLoginAndMainWindow) {
    shipImages(
        {{QStringLiteral("RO123"), QStringLiteral("Firma Afisaj SRL"), QStringLiteral("Firma_Afisaj")}});

    platform::system::InstanceLock lock;
    ASSERT_EQ(core::Main(lock), core::StartupResult::Started);
    auto* configuration = shown("Frm_Configurare");
    ASSERT_NE(configuration, nullptr);
    expectClean(configuration, {QSize(5400, 3000), false, false});

    click(configuration, "CmdInstallData");
    EXPECT_EQ(dialogs().texts().value(dialogs().texts().size() - 1), QStringLiteral("Copiere Terminata"))
        << dialogs().lines().join(QLatin1Char('\n')).toStdString();
    auto* login = shown("Frm_Selectie_Firma");
    ASSERT_NE(login, nullptr);
    expectClean(login, {QSize(5895, 3960), false, false});

    // The test's input carries made-up time stamps that the installation's run guard would take for input
    // given while it ran: start the clock afresh.
    platform::forms::RunGuard::forgetInput();

    // The installation leaves the operating-system account ticked: the list fills when it takes the focus.
    dialogs().clear();
    auto* list = login->findControl(QStringLiteral("Cmb_Firma"));
    list->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    click(login, "CmdOK");
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(QLatin1Char('\n')).toStdString();

    auto* main = shown("Frm_Meniu_Principal");
    ASSERT_NE(main, nullptr);
    expectClean(main, {QSize(), true});
    auto* bar = main->findChild<QMenuBar*>();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_GE(bar->actions().size(), 5);
    const QRect client(QPoint(0, 0), main->size());
    for (const char* name : {"Label1", "Label2", "Label3"}) {
        auto* label = main->control<QLabel>(QLatin1String(name));
        ASSERT_NE(label, nullptr);
        EXPECT_TRUE(label->isVisible()) << name;
        EXPECT_TRUE(client.contains(QRect(label->mapTo(main, QPoint(0, 0)), label->size()))) << name;
        EXPECT_FALSE(label->text().isEmpty()) << name;
    }

    // The nomenclature editor, on the articles as the menu opens it, covers the work area; an article's
    // weight and prices show whole under their two-line headings.
    core::shared().Company_Connection->execute(
        QStringLiteral("INSERT INTO MA (Cod_MA_PF, Denumire_RO, Greutate_Neta, Pret_Unitar, PU_Materiale) "
                       "VALUES ('ART-001', 'Surub M8', 12345.6789, 51884.5, 1234.5678)"));
    core::shared().Nomenclature_Kind = 3;
    auto* editor = registry().load(QStringLiteral("Frm_Actualizari_Generale"));
    ASSERT_NE(editor, nullptr);
    registry().show(editor);
    expectClean(editor, {QSize(), true});
    registry().unload(editor);

    // The accounting operation kinds, from the menu: on a connection of their own to the login's common
    // database, the table empty, so one new kind waits in the kinds grid.
    dialogs().clear();
    login::MenuDispatcher::execute(QStringLiteral("Op_Conta"));
    auto* operations = qobject_cast<reference::Frm_Fel_Op_Conta*>(shown("Frm_Fel_Op_Conta"));
    ASSERT_NE(operations, nullptr);
    ASSERT_NE(operations->operations(), nullptr);
    EXPECT_EQ(operations->operations()->parent()->recordCount(), 1);
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(QLatin1Char('\n')).toStdString();
    expectClean(operations, {QSize(), true});
    registry().unload(operations);
    // The company window covers the work area in both modes: on the current company as "Date Firma"
    // opens it, and empty with the database and login boxes as "Creare Firma Noua" opens it.
    for (const bool create : {false, true}) {
        SCOPED_TRACE(create ? "create" : "edit");
        core::shared().Company_Create_Mode = create;
        auto* company = registry().load(QStringLiteral("Frm_Creare_Firma"));
        ASSERT_NE(company, nullptr);
        registry().show(company);
        expectClean(company, {QSize(), true});
        registry().unload(company);
    }
}

// The installation guide is centred at its size.
TEST_F(DisplayRoad, GuideAndAboutWindows) {
    auto* guide = showForm("Frm_Instructiuni_MSSQL");
    ASSERT_NE(guide, nullptr);
    expectClean(guide, {QSize(7200, 6600)});
    registry().unload(guide);

    // The About box is modal: it is audited from inside its own loop, then closed.
    auto* about = registry().load(QStringLiteral("FRM_About"));
    ASSERT_NE(about, nullptr);
    bool audited = false;
    QTimer::singleShot(0, about, [&] {
        expectClean(about, {QSize(5925, 4110), false, false});
        audited = true;
        registry().unload(about);
    });
    registry().showModal(about);
    EXPECT_TRUE(audited);
}

// The purchase register from the menu, maximised, over a company with a few documents: a filter's count
// and then the current row's line in the status label.
TEST_F(DisplayRoad, PurchaseRegister) {
    logIn();
    auto& s = core::shared();
    s.Company_Connection->executeScript(QStringLiteral(
        "INSERT INTO Furnizori (Cod_Partener, Nume_Partener) VALUES ('S1', 'Furnizor Afisaj GmbH');"
        "INSERT INTO Intrari_Antet (Document_Numar, Document_Data, Document_Intern_Numar, "
        "Document_Intern_Data, Cod_Furnizor, Doc_Transport, Tara_Expeditie, Incoterms_COD, Moneda, "
        "Curs_Schimb, Validat) VALUES ('F-2024-001', '2024-02-05', 'R1', '2024-02-07', 'S1', 'CMR 100', "
        "'DE', "
        "'CIF', 'EUR', 4.9751, 1);"
        "INSERT INTO Intrari_Antet (Document_Numar, Document_Data, Document_Intern_Numar, "
        "Document_Intern_Data, Cod_Furnizor, Doc_Transport, Tara_Expeditie, Incoterms_COD, Moneda, "
        "Curs_Schimb, Validat) VALUES ('F-2024-002', '2024-02-12', 'R2', '2024-02-14', 'S1', 'AWB 7100', "
        "'AT', 'FOB', 'EUR', 4.9773, 0);"));

    login::MenuDispatcher::run(QStringLiteral("Facturi_Import"));
    auto* register_ = shown("Frm_Lista_Intrari");
    ASSERT_NE(register_, nullptr) << dialogs().lines().join(QLatin1Char('\n')).toStdString();
    auto* combo = register_->control<QComboBox>(QStringLiteral("Combo_Field"));
    ASSERT_NE(combo, nullptr);
    combo->setCurrentIndex(combo->findText(QStringLiteral("Doc Transport")));
    register_->control<QLineEdit>(QStringLiteral("Txt_SearchValue"))->setText(QStringLiteral("100"));
    click(register_, "CmdFilter");
    expectClean(register_, {QSize(), true});
    click(register_, "CmdCautare");
    expectClean(register_, {QSize(), true});
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(QLatin1Char('\n')).toStdString();
    expectChooser(register_, "Frm_Intrari_Report", "Taxare");
    registry().unload(register_);
}

// The export invoice register from the menu, maximised, over a company with two invoices: a filter's
// count, then the current row's line in the status label.
TEST_F(DisplayRoad, ExportRegister) {
    logIn();
    auto& s = core::shared();
    for (const char* number : {"EXP-2024-001", "EXP-2024-002"})
        s.Company_Connection->execute(
            QStringLiteral("INSERT INTO Factura_Export_Antet (Document_Numar, Document_Data, Data_Livrarii, "
                           "Tip_Operatiune, Moneda, Curs_Schimb, Cond_Livrare, Cumparator) VALUES (?, ?, ?, "
                           "'UE', 'EUR', 4.9771, 'DAP', 'Kunde GmbH')"),
            {QLatin1String(number), QDate(2024, 2, 12), QDate(2024, 2, 13)});

    login::MenuDispatcher::run(QStringLiteral("FacturiExport"));
    auto* register_ = shown("Frm_Lista_Fact_EXP");
    ASSERT_NE(register_, nullptr) << dialogs().lines().join(QLatin1Char('\n')).toStdString();
    auto* combo = register_->control<QComboBox>(QStringLiteral("Combo_Field"));
    ASSERT_NE(combo, nullptr);
    combo->setCurrentIndex(0);
    register_->control<QLineEdit>(QStringLiteral("Txt_SearchValue"))->setText(QStringLiteral("002"));
    click(register_, "CmdFilter");
    expectClean(register_, {QSize(), true});
    click(register_, "CmdCautare");
    expectClean(register_, {QSize(), true});
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(QLatin1Char('\n')).toStdString();
    expectChooser(register_, "Frm_Export_Report", "Factura_Export");
    registry().unload(register_);
}

// The pick list and the search dialog it opens, each audited from inside its modal display.
TEST_F(DisplayRoad, PickListAndSearchDialog) {
    reference::registerReferenceForms();
    createDatabases();
    useDefaultSettings();
    openCommonDatabase();
    auto& s = core::shared();
    s.Common_Connection->executeScript(
        QStringLiteral("CREATE TABLE Coduri_Afisaj (Cod VARCHAR(8) PRIMARY KEY, Denumire VARCHAR(100));"
                       "INSERT INTO Coduri_Afisaj VALUES ('01012100', 'Cai de rasa pura');"
                       "INSERT INTO Coduri_Afisaj VALUES ('02011000', 'Carcase si semicarcase de bovine');"));
    s.Lookup_Sql = QStringLiteral("SELECT Cod, Denumire FROM Coduri_Afisaj ORDER BY Cod");
    s.Lookup_Start_Text = QStringLiteral("02");

    bool auditedList = false;
    bool auditedSearch = false;
    QTimer::singleShot(0, [&] {
        auto* list = registry().find(QStringLiteral("Frm_CautareTabele"));
        ASSERT_NE(list, nullptr);
        expectClean(list, {QSize(9915, 7215), false, false});
        auditedList = true;
        QTimer::singleShot(0, [&] {
            auto* search = registry().find(QStringLiteral("FRM_cautare"));
            ASSERT_NE(search, nullptr);
            // The longest explanation: the advanced search's two lines.
            search->control<QRadioButton>(QStringLiteral("Option4"))->click();
            expectClean(search, {QSize(6885, 4065), false, false});
            auditedSearch = true;
            registry().unload(search);
        });
        click(list, "CmdCautare");
        registry().unload(list);
    });
    reference::Open_Pick_List();
    EXPECT_TRUE(auditedList);
    EXPECT_TRUE(auditedSearch);
}

// The settings dialog, modal as the menu opens it, audited on each of its four pages.
TEST_F(DisplayRoad, SettingsDialogPages) {
    login::registerAdministrationForms();
    useDefaultSettings();
    auto* settings = registry().load(QStringLiteral("Frm_Setari"));
    ASSERT_NE(settings, nullptr);
    int audited = 0;
    QTimer::singleShot(0, settings, [&] {
        auto* tabs = settings->findChild<platform::forms::TabPages*>(QStringLiteral("TabSetari"));
        ASSERT_NE(tabs, nullptr);
        for (int page = 0; page < tabs->count(); ++page) {
            SCOPED_TRACE(page);
            tabs->setCurrentIndex(page);
            QApplication::processEvents();
            expectClean(settings, {QSize(5820, 6000), false, false});
            ++audited;
        }
        registry().unload(settings);
    });
    registry().showModal(settings);
    EXPECT_EQ(audited, 4);
}

// The tariff browser with its notes pane and the reference-table list, opened from the menu over the
// common database, cover the work area.
TEST_F(DisplayRoad, TariffBrowserAndReferenceList) {
    createDatabases();
    useDefaultSettings();
    openCommonDatabase();
    core::shared().Common_Connection->executeScript(
        QStringLiteral("DELETE FROM HS_2; DELETE FROM HS_1;"
                       "INSERT INTO HS_1 VALUES ('I', 'Animale vii; produse animale', 'Nota 1. Orice "
                       "referire la un gen');"
                       "INSERT INTO HS_1 VALUES ('II', 'Produse vegetale', NULL);"));

    login::MenuDispatcher::run(QStringLiteral("HS_1"));
    auto* browser = shown("Frm_HS");
    ASSERT_NE(browser, nullptr) << dialogs().lines().join(QLatin1Char('\n')).toStdString();
    expectClean(browser, {QSize(), true});

    login::MenuDispatcher::run(QStringLiteral("Tari"));
    auto* list = shown("Frm_Lista_tabele");
    ASSERT_NE(list, nullptr) << dialogs().lines().join(QLatin1Char('\n')).toStdString();
    expectClean(list, {QSize(), true});
    registry().unload(list);
    registry().unload(browser);
}

// The purchase document editor, maximised, on a document of the demonstration company being changed and
// on a new document.
TEST_F(DisplayRoad, PurchaseEditor) {
    server::registerPurchaseProcedures();
    logIn();
    loadDemoCompany();
    auto& s = core::shared();
    for (const int mode : {1, 2}) {
        SCOPED_TRACE(mode);
        s.Document_Mode = mode;
        s.Purchase_Document_Filter =
            mode == 1 ? core::purchaseDocumentFilter(QStringLiteral("IT/0452"), QDate(2024, 2, 6),
                                                     QDate(2024, 2, 8), QStringLiteral("IT001"))
                      : core::purchaseDocumentFilter(QString(), QDate(), QDate(), QString());
        dialogs().clear();
        auto* editor = registry().load(QStringLiteral("Frm_INTRARI"));
        ASSERT_NE(editor, nullptr);
        registry().show(editor);
        expectClean(editor, {QSize(), true});
        EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(QLatin1Char('\n')).toStdString();
        registry().unload(editor);
    }
}

// The export invoice editor, maximised, on an invoice being viewed and being changed, each of its five
// pages shown in turn.
TEST_F(DisplayRoad, ExportInvoiceEditor) {
    server::registerExportProcedures();
    logIn();
    auto& s = core::shared();
    const QDate date(2024, 2, 12);
    s.Company_Connection->execute(
        QStringLiteral(
            "INSERT INTO Factura_Export_Antet (Document_Numar, Document_Data, Data_Livrarii, "
            "Tip_Operatiune, Tip_Tranzactie, Moneda, Curs_Schimb, Mod_Calcul, Vanzator, Cumparator, "
            "VAT_No_Destinatar, Cod_Tara_Destinatar, Proc_TVA) VALUES ('EXP0001', ?, ?, 'UE', "
            "'1.1', 'EUR', 4.9771, '12', 'FIRMA DEMONSTRATIE SRL\r\nBucuresti', 'Kunde GmbH', "
            "'DE123456789', 'DE', 19)"),
        {date, date});
    s.Company_Connection->execute(
        QStringLiteral(
            "INSERT INTO Factura_Export_Continut (Document_Numar, Document_Data, Pozitia, Cod_MA_PF, "
            "Denumire, UM, Cantitate, Valoare, Net, Valoare_2) VALUES ('EXP0001', ?, 1, 'A1', "
            "'Articol', 'BUC', 10, 1250.5, 12.5, 300)"),
        {date});
    for (const int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        s.Document_Mode = mode;
        s.Export_Document_Filter.textEquals(QStringLiteral("Document_Numar"), QStringLiteral("EXP0001"))
            .dateEquals(QStringLiteral("Document_Data"), date);
        dialogs().clear();
        auto* editor = registry().load(QStringLiteral("Frm_Factura_Export"));
        ASSERT_NE(editor, nullptr);
        registry().show(editor);
        auto* tabs = editor->findChild<platform::forms::TabPages*>(QStringLiteral("TabStrip1"));
        ASSERT_NE(tabs, nullptr);
        for (int page = 0; page < tabs->count(); ++page) {
            tabs->setCurrentIndex(page);
            QApplication::processEvents();
            expectClean(editor, {QSize(), true});
        }
        EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(QLatin1Char('\n')).toStdString();
        registry().unload(editor);
        s.Export_Document_Filter = {};
    }
}

// The explanatory notes window, maximised, with a chapter's note shown and a word marked in it.
TEST_F(DisplayRoad, ExplanatoryNotes) {
    createDatabases();
    openCommonDatabase();
    core::shared().Common_Connection->execute(
        QStringLiteral("INSERT INTO HS_Note_2 (HS_Code, Note_Description) VALUES (?, ?)"),
        {QStringLiteral("84"), QStringLiteral("{\\rtf1 {\\b\\fs28 Capitolul 84}\\par Reactoare nucleare, "
                                              "cazane, masini si aparate mecanice.}")});
    auto* notes = registry().load(QStringLiteral("Frm_Explicativ"));
    ASSERT_NE(notes, nullptr);
    registry().show(notes);
    notes->control<QLineEdit>(QStringLiteral("Txt_CodVamal"))->setText(QStringLiteral("8471"));
    click(notes, "CmdOk_2");
    notes->control<QLineEdit>(QStringLiteral("Txt_Cautat"))->setText(QStringLiteral("cazane"));
    click(notes, "CmdCautare");
    auto* text = notes->findControl(QStringLiteral("Explicativ_Text"));
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->isVisible());
    EXPECT_TRUE(
        QRect(QPoint(0, 0), notes->size()).contains(QRect(text->mapTo(notes, QPoint(0, 0)), text->size())));
    expectClean(notes, {QSize(), true});
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(QLatin1Char('\n')).toStdString();
    registry().unload(notes);
}

// The query builder as "Rapoarte Dinamice" opens it, maximised, with a table's columns and, on SQLite
// (user queries refuse the PostgreSQL test server's own account), the rows of a run.
TEST_F(DisplayRoad, QueryBuilder) {
    createDatabases();
    core::Write_Default_Settings();
    core::Read_Color_Settings();
    server::registerReportProcedures();
    auto& s = core::shared();
    s.Common_Connection =
        std::make_shared<platform::db::Connection>(open(QLatin1String(platform::db::CommonDatabase)));
    s.Company_Connection = std::make_shared<platform::db::Connection>(open(QLatin1String(Company)));
    s.Company_Connection->execute(
        QStringLiteral("INSERT INTO MA (Cod_MA_PF, Denumire_RO, UM, Greutate_Neta) VALUES "
                       "('A1', 'Surub M8', 'buc', 0.25), ('A2', 'Piulita M8', 'buc', 0.1)"));

    login::MenuDispatcher::run(QStringLiteral("CautareAltele"));
    auto* builder = shown("Frm_Cautare_Selectie");
    ASSERT_NE(builder, nullptr) << dialogs().lines().join(QLatin1Char('\n')).toStdString();
    builder->control<QComboBox>(QStringLiteral("Cmb_Tabele"))->setEditText(QStringLiteral("MA"));
    QApplication::processEvents();
    click(builder, "CmdAfiseaza");
    if (!onPostgres())
        click(builder, "CmdRunSQL");
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(QLatin1Char('\n')).toStdString();
    expectClean(builder, {QSize(), true});
    registry().unload(builder);
}

// The export editor's two small dialogs at their designed sizes: the long text of a line's description
// and the materials value.
TEST_F(DisplayRoad, ExportLongTextAndMaterialsDialogs) {
    auto* text = registry().load<exports::Frm_Txt_Multiline>(QLatin1String(exports::Frm_Txt_Multiline::Name));
    ASSERT_NE(text, nullptr);
    text->setText(QStringLiteral("Surub M8 x 40, zincat\r\nDIN 933\r\nClasa 8.8"), 250);
    registry().show(text);
    expectClean(text, {QSize(4680, 3315), false, false});
    registry().unload(text);

    auto* materials = registry().load(QStringLiteral("Frm_Redistribuire_Materiale"));
    ASSERT_NE(materials, nullptr);
    registry().show(materials);
    expectClean(materials, {QSize(4680, 1965)});
    registry().unload(materials);
}

// The choice of model and series for a new export invoice, at its designed size, with two saved models
// and the default series current.
TEST_F(DisplayRoad, ExportInvoiceModels) {
    createDatabases();
    openCompanyDatabase();
    auto& s = core::shared();
    s.Company_Connection->execute(
        QStringLiteral("INSERT INTO SeriiFacturi (Seria, Numar_Inceput, Numar_Sfarsit, Lungime, SerieValida, "
                       "Exemplu) VALUES "
                       "('EX', 1, 9999, 4, 1, 'EX0001'), ('PRF', 1, 999, 3, 1, 'PRF001')"));
    s.Default_Invoice_Series = QStringLiteral("EX-Facturi export");
    const QString folder = exports::Invoice_Models_Folder();
    ASSERT_TRUE(QDir().mkpath(folder));
    for (const char* name : {"Client Germania.txt", "_UltimaFactura.txt"}) {
        QFile file(folder + QLatin1Char('/') + QLatin1String(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    auto* models = registry().load(QStringLiteral("Frm_Modele"));
    ASSERT_NE(models, nullptr);
    registry().show(models);
    expectClean(models, {QSize(6780, 4050)});
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(QLatin1Char('\n')).toStdString();
    registry().unload(models);
}

// The packages of one export line at its designed size, and the invoice's packing list maximised, in
// its normal and its per-package view, over a main package and two packages under its label.
TEST_F(DisplayRoad, ExportPackagesAndPackingList) {
    logIn();
    auto& s = core::shared();
    const QDate date(2024, 2, 12);
    auto& company = *s.Company_Connection;
    company.execute(QStringLiteral("INSERT INTO Factura_Export_Antet (Document_Numar, Document_Data, "
                                   "Data_Livrarii, Moneda, Curs_Schimb, Mod_Calcul, Proc_TVA) VALUES "
                                   "('EXP0001', ?, ?, 'EUR', 4.9771, '12', 19)"),
                    {date, date});
    company.execute(QStringLiteral("INSERT INTO Factura_Export_Continut (Document_Numar, Document_Data, "
                                   "Pozitia, Cod_MA_PF, Denumire, Cantitate, Valoare, Net) VALUES "
                                   "('EXP0001', ?, 1, 'A1', 'Articol', 10, 1250.5, 12.5)"),
                    {date});
    for (const auto& [code, main, count] :
         {std::tuple{"PAL", 1, 1}, std::tuple{"CUT", 0, 4}, std::tuple{"SAC", 0, 2}})
        company.execute(QStringLiteral("INSERT INTO Factura_Export_Ambalare (Document_Numar, Document_Data, "
                                       "Pozitia, Cod_MA_PF, Cod_Ambalaj, Pachet_Principal, Eticheta_Pachet, "
                                       "Nr_Pachete, Lungime, Latime, Inaltime, Greutate_Ambalaj) VALUES "
                                       "('EXP0001', ?, 1, 'A1', ?, ?, 'P1', ?, 120, 80, 15, 25)"),
                        {date, QLatin1String(code), main, count});

    s.Export_Line_Filter.textEquals(QStringLiteral("Document_Numar"), QStringLiteral("EXP0001"))
        .dateEquals(QStringLiteral("Document_Data"), date)
        .numberEquals(QStringLiteral("Pozitia"), 1);
    auto* packages = registry().load(QStringLiteral("Frm_Ambalare_Export"));
    ASSERT_NE(packages, nullptr);
    const QList<std::pair<const char*, const char*>> boxes = {{"TXT_DocumentNumar", "EXP0001"},
                                                              {"TXT_DocumentData", "12.02.2024"},
                                                              {"TXT_DocumentPozitia", "1"},
                                                              {"TXT_Cod_MAPF", "A1"},
                                                              {"TXT_Denumire", "Articol"}};
    for (const auto& [name, value] : boxes)
        packages->setControlValue(QLatin1String(name), QLatin1String(value));
    packages->setWindowTitle(QStringLiteral("Ambalare : EXP0001 / 12.02.2024 - 1 - A1"));
    registry().show(packages);
    expectClean(packages, {QSize(11745, 7860)});
    registry().unload(packages);

    s.Export_Document_Filter.textEquals(QStringLiteral("Document_Numar"), QStringLiteral("EXP0001"))
        .dateEquals(QStringLiteral("Document_Data"), date);
    auto* list = registry().load(QStringLiteral("Frm_PackingList"));
    ASSERT_NE(list, nullptr);
    list->setControlValue(QStringLiteral("TXT_DocumentNumar"), QStringLiteral("EXP0001"));
    list->setControlValue(QStringLiteral("TXT_DocumentData"), QStringLiteral("12.02.2024"));
    list->setWindowTitle(QStringLiteral("PackingList : EXP0001 / 12.02.2024"));
    registry().show(list);
    expectClean(list, {QSize(), true});
    click(list, "CmdPachet");
    expectClean(list, {QSize(), true});
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(QLatin1Char('\n')).toStdString();
    registry().unload(list);
}

// The take-over of a month at its designed size, with the mark of a month taken over shown, and the
// choice of a month taken over as the menu opens it, over two months of declaration lines.
TEST_F(DisplayRoad, DeclarationMonthWindows) {
    createDatabases();
    openCompanyDatabase();
    auto& s = core::shared();
    s.Company_Fiscal_Code = QStringLiteral("RO123");
    for (const char* tip : {"I", "O"})
        s.Company_Connection->execute(
            QStringLiteral("INSERT INTO INTRASTAT (TIP, Cod_Fiscal, Anul, Luna, Pozitia) "
                           "VALUES (?, 'RO123', '2024', '2', 1)"),
            {QLatin1String(tip)});

    auto* takeOver = registry().load(QStringLiteral("Frm_Intrastat_Preluare"));
    ASSERT_NE(takeOver, nullptr);
    takeOver->control<QComboBox>(QStringLiteral("Combo_Tip"))->setCurrentIndex(0);
    takeOver->findControl(QStringLiteral("Exista_Intrastat"))->show();
    registry().show(takeOver);
    expectClean(takeOver, {QSize(4680, 3060)});
    registry().unload(takeOver);

    login::MenuDispatcher::run(QStringLiteral("Intrastat_Vizualizare"));
    auto* choice = shown("Frm_Intrastat_Selectie");
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->control<QComboBox>(QStringLiteral("Combo_Anul"))->count(), 2);
    expectClean(choice, {QSize(4680, 2595)});
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(QLatin1Char('\n')).toStdString();
    registry().unload(choice);
}

// The two month pickers of the period line views as the menu opens them, at their designed size, over a
// month of purchases; the chosen month opens its view and closes the picker.
TEST_F(DisplayRoad, PeriodPickers) {
    createDatabases();
    openCompanyDatabase();
    core::shared().Company_Connection->execute(
        QStringLiteral("INSERT INTO Intrari_Antet (Document_Numar, Document_Data, Document_Intern_Data, "
                       "Cod_Furnizor) VALUES ('P1', ?, ?, 'F1')"),
        {QDate(2024, 6, 30), QDate(2024, 7, 2)});
    for (const char* command : {"IN_TOATE", "OUT_TOATE"}) {
        SCOPED_TRACE(command);
        login::MenuDispatcher::run(QLatin1String(command));
        const char* name = QLatin1String(command) == QLatin1String("IN_TOATE") ? "Frm_Selectie_Intrari"
                                                                               : "Frm_Selectie_FactExp";
        auto* picker = shown(name);
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->control<QComboBox>(QStringLiteral("Combo_Anul"))->count(), 1);
        expectClean(picker, {QSize(4680, 2760)});
        EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(QLatin1Char('\n')).toStdString();
        picker->control<QComboBox>(QStringLiteral("Combo_Anul"))->setCurrentIndex(0);
        picker->control<QPushButton>(QStringLiteral("CmdOK"))->click();
        QApplication::processEvents();
        EXPECT_EQ(registry().find(QLatin1String(name)), nullptr);

        // The month's view, maximised, its warning under the grid.
        const bool purchases = QLatin1String(command) == QLatin1String("IN_TOATE");
        auto* view = shown(purchases ? "Frm_Intrari_Toate" : "Frm_Fact_Exp_Toate");
        ASSERT_NE(view, nullptr);
        expectClean(view, {QSize(), true});
        EXPECT_EQ(view->control<platform::grid::Grid>(QStringLiteral("GridContinut"))->gridColumnCount(),
                  purchases ? 25 : 28);
        auto* warning = view->control<QLabel>(QStringLiteral("Lbl_Atentionare"));
        ASSERT_NE(warning, nullptr);
        EXPECT_TRUE(warning->isVisible());
        EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(QLatin1Char('\n')).toStdString();
    }
    auto* view = registry().find(QStringLiteral("Frm_Fact_Exp_Toate"));
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->windowTitle().startsWith(QStringLiteral("Facturi export din perioada: ")));
}

// The statistical-value adjustment at its designed size over a month of two groups, opened from a
// declaration editor's month, its headings in their own colour.
TEST_F(DisplayRoad, StatisticalValueAdjustment) {
    createDatabases();
    server::registerIntrastatAdjustProcedures();
    openCompanyDatabase();
    auto& s = core::shared();
    s.Company_Fiscal_Code = QStringLiteral("RO123");
    for (const auto& [position, country, fiscal] :
         {std::tuple{1, "DE", 100}, std::tuple{2, "DE", 250}, std::tuple{3, "AT", 80}})
        s.Company_Connection->execute(
            QStringLiteral(
                "INSERT INTO INTRASTAT (TIP, Cod_Fiscal, Anul, Luna, Pozitia, Tara_Exp, Tara_Dest, "
                "Incoterms, Mod_Transp, Val_Fiscala, Val_Stat) VALUES "
                "('I', 'RO123', '2016', '3', ?, ?, 'RO', 'EXW', '3', ?, ?)"),
            {position, QLatin1String(country), fiscal, fiscal});
    auto* adjustment = registry().load(QStringLiteral("Frm_Recalculare_ValStat"));
    ASSERT_NE(adjustment, nullptr);
    for (const auto& [name, value] :
         {std::pair{"TXT_Tip", "I"}, std::pair{"TXT_Anul", "2016"}, std::pair{"TXT_Luna", "3"}})
        adjustment->setControlValue(QLatin1String(name), QLatin1String(value));
    registry().show(adjustment);
    expectClean(adjustment, {QSize(8610, 7470)});
    auto* grid = adjustment->control<platform::grid::Grid>(QStringLiteral("GridAjustare"));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->recordset()->recordCount(), 2);
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(QLatin1Char('\n')).toStdString();
    registry().unload(adjustment);
}

// The declaration editor, maximised, on a month of dispatches with two lines and a representative block.
TEST_F(DisplayRoad, DeclarationEditor) {
    logIn();
    auto& s = core::shared();
    s.Company_Fiscal_Code = QStringLiteral("RO123");
    s.Company_Name = QStringLiteral("FIRMA DEMONSTRATIE SRL");
    s.Company_Intrastat_Person = QStringLiteral("Ana Maria Pop");
    s.Company_Declares_Statistical_Value = 1;
    for (const int position : {1, 2})
        s.Company_Connection->execute(
            QStringLiteral(
                "INSERT INTO INTRASTAT (TIP, Cod_Fiscal, Anul, Luna, Pozitia, Cod_NC, Descriere, "
                "Tara_Orig, Tara_Exp, Tara_Dest, Val_Fiscala, Val_Stat, Net, Cantitate, Nat_Tranz, "
                "Incoterms, Mod_Transp) VALUES ('O', 'RO123', '2024', '5', ?, '84713000', "
                "'Masini automate de prelucrare a datelor', 'CN', 'RO', 'DE', 1234.4, 1300, 12.5, 1, "
                "'1.1', 'DAP', '3')"),
            {position});

    s.Intrastat_Filter.textEquals(QStringLiteral("TIP"), QStringLiteral("O"))
        .textEquals(QStringLiteral("Cod_Fiscal"), QStringLiteral("RO123"))
        .textEquals(QStringLiteral("Anul"), QStringLiteral("2024"))
        .textEquals(QStringLiteral("Luna"), QStringLiteral("5"));
    auto* editor = registry().load(QStringLiteral("Frm_INTRASTAT"));
    ASSERT_NE(editor, nullptr);
    for (const auto& [name, value] : QList<std::pair<const char*, const char*>>{
             {"TXT_Tip", "O"}, {"TXT_CodFiscal", "RO123"}, {"TXT_Anul", "2024"}, {"TXT_Luna", "5"}})
        editor->setControlValue(QLatin1String(name), QLatin1String(value));
    registry().show(editor);
    editor->setControlValue(QStringLiteral("Check_Dec_Tert"), 1);
    editor->setControlValue(QStringLiteral("TXT_Nume_Dec"), QStringLiteral("Broker Vamal SRL"));
    QApplication::processEvents();
    expectClean(editor, {QSize(), true});
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(QLatin1Char('\n')).toStdString();
    registry().unload(editor);
}

// The import side: a new structure laid out for a workbook, the structure chooser, the reading window
// with a structure chosen and the take-over from the customs-management program.
TEST_F(DisplayRoad, ImportStructuresAndReadingWindow) {
    createDatabases();
    openCompanyDatabase();
    server::registerReportProcedures();
    auto& s = core::shared();
    s.Common_Connection =
        std::make_shared<platform::db::Connection>(open(QLatin1String(platform::db::CommonDatabase)));
    const QString lists = platform::paths::progPath(QStringLiteral("System/ComboBox"));
    QDir().mkpath(lists);
    const QDir shipped(QStringLiteral(QO_SHARE_PATH "/System/ComboBox"));
    for (const QString& name : shipped.entryList(QDir::Files))
        QFile::copy(shipped.filePath(name), lists + QLatin1Char('/') + name);
    s.Company_Connection->execute(QStringLiteral(
        "INSERT INTO StructuraFisiereAntet (Nume_Structura, Destinatia, Tip_Fisier, "
        "Extensie_Fisier, Work_Sheet_Name) VALUES ('Facturi XLSX', 'ACHIZITIE', 'EXCEL', 'xlsx', "
        "'Facturi')"));

    login::MenuDispatcher::run(QStringLiteral("Setare_Noua"));
    auto* editor = shown("Frm_Structura_Fisiere");
    ASSERT_NE(editor, nullptr) << dialogs().lines().join(QLatin1Char('\n')).toStdString();
    editor->control<QComboBox>(QStringLiteral("TipFisier"))->setEditText(QStringLiteral("DATABASE"));
    editor->validate(editor->findControl(QStringLiteral("TipFisier")));
    QApplication::processEvents();
    expectClean(editor, {QSize(), true});
    registry().unload(editor);

    login::MenuDispatcher::run(QStringLiteral("SetareExistenta"));
    auto* chooser = shown("Frm_Selectie_Mod_Preluare");
    ASSERT_NE(chooser, nullptr);
    chooser->control<platform::grid::MultiColumnCombo>(QStringLiteral("TDBSelectieModPreluare"))
        ->setText(QStringLiteral("Facturi XLSX"));
    expectClean(chooser, {QSize(4680, 2820)});
    registry().unload(chooser);

    login::MenuDispatcher::run(QStringLiteral("PRL_IN_OTHER"));
    auto* reading = shown("Frm_Preluare_Tampon");
    ASSERT_NE(reading, nullptr);
    reading->control<platform::grid::MultiColumnCombo>(QStringLiteral("TDBSelectieModPreluare"))
        ->setText(QStringLiteral("Facturi XLSX"));
    reading->validate(reading->findControl(QStringLiteral("TDBSelectieModPreluare")));
    QApplication::processEvents();
    EXPECT_TRUE(reading->findControl(QStringLiteral("Txt_Sheet"))->isVisible());
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(QLatin1Char('\n')).toStdString();
    expectClean(reading, {QSize(), true});
    registry().unload(reading);

    // The take-over from the customs-management program in both modes, centred at its designed size.
    for (const char* item : {"PRL_OUT_Brend", "PRL_IN_Brend"}) {
        SCOPED_TRACE(item);
        login::MenuDispatcher::run(QLatin1String(item));
        auto* brend = shown("Frm_Preluare_IN_Brend");
        ASSERT_NE(brend, nullptr);
        QApplication::processEvents();
        expectClean(brend, {QSize(6285, 5295)});
    }
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(QLatin1Char('\n')).toStdString();
    registry().unload(QStringLiteral("Frm_Preluare_IN_Brend"));

    // The package imports, each with its read package's controls on show.
    for (const char* command : {"PRL_IN_OTHER_TOT", "PRL_OUT_OTHER_TOT"}) {
        SCOPED_TRACE(command);
        login::MenuDispatcher::run(QLatin1String(command));
        auto* package =
            shown(std::string_view(command) == "PRL_IN_OTHER_TOT" ? "Frm_IMP_Preluare_Tampon_TOT"
                                                                  : "Frm_EXP_Preluare_Tampon_TOT");
        ASSERT_NE(package, nullptr);
        expectClean(package, {QSize(), true});
        for (const char* name :
             {"Frame1", "CmdPreluareTOT", "Lbl_Msg", "Txt_Log", "LblAntet", "LblContinut", "CmdExit"})
            package->findControl(QLatin1String(name))->show();
        QApplication::processEvents();
        expectClean(package, {QSize(), true});
        registry().unload(package);
    }

    // The purchase window of the buffered import, over the lists of a fresh company.
    auto* purchase = registry().load(QStringLiteral("Frm_INTRARI_TAMPON"));
    ASSERT_NE(purchase, nullptr);
    registry().show(purchase);
    QApplication::processEvents();
    expectClean(purchase, {QSize(), true});
    registry().unload(purchase);

    // The export window of the buffered import: its five pages overlap, all shown.
    auto* exports = registry().load(QStringLiteral("Frm_Factura_Export_Tampon"));
    ASSERT_NE(exports, nullptr);
    registry().show(exports);
    QApplication::processEvents();
    auto* exportPages = exports->findChild<platform::forms::TabPages*>(QStringLiteral("TabStrip1"));
    ASSERT_NE(exportPages, nullptr);
    for (int page = 0; page < exportPages->count(); ++page) {
        exportPages->setCurrentIndex(page);
        QApplication::processEvents();
        expectClean(exports, {QSize(), true});
    }
    // Enter in the last box of "General" reaches the seller block while "General" stays shown.
    exportPages->setCurrentIndex(0);
    exports->findControl(QStringLiteral("TXT_Functie"))->setFocus(Qt::TabFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(QApplication::focusWidget(), exports->findControl(QStringLiteral("TXT_Vanzator")));
    EXPECT_EQ(exportPages->currentIndex(), 0);
    registry().unload(exports);
}

} // namespace

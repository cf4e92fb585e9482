// The export invoice editor's header events over the stored invoice EXP1 (and a new one): what leaving a
// header control does, the keyboard conventions of the header fields, Excel and the two redistributions
// with the refresh after them.
#include "export_editor_support.h"

#include "documents/frm_redistribuire.h"
#include "exports/export_header.h"
#include "exports/export_header_events.h"
#include "exports/frm_redistribuire_materiale.h"
#include "platform/db/header_lines.h"
#include "platform/forms/action_button.h"
#include "platform/forms/control_values.h"
#include "platform/forms/tab_pages.h"
#include "platform/grid/grid.h"
#include "platform/grid/multi_column_combo.h"
#include "platform/system/fakes.h"
#include "platform/xlsx_support.h"
#include "server/export_materials_procedure.h"
#include "server/export_procedures.h"
#include "server/purchase_procedures.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace qo;
using exports::Frm_Factura_Export;
using platform::db::ProcedureSpy;
using platform::forms::registry;
namespace col = exports::line_column;

namespace {

class HeaderEvents : public test::ExportEditorTest {
protected:
    void SetUp() override {
        ExportEditorTest::SetUp();
        documents::registerNetMassDialog();
        // The two spreads as the server has them, beside the completion the fixture watches.
        platform::db::ProcedureRegistry server;
        server::registerExportProcedures(server);
        server::registerExportMaterialsProcedure(server);
        for (const char* name : {"Iesiri_Redistribuie_Net", "Iesiri_Redistribuie_Materiale"}) {
            const auto* p = server.find(QLatin1String(name));
            procedures_->registerProcedure(p->name, p->signature, p->body);
        }
        server::registerPurchaseProcedures(*common_);
        core::shared().Common_Connection->setProcedures(common_);
        commonSpy_ = std::make_unique<ProcedureSpy>(*common_);
        core::shared().Common_Connection->execute(
            QStringLiteral(
                "INSERT INTO Rate_Schimb (Moneda, Data_Curs, Curs_Schimb) VALUES ('EUR', ?, 4.97), "
                "('EUR', ?, 5.1)"),
            {QDate(2024, 2, 1), QDate(2024, 3, 1)});
        company().execute(QStringLiteral(
            "INSERT INTO Furnizori (Cod_Partener, Nume_Partener, Adresa_Partener, Cod_Postal_Partener, "
            "Oras_Partener, Tara_Partener, Reg_No, Tel_Partener, Fax_Partener, Persoana_Contact, VAT_No, "
            "Cod_Tara_Partener) VALUES "
            "('P1', 'Kunde GmbH', 'Hauptstr. 1', '10115', 'Berlin', 'Germania', 'HRB1', '030', '031', "
            "'Hans', "
            "'DE999', 'DE'), "
            "('P2', 'Cliente', NULL, '00100', 'Roma', 'Italia', NULL, NULL, NULL, NULL, NULL, 'IT'), "
            "('P3', 'Client', '', NULL, NULL, NULL, NULL, NULL, NULL, NULL, 'FR1', 'FR')"));
    }
    void TearDown() override {
        commonSpy_.reset();
        ExportEditorTest::TearDown();
    }

    Frm_Factura_Export* open(int mode = 1) {
        Frm_Factura_Export* editor = openEditor(mode);
        if (editor)
            editor->onActivate();
        return editor;
    }
    static QWidget* control(Frm_Factura_Export* e, const char* name) {
        return e->findControl(QLatin1String(name));
    }
    static QString text(Frm_Factura_Export* e, const char* name) {
        return e->controlValue(QLatin1String(name)).toString();
    }
    static void set(Frm_Factura_Export* e, const char* name, const QVariant& value) {
        e->setControlValue(QLatin1String(name), value);
    }
    // The user types into a box or a combo, replacing its text.
    static void type(Frm_Factura_Export* e, const char* name, const QString& typed) {
        auto* edit = qobject_cast<QLineEdit*>(platform::forms::editorOf(control(e, name)));
        ASSERT_NE(edit, nullptr) << name;
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        if (!typed.isEmpty())
            QTest::keyClicks(edit, typed);
    }
    static bool leave(Frm_Factura_Export* e, const char* name) { return e->validate(control(e, name)); }

    QString lineModes() const {
        QStringList modes;
        auto rs = company().query(QStringLiteral("SELECT Document_Numar, Mod_Calcul_Valoare FROM "
                                                 "Factura_Export_Continut ORDER BY Document_Numar, Pozitia"));
        for (rs->moveFirst(); !rs->eof(); rs->moveNext())
            modes << rs->value(0).toString() + QLatin1Char(':') + rs->value(1).toString();
        return modes.join(QLatin1Char(' '));
    }
    qsizetype rateCalls() const { return commonSpy_->callsOf(QStringLiteral("Return_Curs")).size(); }
    QStringList messages() const {
        QStringList out = dialogs().lines();
        dialogs().clear();
        return out;
    }

    std::shared_ptr<platform::db::ProcedureRegistry> common_ =
        std::make_shared<platform::db::ProcedureRegistry>();
    std::unique_ptr<ProcedureSpy> commonSpy_;
};

TEST(ExportPartnerBlock, ColumnsBetweenTheCodeAndTheVatNumberOneALine) {
    const QVariant null;
    const struct {
        QVariantList row;
        const char* block;
    } cases[] = {
        {{"P1", "Name", "Street", "VAT", "DE"}, "Name\r\nStreet"},
        {{"P2", "Name", null, "Town", null, "IT"}, "Name\r\nTown"},  // a Null adds no line
        {{"P3", "Name", "", "Town", "V", "FR"}, "Name\r\n\r\nTown"}, // an empty text an empty line
        {{"P4", null, "Street", "V", "FR"}, "Street"},
        {{"P5", "V", "FR"}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(exports::Partner_Block_Text(c.row), QLatin1String(c.block))
            << c.row.first().toString().toStdString();
}

TEST_F(HeaderEvents, UncheckedPaymentBoxWritesTheNoPaymentTextsAtEveryLeaving) {
    Frm_Factura_Export* e = open();
    ASSERT_NE(e, nullptr);
    const QString none =
        QStringLiteral("NO PAYMENT\r\nFREE DELIVERY\r\nVALUE FOR CUSTOMS / INTRASTAT PURPOSES ONLY");
    set(e, "CHK_Incasare", 0);
    for (const char* before : {"Client", "Typed by hand"}) {
        set(e, "TXT_Cumparator", QLatin1String(before));
        EXPECT_TRUE(leave(e, "CHK_Incasare"));
        EXPECT_EQ(text(e, "TXT_Cumparator")
                      .replace(QLatin1String("\n"), QLatin1String("\r\n"))
                      .replace(QLatin1String("\r\r"), QLatin1String("\r")),
                  none);
    }
    set(e, "CHK_Incasare", 1);
    set(e, "TXT_Cumparator", QStringLiteral("Client"));
    EXPECT_TRUE(leave(e, "CHK_Incasare"));
    EXPECT_EQ(text(e, "TXT_Cumparator"), QStringLiteral("Client"));
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(HeaderEvents, ChosenPartnerFillsItsBlockVatAndCountryUnchangedComboLeavesThem) {
    Frm_Factura_Export* e = open();
    ASSERT_NE(e, nullptr);
    // Not changed by the user: hand edits stay.
    set(e, "TXT_Cumparator", QStringLiteral("by hand"));
    EXPECT_TRUE(leave(e, "CMB_CodCumparator"));
    EXPECT_EQ(text(e, "TXT_Cumparator"), QStringLiteral("by hand"));

    type(e, "CMB_CodCumparator", QStringLiteral("P1"));
    EXPECT_TRUE(leave(e, "CMB_CodCumparator"));
    EXPECT_EQ(text(e, "TXT_Cumparator").split(QRegularExpression(QStringLiteral("\r?\n"))),
              (QStringList{"Kunde GmbH", "Hauptstr. 1", "10115", "Berlin", "Germania", "HRB1", "030", "031",
                           "Hans"}));
    EXPECT_EQ(text(e, "TXT_VAT_Cumparator"), QStringLiteral("DE999"));
    EXPECT_EQ(text(e, "Combo_TaraCumparator"), QStringLiteral("DE"));

    // The consignee: a Null address gives no line, a Null VAT number leaves the box; the country goes to
    // the header row too.
    type(e, "CMB_CodDestinatar", QStringLiteral("P2"));
    EXPECT_TRUE(leave(e, "CMB_CodDestinatar"));
    EXPECT_EQ(text(e, "TXT_Destinatar").split(QRegularExpression(QStringLiteral("\r?\n"))),
              (QStringList{"Cliente", "00100", "Roma", "Italia"}));
    EXPECT_EQ(text(e, "TXT_VAT_Destinatar"), QStringLiteral("DE111"));
    EXPECT_EQ(text(e, "Combo_TaraDestinatar"), QStringLiteral("IT"));
    const auto& header = e->document()->parent();
    EXPECT_EQ(header->value(QStringLiteral("Cod_Tara_Destinatar")).toString(), QStringLiteral("IT"));
    // An empty address is an empty line.
    type(e, "CMB_CodDestinatar", QStringLiteral("P3"));
    EXPECT_TRUE(leave(e, "CMB_CodDestinatar"));
    EXPECT_EQ(text(e, "TXT_Destinatar").split(QRegularExpression(QStringLiteral("\r?\n"))),
              (QStringList{"Client", ""}));
    EXPECT_TRUE(messages().isEmpty());
}

// The mode reaches the saved lines at once; the lohn column and the materials button follow it.
TEST_F(HeaderEvents, ModeChangeUpdatesTheSavedLinesAndShowsTheLohnColumn) {
    Frm_Factura_Export* e = open();
    ASSERT_NE(e, nullptr);
    auto* grid = e->linesGrid();
    QWidget* materials = control(e, "CmdRedistribuieMateriale");
    EXPECT_FALSE(grid->gridColumn(col::Valoare_2).visible);
    EXPECT_FALSE(materials->isVisibleTo(e));
    EXPECT_TRUE(leave(e, "CMB_ModCalcul")); // unchanged: nothing
    EXPECT_EQ(lineModes(), QStringLiteral("EXP1: EXP1: EXP2:"));

    type(e, "CMB_ModCalcul", QStringLiteral("12"));
    EXPECT_TRUE(leave(e, "CMB_ModCalcul"));
    EXPECT_EQ(lineModes(), QStringLiteral("EXP1:12 EXP1:12 EXP2:"));
    EXPECT_TRUE(grid->gridColumn(col::Valoare_2).visible);
    EXPECT_FALSE(grid->gridColumn(col::Valoare_2).locked);
    EXPECT_TRUE(materials->isVisibleTo(e));

    // The same mode chosen again writes nothing.
    company().execute(QStringLiteral("UPDATE Factura_Export_Continut SET Mod_Calcul_Valoare = '2' WHERE "
                                     "Document_Numar = 'EXP1' AND Pozitia = 1"));
    type(e, "CMB_ModCalcul", QStringLiteral("12"));
    EXPECT_TRUE(leave(e, "CMB_ModCalcul"));
    EXPECT_EQ(lineModes(), QStringLiteral("EXP1:2 EXP1:12 EXP2:"));

    type(e, "CMB_ModCalcul", QStringLiteral("1"));
    EXPECT_TRUE(leave(e, "CMB_ModCalcul"));
    EXPECT_EQ(lineModes(), QStringLiteral("EXP1:1 EXP1:1 EXP2:"));
    EXPECT_FALSE(grid->gridColumn(col::Valoare_2).visible);
    EXPECT_FALSE(materials->isVisibleTo(e));
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(HeaderEvents, ModeChangeOnANewInvoiceOrInViewModeWritesNoLine) {
    Frm_Factura_Export* added = open(2);
    ASSERT_NE(added, nullptr);
    type(added, "CMB_ModCalcul", QStringLiteral("12"));
    EXPECT_TRUE(leave(added, "CMB_ModCalcul"));
    EXPECT_EQ(lineModes(), QStringLiteral("EXP1: EXP1: EXP2:"));
    EXPECT_TRUE(added->linesGrid()->gridColumn(col::Valoare_2).visible);
    registry().discardAll();

    // The view mode: the buttons are hidden and a changed mode reaches no line.
    company().execute(QStringLiteral("UPDATE Factura_Export_Antet SET Mod_Calcul = '12'"));
    Frm_Factura_Export* viewed = open(0);
    ASSERT_NE(viewed, nullptr);
    EXPECT_TRUE(viewed->linesGrid()->gridColumn(col::Valoare_2).visible);
    EXPECT_FALSE(control(viewed, "CmdRedistribuieMateriale")->isVisibleTo(viewed));
    EXPECT_FALSE(control(viewed, "CmdRedistribuieNet")->isVisibleTo(viewed));
    auto* mode = viewed->control<platform::grid::MultiColumnCombo>(QStringLiteral("CMB_ModCalcul"));
    mode->setText(QStringLiteral("2"));
    Q_EMIT mode->lineEdit()->textEdited(QStringLiteral("2")); // as if the user had typed it
    EXPECT_TRUE(leave(viewed, "CMB_ModCalcul"));
    EXPECT_EQ(lineModes(), QStringLiteral("EXP1: EXP1: EXP2:"));
    viewed->redistributeNet();
    viewed->redistributeMaterials();
    EXPECT_EQ(registry().find(QLatin1String(documents::Frm_Redistribuire::Name)), nullptr);
    EXPECT_EQ(registry().find(QLatin1String(exports::Frm_Redistribuire_Materiale::Name)), nullptr);
}

TEST_F(HeaderEvents, ExchangeRateFillsOnlyABlankBoxFromTheDateOfItsTrigger) {
    Frm_Factura_Export* e = open();
    ASSERT_NE(e, nullptr);
    // A blank invoice date calls nothing.
    set(e, "TXT_Curs", QString());
    set(e, "TXT_DocumentData", QString());
    EXPECT_TRUE(leave(e, "CMB_Moneda"));
    EXPECT_EQ(rateCalls(), 0);
    EXPECT_EQ(text(e, "TXT_Curs"), QString());

    // The currency takes the invoice date, the delivery date box its own date.
    set(e, "TXT_DocumentData", QStringLiteral("05.02.2024"));
    EXPECT_TRUE(leave(e, "CMB_Moneda"));
    EXPECT_EQ(text(e, "TXT_Curs"), QStringLiteral("4,97"));
    set(e, "TXT_Curs", QString());
    set(e, "TXT_Data_Livrarii", QStringLiteral("05.03.2024"));
    EXPECT_TRUE(leave(e, "TXT_Data_Livrarii"));
    EXPECT_EQ(text(e, "TXT_Curs"), QStringLiteral("5,1"));

    // A filled box, even "0", is never overwritten; the procedure is asked all the same.
    set(e, "TXT_Curs", QStringLiteral("0"));
    const qsizetype before = rateCalls();
    EXPECT_TRUE(leave(e, "CMB_Moneda"));
    EXPECT_TRUE(leave(e, "TXT_Data_Livrarii"));
    EXPECT_EQ(rateCalls(), before + 2);
    EXPECT_EQ(text(e, "TXT_Curs"), QStringLiteral("0"));
    EXPECT_TRUE(messages().isEmpty());

    // No rate: the box stays empty and the user is told.
    set(e, "TXT_Curs", QString());
    type(e, "CMB_Moneda", QStringLiteral("USD"));
    EXPECT_TRUE(leave(e, "CMB_Moneda"));
    EXPECT_EQ(text(e, "TXT_Curs"), QString());
    EXPECT_EQ(messages(), QStringList{QStringLiteral(
                              "Quorendo | Nu exista curs de schimb pentru USD la data 05.02.2024")});
}

TEST_F(HeaderEvents, DeliveryDateSumsAndExemptionFollowTheHeader) {
    Frm_Factura_Export* e = open();
    ASSERT_NE(e, nullptr);
    // A blank delivery date takes the invoice date as typed, without a rate look-up; a filled one stays.
    set(e, "TXT_Data_Livrarii", QString());
    set(e, "TXT_DocumentData", QStringLiteral("6.2.2024"));
    EXPECT_TRUE(leave(e, "TXT_DocumentData"));
    EXPECT_EQ(text(e, "TXT_Data_Livrarii"), QStringLiteral("6.2.2024"));
    set(e, "TXT_DocumentData", QStringLiteral("07.02.2024"));
    EXPECT_TRUE(leave(e, "TXT_DocumentData"));
    EXPECT_EQ(text(e, "TXT_Data_Livrarii"), QStringLiteral("6.2.2024"));
    EXPECT_EQ(rateCalls(), 0);

    // Lines 150,5, sums 10 and -20 stored; a fourth sum of -100 lowers the footer, letters leave it.
    auto* grid = e->linesGrid();
    set(e, "TXT_Suma_4", QStringLiteral("-100"));
    EXPECT_TRUE(leave(e, "TXT_Suma_4"));
    EXPECT_EQ(grid->footerText(col::Valoare), QStringLiteral("60,5"));
    set(e, "TXT_Suma_2", QStringLiteral("abc"));
    EXPECT_TRUE(leave(e, "TXT_Suma_2"));
    EXPECT_EQ(grid->footerText(col::Valoare), QStringLiteral("60,5"));
    set(e, "TXT_Suma_2", QString());
    set(e, "TXT_Suma_1", QString());
    EXPECT_TRUE(leave(e, "TXT_Suma_1"));
    EXPECT_EQ(grid->footerText(col::Valoare), QStringLiteral("50,5"));

    // The exemption, whatever its state, reaches the four sums.
    for (const int state : {0, 2, 1}) {
        set(e, "Scutit_TVA_2", state == 1 ? 0 : 1);
        set(e, "Scutit_TVA", state);
        EXPECT_TRUE(leave(e, "Scutit_TVA"));
        for (const char* sum : {"Scutit_TVA_1", "Scutit_TVA_2", "Scutit_TVA_3", "Scutit_TVA_4"})
            EXPECT_EQ(e->controlValue(QLatin1String(sum)).toInt(), state) << sum;
    }
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(HeaderEvents, ShortConsigneeVatKeepsTheFocusWithItsMessage) {
    Frm_Factura_Export* e = open();
    ASSERT_NE(e, nullptr);
    const QString refused =
        QStringLiteral("Quorendo | Cod de TVA incorect, mimim 2 caractere cod tara + cod tva");
    for (const char* vat : {"DE", "", "D"}) {
        set(e, "TXT_VAT_Destinatar", QLatin1String(vat));
        EXPECT_FALSE(leave(e, "TXT_VAT_Destinatar")) << vat;
        EXPECT_EQ(messages(), QStringList{refused}) << vat;
    }
    set(e, "TXT_VAT_Destinatar", QStringLiteral("DE1"));
    EXPECT_TRUE(leave(e, "TXT_VAT_Destinatar"));

    // With the keyboard: Enter in "DE" stays, in "DE1" moves on.
    ASSERT_TRUE(QTest::qWaitForWindowActive(e));
    QWidget* vat = control(e, "TXT_VAT_Destinatar");
    set(e, "TXT_VAT_Destinatar", QStringLiteral("DE"));
    vat->setFocus();
    QTest::keyClick(vat, Qt::Key_Return);
    EXPECT_TRUE(vat->hasFocus());
    EXPECT_EQ(messages(), QStringList{refused});
    set(e, "TXT_VAT_Destinatar", QStringLiteral("DE1"));
    QTest::keyClick(vat, Qt::Key_Return);
    EXPECT_FALSE(vat->hasFocus());
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(HeaderEvents, EnterMovesOnBreaksALineOrDoesNothingAsTheFieldsFamilyHasIt) {
    Frm_Factura_Export* e = open();
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(e));
    auto* order = qobject_cast<QPlainTextEdit*>(control(e, "TXT_InfoComanda"));
    auto* transport = qobject_cast<QPlainTextEdit*>(control(e, "TXT_InfoTransport"));
    ASSERT_TRUE(order && transport);
    order->setPlainText(QStringLiteral("order"));
    order->setFocus();
    QTest::keyClick(order, Qt::Key_Return);
    EXPECT_FALSE(order->hasFocus());
    EXPECT_EQ(order->toPlainText(), QStringLiteral("order"));

    // The multi-line transport box takes the whole text selected on entry and Enter as a line break.
    e->tabStrip()->setCurrentIndex(2);
    transport->setPlainText(QStringLiteral("truck"));
    transport->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(transport->textCursor().selectedText(), QStringLiteral("truck"));
    QTest::keyClick(transport, Qt::Key_End);
    QTest::keyClick(transport, Qt::Key_Return);
    EXPECT_TRUE(transport->hasFocus());
    EXPECT_EQ(transport->toPlainText(), QStringLiteral("truck\n"));

    QWidget* mode = control(e, "CMB_ModCalcul");
    mode->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(mode->hasFocus() || mode->isAncestorOf(QApplication::focusWidget()));

    // A one-line box selects its text on entry; Enter reaches the next field on a page not shown.
    e->tabStrip()->setCurrentIndex(0);
    auto* function = qobject_cast<QLineEdit*>(control(e, "TXT_Functie"));
    function->setText(QStringLiteral("Director"));
    function->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(function->selectedText(), QStringLiteral("Director"));
    QTest::keyClick(function, Qt::Key_Return);
    QWidget* now = QApplication::focusWidget();
    ASSERT_NE(now, nullptr);
    EXPECT_NE(now, function);
    EXPECT_EQ(e->header().pageOf(now->objectName()), 1) << now->objectName().toStdString();
    EXPECT_EQ(e->tabStrip()->currentIndex(), 0);
    EXPECT_TRUE(messages().isEmpty());
}

// All pages stay shown, overlapping; a click on a tab brings its page to the front.
TEST_F(HeaderEvents, ATabClickBringsItsPageToTheFront) {
    Frm_Factura_Export* e = open();
    ASSERT_NE(e, nullptr);
    auto* tabs = e->tabStrip();
    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(2).center());
    EXPECT_EQ(tabs->currentIndex(), 2);
    QWidget* area = tabs->page(2)->parentWidget();
    QWidget* top = area->childAt(tabs->page(2)->geometry().center());
    EXPECT_TRUE(top == tabs->page(2) || tabs->page(2)->isAncestorOf(top));
    for (int p = 0; p < tabs->count(); ++p)
        EXPECT_TRUE(tabs->page(p)->isVisible()) << p;
}

TEST_F(HeaderEvents, ExcelTakesACopyOfTheLinesAndTheGridKeepsItsRow) {
    Frm_Factura_Export* e = open();
    ASSERT_NE(e, nullptr);
    const auto& lines = e->document()->child();
    lines->moveLast();
    static_cast<QPushButton*>(control(e, "Cmd_Excel"))->click();
    EXPECT_EQ(lines->value(QStringLiteral("Pozitia")).toInt(), 2);
    auto& opener = static_cast<platform::system::RecordingOpener&>(*platform::services().opener);
    ASSERT_EQ(opener.opened.size(), 1) << dialogs().lines().join(u'\n').toStdString();
    const auto cells = test::readSheet(opener.opened.front());
    QFile::remove(opener.opened.front());
    EXPECT_EQ(cells.value(QStringLiteral("A1")).text, QStringLiteral("Document_Numar"));
    EXPECT_EQ(cells.value(QStringLiteral("C2")).text, QStringLiteral("1"));
    EXPECT_EQ(cells.value(QStringLiteral("C3")).text, QStringLiteral("2"));
    EXPECT_FALSE(cells.contains(QStringLiteral("A4")));
}

// The net-mass dialog shows its export button and spreads over the invoice's lines; the net footer
// follows. Closed without a spread, the invoice is refreshed all the same.
TEST_F(HeaderEvents, NetRedistributionSpreadsOverTheInvoiceAndRefreshesTheNetFooter) {
    Frm_Factura_Export* e = open();
    ASSERT_NE(e, nullptr);
    bool outShown = false, inShown = true;
    QTimer::singleShot(0, [&] {
        auto* d = registry().find(QLatin1String(documents::Frm_Redistribuire::Name));
        ASSERT_NE(d, nullptr);
        outShown = d->findChild<QPushButton*>(QStringLiteral("CMD_Redistribuie_OUT"))->isVisible();
        inShown = d->findChild<QPushButton*>(QStringLiteral("CMD_Redistribuie_IN"))->isVisible();
        d->findChild<QLineEdit*>(QStringLiteral("TXT_Greutate"))->setText(QStringLiteral("10"));
        d->findChild<QPushButton*>(QStringLiteral("CMD_Redistribuie_OUT"))->click();
        if (registry().find(QLatin1String(documents::Frm_Redistribuire::Name)))
            d->close();
    });
    static_cast<QPushButton*>(control(e, "CmdRedistribuieNet"))->click();
    EXPECT_TRUE(outShown);
    EXPECT_FALSE(inShown);
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT SUM(Net) FROM Factura_Export_Continut WHERE Document_Numar = 'EXP1'"))
            .toDouble(),
        10.0);
    EXPECT_EQ(e->linesGrid()->footerText(col::Net), QStringLiteral("10"));
    EXPECT_EQ(e->document()->child()->recordCount(), 2);
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(HeaderEvents, MaterialsValueInTheLocaleSpreadsAndTheFooterFollowsClosedInvoiceChangesNothing) {
    company().execute(QStringLiteral("INSERT INTO Factura_Export_Continut (Document_Numar, Document_Data, "
                                     "Pozitia, Cod_MA_PF, Cantitate, Valoare, Net) VALUES ('EXP1', ?, 3, "
                                     "'A1', 5, 20, 1)"),
                      {InvoiceDate});
    company().execute(QStringLiteral("UPDATE Factura_Export_Antet SET Mod_Calcul = '12'"));
    Frm_Factura_Export* e = open();
    ASSERT_NE(e, nullptr);
    ASSERT_TRUE(control(e, "CmdRedistribuieMateriale")->isVisibleTo(e));
    const auto materials = [&] {
        return scalar(
            QStringLiteral("SELECT SUM(Valoare_2) FROM Factura_Export_Continut WHERE Document_Numar "
                           "= 'EXP1'"));
    };
    const auto runDialog = [&](const QString& value, bool closeBox) {
        QTimer::singleShot(0, [&, value, closeBox] {
            auto* d = registry().find(QLatin1String(exports::Frm_Redistribuire_Materiale::Name));
            ASSERT_NE(d, nullptr);
            if (!closeBox) {
                d->findChild<QLineEdit*>(QStringLiteral("TXT_ValoareMateriale"))->setText(value);
                d->findChild<QPushButton*>(QStringLiteral("Iesiri_Redistribuie_Materiale"))->click();
            }
            if (registry().find(QLatin1String(exports::Frm_Redistribuire_Materiale::Name)))
                d->close();
        });
        static_cast<QPushButton*>(control(e, "CmdRedistribuieMateriale"))->click();
    };
    const auto calls = [&] { return spy_->callsOf(QStringLiteral("Iesiri_Redistribuie_Materiale")).size(); };

    // The close box runs nothing.
    runDialog(QString(), true);
    EXPECT_EQ(calls(), 0);

    runDialog(QStringLiteral("150,5"), false);
    EXPECT_EQ(calls(), 1);
    EXPECT_EQ(Decimal::fromVariant(materials()), Decimal::fromString(u"150.5"));
    EXPECT_EQ(e->linesGrid()->footerText(col::Valoare_2), QStringLiteral("150,5"));
    EXPECT_TRUE(messages().isEmpty());

    // A closed invoice: the failure is told, the dialog stays until closed, no line changes.
    company().execute(
        QStringLiteral("UPDATE Factura_Export_Antet SET Inchisa = 1 WHERE Document_Numar = 'EXP1'"));
    runDialog(QStringLiteral("99"), false);
    const QStringList told = messages();
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told.first().contains(QStringLiteral("Eroare : "))) << told.first().toStdString();
    EXPECT_EQ(Decimal::fromVariant(materials()), Decimal::fromString(u"150.5"));
    EXPECT_EQ(e->linesGrid()->footerText(col::Valoare_2), QStringLiteral("150,5"));
}

// A new invoice first stored by the refresh after a dialog is found again under its key: the lines
// it gets later follow its mode.
TEST_F(HeaderEvents, RefreshFindsAnInvoiceAddedInThisWindowUnderItsStoredKey) {
    // A header the database refuses keeps what was typed and is not looked for elsewhere.
    core::shared().New_Invoice_Number = QStringLiteral("EXP0042");
    Frm_Factura_Export* refused = open(2);
    ASSERT_NE(refused, nullptr);
    set(refused, "TXT_Cumparator", QStringLiteral("Typed"));
    set(refused, "TXT_Curs", QStringLiteral("abc"));
    QTimer::singleShot(0, [] {
        if (auto* d = registry().find(QLatin1String(documents::Frm_Redistribuire::Name)))
            d->close();
    });
    refused->redistributeNet();
    EXPECT_EQ(text(refused, "TXT_Cumparator"), QStringLiteral("Typed"));
    EXPECT_EQ(text(refused, "TXT_DocumentNumar"), QStringLiteral("EXP0042"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Factura_Export_Antet")), QStringLiteral("2"));
    registry().discardAll();
    messages();

    core::shared().New_Invoice_Number = QStringLiteral("EXP0042");
    Frm_Factura_Export* e = open(2);
    ASSERT_NE(e, nullptr);
    fillBuyer(e);
    QTimer::singleShot(0, [] {
        if (auto* d = registry().find(QLatin1String(documents::Frm_Redistribuire::Name)))
            d->close();
    });
    e->redistributeNet();
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Factura_Export_Antet WHERE Document_Numar = "
                                    "'EXP0042'")),
              QStringLiteral("1"));
    const auto& header = e->document()->parent();
    ASSERT_EQ(header->recordCount(), 1);
    EXPECT_EQ(header->value(QStringLiteral("Document_Numar")).toString(), QStringLiteral("EXP0042"));
    EXPECT_EQ(text(e, "TXT_DocumentNumar"), QStringLiteral("EXP0042"));

    company().execute(QStringLiteral("INSERT INTO Factura_Export_Continut (Document_Numar, Document_Data, "
                                     "Pozitia, Cod_MA_PF, Cantitate, Valoare) SELECT Document_Numar, "
                                     "Document_Data, 1, 'A1', 1, 1 FROM Factura_Export_Antet WHERE "
                                     "Document_Numar = 'EXP0042'"));
    type(e, "CMB_ModCalcul", QStringLiteral("2"));
    EXPECT_TRUE(leave(e, "CMB_ModCalcul"));
    EXPECT_EQ(lineModes(), QStringLiteral("EXP0042:2 EXP1: EXP1: EXP2:"));
}

} // namespace

// The refresh after a dialog, with the header refused and a line being typed: reading the lines again
// stores the line first, and a line the database refuses is told as the grid tells it and keeps its values.
TEST_F(HeaderEvents, RefreshStoresTheLineBeingTypedOrReportsItsRefusal) {
    Frm_Factura_Export* e = open();
    ASSERT_NE(e, nullptr);
    auto* grid = e->linesGrid();
    const auto refresh = [&] {
        QTimer::singleShot(0, [] {
            if (auto* d = registry().find(QLatin1String(documents::Frm_Redistribuire::Name)))
                d->close();
        });
        e->redistributeNet();
    };
    set(e, "TXT_Curs", QStringLiteral("abc")); // the header cannot be stored
    ASSERT_TRUE(grid->setCurrentCell(0, col::Cantitate));
    ASSERT_TRUE(grid->setCellValue(col::Cantitate, 7));
    messages();
    refresh();
    EXPECT_EQ(scalar(QStringLiteral("SELECT Cantitate FROM Factura_Export_Continut WHERE Document_Numar = "
                                    "'EXP1' AND Pozitia = 1"))
                  .toDouble(),
              7.0);
    EXPECT_FALSE(e->document()->child()->rowHasPendingChanges());
    EXPECT_TRUE(messages().isEmpty());

    // The first line given the position of the second: the database refuses it.
    ASSERT_TRUE(grid->setCurrentCell(0, col::Pozitia));
    ASSERT_TRUE(grid->setCellValue(col::Pozitia, 2));
    refresh();
    const QStringList told = messages();
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told.first().startsWith(QStringLiteral("EROARE | "))) << told.first().toStdString();
    const auto& lines = e->document()->child();
    EXPECT_TRUE(lines->rowHasPendingChanges());
    EXPECT_EQ(lines->value(QStringLiteral("Pozitia")).toInt(), 2);
    EXPECT_EQ(text(e, "TXT_Curs"), QStringLiteral("abc"));

    // With the header stored, the same refusal is told too and the line still waits.
    set(e, "TXT_Curs", QStringLiteral("4,9771"));
    refresh();
    EXPECT_EQ(messages().size(), 1);
    EXPECT_EQ(lines->value(QStringLiteral("Pozitia")).toInt(), 2);
    EXPECT_TRUE(lines->rowHasPendingChanges());
}

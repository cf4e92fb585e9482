// The window that starts a new export invoice: its model list, its series list with the default series,
// and "OK" asking the series' number before it opens the editor with that number and model.
#include "export_editor_support.h"

#include "exports/frm_modele.h"
#include "exports/invoice_models.h"
#include "exports/new_invoice.h"
#include "platform/grid/grid.h"
#include "server/export_number_procedure.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QTest>

using namespace qo;
using exports::Frm_Factura_Export;
using exports::Frm_Modele;
using platform::forms::registry;

namespace {

class ModelsWindow : public test::ExportEditorTest {
protected:
    void SetUp() override {
        ExportEditorTest::SetUp();
        server::registerExportNumberProcedure(*procedures_);
        company().execute(QStringLiteral(
            "INSERT INTO SeriiFacturi (Seria, Numar_Inceput, Numar_Sfarsit, Lungime, SerieValida, Exemplu, "
            "Ultimul_Numar) VALUES ('EX', 1, 999, 3, 1, 'EX001', NULL), ('OLD', 1, 9, 1, 0, 'OLD1', NULL), "
            "('PRF', 1, 9999, 4, 1, 'PRF0001', 41), ('FULL', 1, 2, 1, 1, 'FULL1', 2)"));
        core::shared().Default_Invoice_Series = QStringLiteral("PRF-Proforme");
        // The register has set the add mode and the empty key before it opened the window.
        core::shared().Document_Mode = 2;
        core::shared().Export_Document_Filter = exports::Export_Key_Filter(QString(), QDate());
    }
    static void addModelFiles(const QStringList& names) {
        ASSERT_TRUE(QDir().mkpath(exports::Invoice_Models_Folder()));
        for (const QString& name : names) {
            QFile file(exports::Invoice_Models_Folder() + QLatin1Char('/') + name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("TXT_Nume=Din model\r\n");
        }
    }
    Frm_Modele* openModels() {
        auto* window = registry().load<Frm_Modele>(QLatin1String(Frm_Modele::Name));
        if (window)
            registry().show(window);
        return window;
    }
    static QStringList items(const QComboBox* list) {
        QStringList out;
        for (int i = 0; i < list->count(); ++i)
            out << list->itemText(i);
        return out;
    }
    QStringList askedSeries() const {
        QStringList out;
        for (const auto& call : spy_->callsOf(QStringLiteral("NrFactura_Returneaza")))
            out << call.inputs.value(1).toString();
        return out;
    }
    static Frm_Factura_Export* editor() {
        return registry().find<Frm_Factura_Export>(QLatin1String(Frm_Factura_Export::Name));
    }
    static void press(Frm_Modele* window, const char* button) {
        window->control<QPushButton>(QLatin1String(button))->click();
    }
};

TEST_F(ModelsWindow, ListsManualEntryThenTheModelsByNameUpToTheFirstDot) {
    Frm_Modele* empty = openModels(); // no models folder yet
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(items(empty->modelList()), QStringList{"INTRODUCERE MANUALA"});
    EXPECT_EQ(empty->modelList()->currentIndex(), -1);
    registry().discardAll();

    addModelFiles({"b.txt", "A.txt", "note.doc", "fara_punct", "c.d.txt"});
    Frm_Modele* window = openModels();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(items(window->modelList()), (QStringList{"INTRODUCERE MANUALA", "A", "b", "c", "note"}));
    EXPECT_EQ(window->modelList()->currentIndex(), -1);
    EXPECT_EQ(window->windowTitle(), QString());
}

TEST_F(ModelsWindow, SeriesGridListsTheValidSeriesReadOnlyOnTheDefaultSeries) {
    Frm_Modele* window = openModels();
    ASSERT_NE(window, nullptr);
    auto* grid = window->seriesGrid();
    ASSERT_EQ(grid->gridColumnCount(), 4);
    EXPECT_EQ(grid->gridColumn(3).caption, QStringLiteral("Format"));
    EXPECT_TRUE(grid->gridColumn(3).locked);
    EXPECT_FALSE(grid->allowUpdate() || grid->allowAddNew() || grid->allowDelete());
    ASSERT_EQ(grid->recordset()->recordCount(), 3) << "OLD is not valid";
    EXPECT_EQ(grid->currentRowNumber(), 2);
    EXPECT_EQ(window->chosenSeries(), QStringLiteral("PRF"));
}

// A default without a valid row, or without "-": no current row, and "OK" asks for series "0", which the
// server refuses; the editor stays closed and the window open. A click on a row then asks that row's.
TEST_F(ModelsWindow, WithoutDefaultRowOkAsksSeriesZeroAndAClickedRowAsksItsOwn) {
    for (const char* setting : {"OLD-Vechi", "PRF", "", " -gol", "NU-EXISTA"}) {
        SCOPED_TRACE(setting);
        core::shared().Default_Invoice_Series = QLatin1String(setting);
        Frm_Modele* window = openModels();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->seriesGrid()->currentRowNumber(), -1);
        window->seriesGrid()->setFocus(); // tabbing into the list chooses nothing either
        EXPECT_EQ(window->chosenSeries(), QStringLiteral("0"));
        registry().discardAll();
    }
    core::shared().Default_Invoice_Series = QStringLiteral("PRF");
    Frm_Modele* window = openModels();
    ASSERT_NE(window, nullptr);
    dialogs().clear();
    press(window, "CmdOK");
    EXPECT_EQ(dialogs().lines(),
              QStringList{QStringLiteral("EROARE | Eroare : -2147217900\r\n") +
                          QStringLiteral("Seria de facturi 0 nu exista sau nu este valida")});
    EXPECT_EQ(editor(), nullptr);
    EXPECT_EQ(registry().find(QLatin1String(Frm_Modele::Name)), window);

    // A double click on the first row: its series is asked, its number handed over.
    auto* grid = window->seriesGrid();
    grid->setCurrentCell(0, 0);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {},
                       grid->visualRect(grid->model()->index(0, 1)).center());
    EXPECT_EQ(askedSeries(), (QStringList{"0", "EX"}));
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(core::shared().New_Invoice_Number, QStringLiteral("EX001"));
    EXPECT_EQ(registry().find(QLatin1String(Frm_Modele::Name)), nullptr);
}

// What the model list means: a listed model with its file fills the invoice from it; manual entry, no
// choice and a name whose ".txt" file is missing ("note.doc") give manual entry. Every one asks the
// chosen series' number, which the editor shows.
TEST_F(ModelsWindow, OkOpensTheEditorWithTheNumberAndTheChosenModel) {
    addModelFiles({"Client.txt", "note.doc"});
    const struct {
        int item; // -1: nothing chosen
        const char* model;
    } cases[] = {{1, "Client"}, {0, ""}, {-1, ""}, {2, ""}};
    int asked = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        Frm_Modele* window = openModels();
        ASSERT_NE(window, nullptr);
        window->modelList()->setCurrentIndex(c.item);
        press(window, "CmdOK");
        ++asked;
        EXPECT_EQ(askedSeries().size(), asked);
        EXPECT_EQ(askedSeries().last(), QStringLiteral("PRF"));
        EXPECT_EQ(core::shared().Invoice_Model_Name, QLatin1String(c.model));
        Frm_Factura_Export* opened = editor();
        ASSERT_NE(opened, nullptr);
        const QString number = QStringLiteral("PRF%1").arg(41 + asked, 4, 10, QLatin1Char('0'));
        EXPECT_EQ(opened->controlValue(QStringLiteral("TXT_DocumentNumar")).toString(), number);
        EXPECT_EQ(opened->controlValue(QStringLiteral("TXT_Nume")).toString(),
                  c.model[0] ? QStringLiteral("Din model") : QString());
        EXPECT_FALSE(opened->windowTitle().contains(QStringLiteral("DOAR VIZUALIZARE")));
        registry().discardAll();
    }
}

TEST_F(ModelsWindow, ExhaustedSeriesOpensNoEditorAndRenuntaAsksNothing) {
    core::shared().Default_Invoice_Series = QStringLiteral("FULL-");
    Frm_Modele* window = openModels();
    ASSERT_NE(window, nullptr);
    dialogs().clear();
    press(window, "CmdOK");
    EXPECT_EQ(dialogs().texts(),
              QStringList{QStringLiteral("Eroare : -2147217900\r\nSeria FULL este epuizata")});
    EXPECT_EQ(editor(), nullptr);
    press(window, "CmdRenunta");
    EXPECT_EQ(registry().find(QLatin1String(Frm_Modele::Name)), nullptr);
    EXPECT_EQ(askedSeries(), QStringList{"FULL"});
    EXPECT_EQ(editor(), nullptr);
}

} // namespace

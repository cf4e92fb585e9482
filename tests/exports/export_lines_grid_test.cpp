// The export invoice editor's lines grid: the look-ups against the delivery year's tariff and the article
// nomenclature, the footers after a delete, Esc then Esc with the pending line, data errors, and the
// long-text and packages buttons.
#include "export_editor_support.h"
#include "exports/export_lines_format.h"
#include "exports/export_lines_grid.h"
#include "exports/export_packages.h"
#include "exports/frm_ambalare_export.h"
#include "exports/frm_txt_multiline.h"
#include "platform/forms/stub_form.h"
#include "platform/grid/grid.h"
#include "platform/numbers/decimal.h"
#include "reference/frm_cautaretabele.h"
#include "reference/reference_forms.h"

#include <QLabel>
#include <QTest>
#include <QTimer>

namespace qo::test {
namespace {

namespace col = exports::line_column;
namespace dialogs = platform::dialogs;
using platform::grid::Grid;

class ExportLinesGridTest : public ExportEditorTest {
protected:
    void SetUp() override {
        ExportEditorTest::SetUp();
        reference::registerReferenceForms();
        // Two tariff years: one code known only in 2007, two codes of 2008 (one with a supplementary unit).
        core::shared().Common_Connection->execute(QStringLiteral(
            "INSERT INTO HS_8 (HS8_COD, HS12_COD, DESCRIERE, UM_SUPL, AN_START, AN_END, HS6_COD) VALUES "
            "('11111111', '111111110000', 'Doar 2007', NULL, 2007, 2007, '111111'), "
            "('22222222', '222222220000', 'Cu unitate 2008', 'p/st', 2008, 2008, '222222'), "
            "('33333333', '333333330000', 'Fara unitate 2008', NULL, 2008, 2008, '333333')"));
        company().execute(QStringLiteral(
            "INSERT INTO MA (Cod_MA_PF, Denumire_RO, Denumire_EN, UM, Cod_Vamal, Greutate_Neta, Pret_Unitar, "
            "Tara_Origine, PU_Materiale) VALUES "
            "('B7', 'Router', 'Router EN', 'KG', '85176200', 0.5, 12, 'IT', 1.5), "
            "('N1', 'Fara date', NULL, NULL, '85176200', NULL, NULL, NULL, NULL)"));
    }

    void open(int mode = 1, const QString& number = QStringLiteral("EXP1")) {
        editor = openEditor(mode, number);
        ASSERT_NE(editor, nullptr);
        grid = editor->linesGrid();
        dialogs().clear();
    }
    QWidget* keyTarget() const {
        return grid->cellEditor() ? grid->cellEditor() : static_cast<QWidget*>(grid);
    }
    void key(Qt::Key k) {
        QTest::keyClick(keyTarget(), k);
        QApplication::processEvents();
    }
    void typeInto(int row, int c, const QString& text) {
        ASSERT_TRUE(grid->setCurrentCell(row, c));
        for (QChar ch : text)
            QTest::keyClick(keyTarget(), ch.toLatin1());
    }
    // Types text into a cell (the new-row line is row recordCount()) and leaves the cell.
    void typeCell(int row, int c, const QString& text) {
        typeInto(row, c, text);
        key(Qt::Key_Return);
    }
    QString text(int c) const {
        const QVariant v = grid->cellValue(c);
        return v.isNull() ? QStringLiteral("<null>") : v.toString();
    }
    QString number(int c) const {
        const auto d = Decimal::fromVariant(grid->cellValue(c));
        return d ? d->normalized().toString() : QStringLiteral("?");
    }
    QString status() const { return editor->messageLabel()->text(); }
    int lineCount() const { return int(grid->recordset()->recordCount()); }

    exports::Frm_Factura_Export* editor = nullptr;
    Grid* grid = nullptr;
};

// A delivery date in 2008: a code of 2007 only is not found, the list offers 2008's codes, and the cell
// stores the choice with its supplementary unit and quantity.
TEST_F(ExportLinesGridTest, ACodeOutsideTheDeliveryYearOpensThatYearsPickList) {
    company().execute(
        QStringLiteral("UPDATE Factura_Export_Antet SET Data_Livrarii = ? WHERE Document_Numar = "
                       "'EXP1'"),
        {QDate(2008, 6, 30)});
    open();
    QStringList offered;
    int descriptionWidth = 0;
    bool wrapped = false;
    QTimer::singleShot(0, [&] {
        auto* list = platform::forms::registry().find<reference::Frm_CautareTabele>(
            QLatin1String(reference::Frm_CautareTabele::Name));
        ASSERT_NE(list, nullptr);
        auto* listGrid = list->control<Grid>(QStringLiteral("GridCautare"));
        descriptionWidth = listGrid->gridColumn(1).widthTwips;
        wrapped = listGrid->gridColumn(1).wordWrap;
        const auto& rows = list->listRecordset();
        for (qsizetype i = 0; i < rows->recordCount(); ++i)
            offered << rows->rowAt(i).value(0).toString();
        ASSERT_TRUE(listGrid->setCurrentCell(int(offered.indexOf(QStringLiteral("22222222"))), 0));
        QTest::keyClick(listGrid, Qt::Key_Return);
    });
    typeCell(0, col::Cod_Vamal, QStringLiteral("11111111"));
    EXPECT_EQ(offered, (QStringList{QStringLiteral("22222222"), QStringLiteral("33333333")}));
    EXPECT_EQ(descriptionWidth, 6500);
    EXPECT_TRUE(wrapped);
    ASSERT_EQ(dialogs().records().size(), 1) << dialogs().lines().join(u'\n').toStdString();
    EXPECT_EQ(dialogs().records()[0].line(), QStringLiteral("Mesaj | NU GASESC : 11111111"));
    EXPECT_EQ(dialogs().records()[0].icon, dialogs::Icon::Critical);
    EXPECT_EQ(text(col::Cod_Vamal), QStringLiteral("22222222"));
    EXPECT_EQ(text(col::UM_Supl), QStringLiteral("p/st"));
    EXPECT_EQ(number(col::Cantitate_Supl), QStringLiteral("2"));
    EXPECT_TRUE(status().startsWith(QStringLiteral("VALOARE GASITA: 22222222 : Cu unitate 2008")))
        << status().toStdString();
    EXPECT_EQ(platform::forms::registry().find(QLatin1String(reference::Frm_CautareTabele::Name)), nullptr);

    // Leaving the row stores the choice; the header's mode "1" reaches the line.
    ASSERT_TRUE(grid->setCurrentCell(1, col::Comanda)) << dialogs().lines().join(u'\n').toStdString();
    EXPECT_EQ(scalar(QStringLiteral("SELECT Cod_Vamal FROM Factura_Export_Continut WHERE Document_Numar = "
                                    "'EXP1' AND Pozitia = 1")),
              QStringLiteral("22222222"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT Mod_Calcul_Valoare FROM Factura_Export_Continut WHERE "
                                    "Document_Numar = 'EXP1' AND Pozitia = 1")),
              QStringLiteral("1"));

    // A known code of the year is taken without a list; a box without a date keeps the year.
    editor->setControlValue(QStringLiteral("TXT_Data_Livrarii"), QString());
    dialogs().clear();
    typeCell(1, col::Cod_Vamal, QStringLiteral("33333333"));
    EXPECT_EQ(editor->lines().Delivery_Year(), 2008);
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(u'\n').toStdString();
    EXPECT_EQ(text(col::Cod_Vamal), QStringLiteral("33333333"));
    EXPECT_EQ(text(col::UM_Supl), QStringLiteral("<null>"));
    EXPECT_EQ(text(col::Cantitate_Supl), QStringLiteral("<null>"));
}

// A different existing article overwrites all eight cells it brings; the same article taken again (from
// the list or typed) fills only the blank ones; an article with blanks gets the defaults.
TEST_F(ExportLinesGridTest, ATypedArticleFillsItsLine) {
    open();
    typeCell(0, col::Cod_MA_PF, QStringLiteral("B7"));
    const QStringList filled{text(col::Denumire),          text(col::Denumire_1),   text(col::UM),
                             text(col::Cod_Vamal),         number(col::Net_Unitar), number(col::Pret_Unitar),
                             number(col::Unitar_Valoare_2)};
    EXPECT_EQ(filled, (QStringList{"Router", "Router EN", "KG", "85176200", "0.5", "12", "1.5"}));
    EXPECT_EQ(text(col::Tara_Origine), QStringLiteral("RO"));
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(u'\n').toStdString();

    // The same article taken again (the button's list opens on it): only the blank cells are filled.
    ASSERT_TRUE(grid->setCellValue(col::Denumire, QStringLiteral("Propriu")));
    ASSERT_TRUE(grid->setCellValue(col::UM, QString()));
    QString offeredAt;
    QTimer::singleShot(0, [&] {
        auto* list = platform::forms::registry().find<reference::Frm_CautareTabele>(
            QLatin1String(reference::Frm_CautareTabele::Name));
        ASSERT_NE(list, nullptr);
        offeredAt = list->listRecordset()->value(0).toString();
        QTest::keyClick(list->control<Grid>(QStringLiteral("GridCautare")), Qt::Key_Return);
    });
    editor->lines().ButtonClick(col::Cod_MA_PF);
    EXPECT_EQ(offeredAt, QStringLiteral("B7"));
    EXPECT_EQ(text(col::Denumire), QStringLiteral("Propriu"));
    EXPECT_EQ(text(col::UM), QStringLiteral("KG"));
    EXPECT_TRUE(status().startsWith(QStringLiteral("VALOARE GASITA: 85176200"))) << status().toStdString();

    // The same article typed again: only the blank cells again.
    ASSERT_TRUE(grid->setCellValue(col::UM, QString()));
    typeCell(0, col::Cod_MA_PF, QStringLiteral("B7"));
    EXPECT_EQ(text(col::Denumire), QStringLiteral("Propriu"));
    EXPECT_EQ(text(col::UM), QStringLiteral("KG"));

    typeCell(0, col::Cod_MA_PF, QStringLiteral("N1"));
    EXPECT_EQ(text(col::Denumire), QStringLiteral("Fara date"));
    EXPECT_EQ(text(col::UM), QStringLiteral("BUC"));
    EXPECT_EQ(number(col::Pret_Unitar), QStringLiteral("0"));
    EXPECT_EQ(number(col::Unitar_Valoare_2), QStringLiteral("0"));
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(u'\n').toStdString();
}

TEST_F(ExportLinesGridTest, DeletingTheOnlyLineAsksAndTheFootersFollow) {
    open(1, QStringLiteral("EXP2"));
    ASSERT_EQ(lineCount(), 1);
    ASSERT_TRUE(grid->setCurrentCell(0, col::Denumire));
    for (auto answer : {dialogs::Answer::No, dialogs::Answer::Cancel}) {
        dialogs().reply(answer);
        EXPECT_FALSE(grid->deleteCurrentRow());
        EXPECT_EQ(lineCount(), 1);
    }
    dialogs().reply(dialogs::Answer::Yes);
    EXPECT_TRUE(grid->deleteCurrentRow());
    EXPECT_EQ(lineCount(), 0);
    ASSERT_EQ(dialogs().records().size(), 3);
    for (const auto& r : dialogs().records()) {
        EXPECT_EQ(r.text, QStringLiteral("Stergeti inregistrarea ?"));
        EXPECT_EQ(r.icon, dialogs::Icon::Question);
        EXPECT_EQ(r.buttons, dialogs::Buttons::YesNoCancel);
        EXPECT_FALSE(r.givenTitle.has_value());
    }
    EXPECT_EQ(grid->footerText(col::Cantitate), QStringLiteral("0"));
    EXPECT_EQ(grid->footerText(col::Net), QStringLiteral("0"));
    EXPECT_EQ(grid->footerText(col::Valoare_2), QStringLiteral("0"));
    EXPECT_EQ(grid->footerText(col::Valoare), QStringLiteral("-10")); // the sums 10 and -20
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM Factura_Export_Continut WHERE Document_Numar = "
                                    "'EXP2'")),
              QStringLiteral("0"));
}

// Esc undoes the typed cell, a second Esc the row (a begun line goes, and it is no longer pending); letters
// in a number cell are the grid's data error; data error 0 shows nothing.
TEST_F(ExportLinesGridTest, EscThenEscAndDataErrors) {
    open();
    ASSERT_TRUE(grid->setCurrentCell(0, col::Comanda));
    ASSERT_TRUE(grid->setCellValue(col::Comanda, QStringLiteral("C-9")));
    typeInto(0, col::Denumire, QStringLiteral("xyz"));
    key(Qt::Key_Escape);
    EXPECT_EQ(grid->cellEditor(), nullptr);
    EXPECT_EQ(text(col::Denumire), QStringLiteral("<null>"));
    EXPECT_EQ(text(col::Comanda), QStringLiteral("C-9"));
    key(Qt::Key_Escape);
    EXPECT_EQ(text(col::Comanda), QStringLiteral("<null>"));

    typeCell(2, col::Pozitia, QStringLiteral("3"));
    EXPECT_TRUE(editor->lines().Line_Pending());
    EXPECT_EQ(lineCount(), 3);
    key(Qt::Key_Escape);
    EXPECT_FALSE(editor->lines().Line_Pending());
    EXPECT_EQ(lineCount(), 2);
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(u'\n').toStdString();

    typeCell(0, col::Cantitate, QStringLiteral("abc"));
    ASSERT_EQ(dialogs().records().size(), 1);
    EXPECT_EQ(dialogs().records()[0].title, QStringLiteral("EROARE"));
    EXPECT_EQ(dialogs().records()[0].icon, dialogs::Icon::Critical);
    key(Qt::Key_Escape);
    dialogs().clear();
    int response = 1;
    grid->events().error(0, QStringLiteral("nimic"), response);
    EXPECT_EQ(response, 0);
    EXPECT_TRUE(dialogs().records().isEmpty());
}

// The status line shows the value a typed cell stores, not the one it held when it was entered.
TEST_F(ExportLinesGridTest, TheStatusLineShowsTheValueBeingStored) {
    open();
    ASSERT_TRUE(grid->setCurrentCell(0, col::Valoare));
    EXPECT_EQ(status(), QStringLiteral("Valoare Valuta : 100,5"));
    typeCell(0, col::Valoare, QStringLiteral("6000"));
    EXPECT_EQ(status(), QStringLiteral("Valoare Valuta : 6000"));
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(u'\n').toStdString();
}

// The packages button of a begun line stores it, sets the line's filter and opens the packages window
// on it; without a position it does nothing.
TEST_F(ExportLinesGridTest, ThePackagesButtonStoresThePendingLineAndOpensItsWindow) {
    open();
    ASSERT_EQ(grid->gridColumn(col::Mod_Ambalare).caption, QStringLiteral("Mod Ambalare"));
    platform::forms::stubLog().clear();
    typeCell(2, col::Comanda, QStringLiteral("K"));
    editor->lines().ButtonClick(col::Mod_Ambalare);
    EXPECT_TRUE(platform::forms::stubLog().isEmpty());
    grid->discardRowChanges();

    typeCell(2, col::Pozitia, QStringLiteral("3"));
    ASSERT_TRUE(editor->lines().Line_Pending());
    for (const auto& [c, v] : QList<QPair<int, QVariant>>{{col::Cod_MA_PF, QStringLiteral("A1")},
                                                          {col::Denumire, QStringLiteral("Piesa")},
                                                          {col::Cantitate, 4},
                                                          {col::Valoare, 8},
                                                          {col::Cod_Vamal, QStringLiteral("85176200")}})
        ASSERT_TRUE(grid->setCellValue(c, v));
    QString caption, storedThen, filterThen;
    QStringList boxes;
    QTimer::singleShot(0, [&] {
        filterThen = core::shared().Export_Line_Filter.displayText();
        auto* window = platform::forms::registry().find(QLatin1String(exports::Frm_Ambalare_Export::Name));
        ASSERT_NE(window, nullptr);
        caption = window->windowTitle();
        for (const char* box :
             {"TXT_DocumentNumar", "TXT_DocumentData", "TXT_DocumentPozitia", "TXT_Cod_MAPF", "TXT_Denumire"})
            boxes << window->controlValue(QLatin1String(box)).toString();
        storedThen = scalar(QStringLiteral("SELECT Pret_Unitar FROM Factura_Export_Continut WHERE "
                                           "Document_Numar = 'EXP1' AND Pozitia = 3"));
        platform::forms::registry().unload(window);
    });
    editor->lines().ButtonClick(col::Mod_Ambalare);
    ASSERT_EQ(boxes.size(), 5);
    const QString date = boxes[1];
    EXPECT_TRUE(date.contains(QStringLiteral("2024"))) << date.toStdString();
    EXPECT_EQ(boxes, (QStringList{"EXP1", date, "3", "A1", "Piesa"}));
    EXPECT_EQ(caption, QStringLiteral("Ambalare : EXP1 / ") + date + QStringLiteral(" - 3 - A1"));
    EXPECT_EQ(Decimal::fromString(storedThen).value_or(Decimal(0)).normalized().toString(), "2");
    // The window reads the line through the filter while it is open, and empties it as it closes.
    EXPECT_EQ(filterThen, QStringLiteral(" WHERE [Document_Numar]='EXP1' AND [Document_Data]= "
                                         "CONVERT(DATETIME,'2024-02-05',120) AND [Pozitia]=3"));
    EXPECT_TRUE(core::shared().Export_Line_Filter.isEmpty());
    EXPECT_FALSE(editor->lines().Line_Pending());
    EXPECT_EQ(grid->currentRowNumber(), 2);
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(u'\n').toStdString();
}

TEST_F(ExportLinesGridTest, TheSecondDescriptionsButtonOpensTheLongTextDialog) {
    open();
    ASSERT_TRUE(grid->setCurrentCell(0, col::Denumire_1));
    QString limit;
    QTimer::singleShot(0, [&] {
        auto* dialog = platform::forms::registry().find(QLatin1String(exports::Frm_Txt_Multiline::Name));
        ASSERT_NE(dialog, nullptr);
        limit = dialog->control<QLabel>(QStringLiteral("Label1"))->text();
        platform::forms::registry().unload(dialog);
    });
    editor->lines().ButtonClick(col::Denumire_1);
    EXPECT_EQ(limit, QStringLiteral("Maxim 250 caractere"));
    EXPECT_EQ(text(col::Denumire_1), QStringLiteral("<null>"));
}

// Entering the grid of a new invoice without lines runs the save first (here refused: the header is blank).
TEST_F(ExportLinesGridTest, EnteringTheGridOfANewInvoiceSavesItFirst) {
    open(2);
    editor->lines().GotFocus();
    ASSERT_FALSE(dialogs().records().isEmpty());
    EXPECT_TRUE(dialogs().records()[0].text.endsWith(QStringLiteral("  -  Obligatoriu de completat !")))
        << dialogs().lines().join(u'\n').toStdString();
}

} // namespace
} // namespace qo::test

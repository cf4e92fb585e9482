// The period line views: the month's lines in the laid-out grid, its layout file, heading sort and
// grouping, Esc, the delete question, closing, and the commands above the grid.
#include "core/shared_state.h"
#include "documents/register_query.h"
#include "line_views/frm_line_view.h"
#include "line_views/line_view_forms.h"
#include "platform/core/paths.h"
#include "platform/db/recordset.h"
#include "platform/dialogs/dialog_recorder.h"
#include "platform/forms/action_button.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/stub_form.h"
#include "platform/grid/grid.h"
#include "platform/report/page_model.h"
#include "platform/system/fakes.h"
#include "platform/ui/fonts.h"
#include "platform/xlsx_support.h"
#include "server/common_procedures.h"
#include "support/db_fixture.h"
#include "support/window_wait.h"

#include <QApplication>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <algorithm>

using namespace qo;
using namespace qo::line_views;
using platform::dialogs::Answer;
using platform::dialogs::Icon;
using platform::forms::registry;
using platform::grid::Grid;

namespace {

// Purchase columns by position.
constexpr int Denumire = 11;
constexpr int Cantitate = 13;
constexpr int TaraOrigine = 16;

class LineViewWindow : public test::DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        core::resetShared();
        registerLineViewForms();
        createDatabases();
        core::shared().Company_Connection =
            std::make_shared<platform::db::Connection>(open(QLatin1String(Company)));
        QFile::remove(Line_View_Layout_File(Purchase_Line_View(), QStringLiteral("GridContinut")));
    }
    void TearDown() override {
        test::discardWindows();
        core::resetShared();
        DbFixture::TearDown();
    }

    platform::db::Connection& company() const { return *core::shared().Company_Connection; }

    // September 2023: P1 (three lines) and the validated P2 (one line); October: P3 (one line).
    void addPurchases() {
        const std::tuple<const char*, QDate, const char*, int> documents[] = {
            {"P1", QDate(2023, 9, 10), "EUR", 0},
            {"P2", QDate(2023, 9, 12), "USD", 1},
            {"P3", QDate(2023, 10, 5), "EUR", 0}};
        for (const auto& [number, received, currency, validated] : documents)
            company().execute(
                QStringLiteral("INSERT INTO Intrari_Antet (Document_Numar, Document_Data, "
                               "Document_Intern_Data, Cod_Furnizor, Moneda, Validat) VALUES "
                               "(?, ?, ?, 'F1', ?, ?)"),
                {QLatin1String(number), received, received, QLatin1String(currency), validated});
        const std::tuple<const char*, QDate, int, const char*, int, const char*> lines[] = {
            {"P1", QDate(2023, 9, 10), 1, "Surub", 5, "DE"},
            {"P1", QDate(2023, 9, 10), 2, "D'Artagnan", 2, "AT"},
            {"P1", QDate(2023, 9, 10), 3, "Piulita", 9, "DE"},
            {"P2", QDate(2023, 9, 12), 1, "Saiba", 1, "CN"},
            {"P3", QDate(2023, 10, 5), 1, "Cui", 3, "IT"}};
        for (const auto& [number, received, position, name, quantity, origin] : lines)
            company().execute(
                QStringLiteral("INSERT INTO Intrari_Continut (Document_Numar, Document_Data, "
                               "Document_Intern_Data, Cod_Furnizor, Document_Pozitia, Denumire, "
                               "Cantitate, Tara_Origine) VALUES (?, ?, ?, 'F1', ?, ?, ?, ?)"),
                {QLatin1String(number), received, received, position, QLatin1String(name), quantity,
                 QLatin1String(origin)});
    }

    Frm_Line_View* openView(const LineViewKind& kind, int year, int month) {
        auto& filter = core::shared().Period_Filter;
        filter = {};
        const QString column =
            QLatin1String(&kind == &Purchase_Line_View() ? "Document_Intern_Data" : "Data_Livrarii");
        if (year) {
            filter.yearEquals(column, year);
            filter.monthEquals(column, month);
        }
        auto* w = registry().load<Frm_Line_View>(QLatin1String(kind.window));
        if (!w)
            return nullptr;
        w->setWindowTitle(QStringLiteral("Intrari din perioada: %1 - %2").arg(month).arg(year));
        registry().show(w);
        QApplication::processEvents();
        return w;
    }
    Frm_Line_View* openSeptember() { return openView(Purchase_Line_View(), 2023, 9); }

    static QStringList column(Frm_Line_View* w, int col) {
        QStringList out;
        const auto& lines = *w->linesRecordset();
        for (qsizetype i = 0; i < lines.recordCount(); ++i)
            out << lines.rowAt(i).value(col).toString();
        return out;
    }
    static QStringList sorted(QStringList list) {
        list.sort();
        return list;
    }
    static QStringList searchItems(Frm_Line_View* w) {
        auto* combo = w->control<QComboBox>(QStringLiteral("Combo_Field"));
        QStringList out;
        for (int i = 0; i < combo->count(); ++i)
            out << combo->itemText(i);
        return out;
    }
    static void click(Frm_Line_View* w, const char* button) {
        w->control<platform::forms::ActionButton>(QLatin1String(button))->click();
        QApplication::processEvents();
    }
    // Chooses the search column showing `caption` and types the value.
    static void searchFor(Frm_Line_View* w, const QString& caption, const QString& value) {
        auto* combo = w->control<QComboBox>(QStringLiteral("Combo_Field"));
        combo->setCurrentIndex(combo->findText(caption));
        w->control<QLineEdit>(QStringLiteral("Txt_SearchValue"))->setText(value);
    }
    static void headingClick(Grid* grid, int col) { Q_EMIT grid->horizontalHeader()->sectionClicked(col); }
    int storedLines(const char* number) const {
        return company()
            .query(QStringLiteral("SELECT COUNT(*) FROM Intrari_Continut WHERE Document_Numar = ?"),
                   {QLatin1String(number)})
            ->value(0)
            .toInt();
    }
};

// The month's lines under the designed columns: the document columns read-only, the hidden ones last, the
// search list over the shown columns (the export list also over three hidden ones, by their view names).
TEST_F(LineViewWindow, OpensTheMonthUnderTheDesignedColumns) {
    addPurchases();
    auto* w = openSeptember();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(
        w->findChild<QLabel*>(QStringLiteral("Lbl_Atentionare"))->text(),
        QStringLiteral("Modificarea valorilor sau cantitatilor poate afecta valoare TVA sau a valorilor "
                       "statistice, faceti modificarile respective in documentul principal"));
    Grid* grid = w->grid();
    ASSERT_EQ(w->linesRecordset()->recordCount(), 4);
    ASSERT_EQ(grid->gridColumnCount(), 25);
    EXPECT_FALSE(grid->allowAddNew());
    EXPECT_TRUE(grid->allowDelete());
    for (int col = 0; col <= 9; ++col)
        EXPECT_TRUE(grid->gridColumn(col).locked) << col;
    EXPECT_EQ(grid->gridColumn(4).caption, QStringLiteral("Tip OP"));
    EXPECT_EQ(grid->gridColumn(9).caption, QStringLiteral("Poz"));
    EXPECT_FALSE(grid->gridColumn(10).locked);
    EXPECT_TRUE(grid->gridColumn(19).checkBox);
    EXPECT_TRUE(grid->gridColumn(20).emptyStoresNull);
    for (int col = 22; col <= 24; ++col)
        EXPECT_FALSE(grid->gridColumn(col).visible) << col;

    // Typing in "Tip OP" opens no editor.
    ASSERT_TRUE(grid->setCurrentCell(0, 4));
    QTest::keyClick(grid, Qt::Key_X);
    EXPECT_EQ(grid->cellEditor(), nullptr);

    QStringList items = searchItems(w);
    ASSERT_EQ(items.size(), 22);
    EXPECT_EQ(items.front(), QStringLiteral("Document_Numar"));
    EXPECT_EQ(items.back(), QStringLiteral("Cantitate Supl"));
    EXPECT_EQ(w->control<QComboBox>(QStringLiteral("Combo_Field"))->itemData(13).toInt(), 13);
    registry().unload(w);

    auto* exports = openView(Export_Line_View(), 2023, 9);
    ASSERT_NE(exports, nullptr);
    EXPECT_EQ(exports->grid()->gridColumn(15).caption, QStringLiteral("Valoare Materiale"));
    items = searchItems(exports);
    ASSERT_EQ(items.size(), 26);
    EXPECT_EQ(items.mid(23), (QStringList{"Net_Unitar", "Pret_Unitar", "Valoare_1"}));
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(u';').toStdString();
}

// A month without lines: the headings over an empty grid. The window carries its design caption until the
// picker replaces it.
TEST_F(LineViewWindow, AMonthWithoutLinesShowsTheHeadings) {
    auto* w = registry().load<Frm_Line_View>(QLatin1String(Export_Line_View().window));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Toate Intrarile"));
    EXPECT_EQ(w->linesRecordset()->recordCount(), 0);
    EXPECT_EQ(w->grid()->gridColumnCount(), 28);
    EXPECT_TRUE(w->grid()->groupView());
    EXPECT_EQ(w->grid()->groupingCaption(), QStringLiteral("Pentru grupare trageti coloana in acest spatiu"));
    EXPECT_TRUE(dialogs().records().isEmpty());
}

// A column moved and narrowed, and the grouping, come back so at the next opening; "Afisare toate coloanele"
// gives it its designed width again.
TEST_F(LineViewWindow, TheLayoutIsKeptAcrossOpenings) {
    addPurchases();
    auto* w = openSeptember();
    ASSERT_NE(w, nullptr);
    w->grid()->horizontalHeader()->moveSection(Denumire, 5);
    w->grid()->changeColumn(Denumire, [](platform::grid::GridColumn& c) { c.widthTwips = 0; });
    w->grid()->setGroupColumns({QStringLiteral("Tara_Origine")});
    const QList<int> order = w->grid()->columnOrder();
    registry().unload(w);

    w = openSeptember();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->grid()->columnOrder(), order);
    EXPECT_EQ(w->grid()->gridColumn(Denumire).widthTwips, 0);
    // The grouping comes back with it, and the lines are sorted by it.
    EXPECT_EQ(w->grid()->groupColumns(), QStringList{"Tara_Origine"});
    EXPECT_EQ(w->linesRecordset()->sortFields(), QStringList{"Tara_Origine"});
    click(w, "CmdAfisare");
    EXPECT_EQ(w->grid()->gridColumn(Denumire).widthTwips, 2500);
    EXPECT_TRUE(w->grid()->gridColumn(Denumire).visible);
    // The lines keep their order.
    EXPECT_EQ(w->linesRecordset()->sortFields(), QStringList{"Tara_Origine"});
}

// A heading click sorts ascending, a second one keeps the order.
TEST_F(LineViewWindow, AHeadingClickSortsAscending) {
    addPurchases();
    auto* w = openSeptember();
    ASSERT_NE(w, nullptr);
    for (int clicks = 1; clicks <= 2; ++clicks) {
        headingClick(w->grid(), Cantitate);
        EXPECT_EQ(column(w, Denumire), (QStringList{"Saiba", "D'Artagnan", "Surub", "Piulita"})) << clicks;
    }
}

// Grouping sorts by the grouped columns in their order; with none left the view's order returns.
TEST_F(LineViewWindow, GroupingSortsByTheGroupedColumns) {
    addPurchases();
    auto* w = openSeptember();
    ASSERT_NE(w, nullptr);
    const QStringList viewOrder = column(w, Denumire);
    w->grid()->setGroupColumns({QStringLiteral("Moneda"), QStringLiteral("Tara_Origine")});
    EXPECT_EQ(column(w, Denumire), (QStringList{"D'Artagnan", "Surub", "Piulita", "Saiba"}));
    w->grid()->setGroupColumns({});
    EXPECT_EQ(column(w, Denumire), viewOrder);
}

// The first Esc undoes the cell being typed, the second the row's stored-to-be values.
TEST_F(LineViewWindow, EscThenEscUndoesTheCellThenTheRow) {
    addPurchases();
    auto* w = openSeptember();
    ASSERT_NE(w, nullptr);
    Grid* grid = w->grid();
    w->activateWindow();
    ASSERT_TRUE(grid->setCurrentCell(0, Cantitate));
    ASSERT_TRUE(grid->setCellValue(Cantitate, 7));
    ASSERT_TRUE(grid->setCurrentCell(0, Denumire));
    QTest::keyClick(grid, Qt::Key_A);
    ASSERT_NE(grid->cellEditor(), nullptr);
    QTest::keyClick(grid->cellEditor(), Qt::Key_Escape);
    EXPECT_EQ(grid->cellEditor(), nullptr);
    EXPECT_EQ(grid->cellValue(Denumire).toString(), QStringLiteral("Surub"));
    EXPECT_TRUE(grid->rowChanged());
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_FALSE(grid->rowChanged());
    EXPECT_EQ(grid->cellValue(Cantitate).toInt(), 5);
}

// The end of a cell edit closes a pick list left open; a line changed meanwhile elsewhere is refused
// through the grid's data error, told with its explanation under the title "EROARE".
TEST_F(LineViewWindow, EditsCloseThePickListAndConflictsAreReported) {
    addPurchases();
    // Complete lines, which the row check lets through to the store.
    company().execute(
        QStringLiteral("UPDATE Intrari_Antet SET Tip_Operatiune = 'ACH', Tip_Tranzactie = '11', "
                       "Tara_Expeditie = 'DE', Curs_Schimb = 5"));
    company().execute(QStringLiteral("UPDATE Intrari_Continut SET Cod_MA_PF = 'A1', UM = 'BUC', "
                                     "Valoare_Valuta = 1, Valoare_Lei = 5, Net = 1, Cod_Vamal = '84071000'"));
    core::shared().Common_Connection =
        std::make_shared<platform::db::Connection>(open(QLatin1String(platform::db::CommonDatabase)));
    server::registerCommonProcedures();
    registry().registerForm<platform::forms::StubForm>(QStringLiteral("Frm_CautareTabele"));
    auto* w = openSeptember();
    ASSERT_NE(w, nullptr);
    w->activateWindow();
    Grid* grid = w->grid();
    ASSERT_TRUE(grid->setCurrentCell(0, Denumire));
    ASSERT_NE(registry().load(QStringLiteral("Frm_CautareTabele")), nullptr);
    QTest::keyClick(grid, Qt::Key_B);
    ASSERT_NE(grid->cellEditor(), nullptr);
    QTest::keyClick(grid->cellEditor(), Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(registry().find(QStringLiteral("Frm_CautareTabele")), nullptr);

    const QVariant key = w->linesRecordset()->value(QStringLiteral("Document_Pozitia"));
    company().execute(QStringLiteral("UPDATE Intrari_Continut SET Denumire = 'Altul' WHERE Document_Numar = "
                                     "? AND Document_Pozitia = ?"),
                      {w->linesRecordset()->value(QStringLiteral("Document_Numar")), key});
    EXPECT_FALSE(grid->commitRow());
    EXPECT_TRUE(grid->rowChanged());
    ASSERT_EQ(dialogs().records().size(), 1);
    EXPECT_EQ(dialogs().records()[0].title, QStringLiteral("EROARE"));
    EXPECT_EQ(dialogs().records()[0].icon, Icon::Critical);
    EXPECT_TRUE(dialogs().records()[0].text.startsWith(QStringLiteral("Eroare nr: 6002\r\n")))
        << dialogs().records()[0].text.toStdString();
}

// No or Cancel keeps the line, Yes removes it from the line table only; a validated document's line is
// refused without the question.
TEST_F(LineViewWindow, DeletingALineAsksAndSparesLockedDocuments) {
    addPurchases();
    auto* w = openSeptember();
    ASSERT_NE(w, nullptr);
    Grid* grid = w->grid();
    for (Answer answer : {Answer::No, Answer::Cancel}) {
        dialogs().reply(answer);
        ASSERT_TRUE(grid->setCurrentCell(0, Denumire));
        EXPECT_FALSE(grid->deleteCurrentRow());
    }
    EXPECT_EQ(storedLines("P1"), 3);
    ASSERT_EQ(dialogs().records().size(), 2);
    EXPECT_EQ(dialogs().records()[0].text, QStringLiteral("Stergeti inregistrarea ?"));
    EXPECT_EQ(dialogs().records()[0].icon, Icon::Question);

    dialogs().clear();
    dialogs().reply(Answer::Yes);
    EXPECT_TRUE(grid->deleteCurrentRow());
    EXPECT_EQ(storedLines("P1"), 2);
    EXPECT_EQ(company().query(QStringLiteral("SELECT COUNT(*) FROM Intrari_Antet"))->value(0).toInt(), 3);

    dialogs().clear();
    const int validated = int(column(w, 0).indexOf(QStringLiteral("P2")));
    ASSERT_GE(validated, 0);
    ASSERT_TRUE(grid->setCurrentCell(validated, Denumire));
    EXPECT_FALSE(grid->deleteCurrentRow());
    EXPECT_EQ(storedLines("P2"), 1);
    ASSERT_EQ(dialogs().records().size(), 1);
    EXPECT_EQ(dialogs().records()[0].text, QStringLiteral("Document Validat NU SE POATE MODIFICA"));
    EXPECT_EQ(dialogs().records()[0].icon, Icon::Information);
    registry().unload(w);

    // A closed invoice's line is refused the same way.
    company().execute(QStringLiteral("INSERT INTO Factura_Export_Antet (Document_Numar, Document_Data, "
                                     "Data_Livrarii, Inchisa) VALUES ('E1', ?, ?, 1)"),
                      {QDate(2023, 9, 1), QDate(2023, 9, 1)});
    company().execute(QStringLiteral("INSERT INTO Factura_Export_Continut (Document_Numar, Document_Data, "
                                     "Pozitia, Denumire) VALUES ('E1', ?, 1, 'Masa')"),
                      {QDate(2023, 9, 1)});
    dialogs().clear();
    w = openView(Export_Line_View(), 2023, 9);
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->grid()->setCurrentCell(0, Denumire));
    EXPECT_FALSE(w->grid()->deleteCurrentRow());
    EXPECT_EQ(dialogs().lines(), QStringList{"Quorendo | Document Validat NU SE POATE MODIFICA"});
    EXPECT_EQ(
        company().query(QStringLiteral("SELECT COUNT(*) FROM Factura_Export_Continut"))->value(0).toInt(), 1);
}

// Closing the view clears the month, so that a register opened next lists every document.
TEST_F(LineViewWindow, ClosingLeavesTheRegistersEveryDocument) {
    addPurchases();
    auto* w = openSeptember();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(core::shared().Period_Filter.isEmpty());
    registry().unload(w);
    EXPECT_TRUE(core::shared().Period_Filter.isEmpty());
    const auto statement =
        documents::registerStatement(QStringLiteral("SELECT * FROM Intrari_Antet"),
                                     core::shared().Period_Filter, QStringLiteral("Document_Numar"));
    EXPECT_EQ(company().query(statement.sql, statement.params)->recordCount(), 3);
}

// The search and the filter: both entries demanded (the value only once a column is chosen), the value
// taken as typed, "begins with" ignoring case, found lines added to the selection, a refused criterion
// silent, and a new filter replacing the one in force.
TEST_F(LineViewWindow, SearchAndFilterOnAChosenColumn) {
    addPurchases();
    auto* w = openSeptember();
    ASSERT_NE(w, nullptr);
    Grid* grid = w->grid();

    click(w, "CmdCautare");
    EXPECT_EQ(dialogs().lines(), QStringList{"EROARE | Coloana de cautare  -  Obligatoriu de completat !"});
    dialogs().clear();
    searchFor(w, QStringLiteral("Denumire"), QStringLiteral(" "));
    click(w, "CmdFilter");
    EXPECT_EQ(dialogs().lines(), QStringList{"EROARE | Expresie de cautare  -  Obligatoriu de completat !"});
    EXPECT_EQ(dialogs().records().front().icon, Icon::Critical);
    dialogs().clear();

    // Two blanks pass and are looked for as typed: no line begins with them.
    searchFor(w, QStringLiteral("Denumire"), QStringLiteral("  "));
    click(w, "CmdCautare");
    EXPECT_TRUE(grid->selectedRowNumbers().isEmpty());

    searchFor(w, QStringLiteral("Denumire"), QStringLiteral("d'a"));
    click(w, "CmdCautare");
    EXPECT_EQ(w->linesRecordset()->value(QStringLiteral("Denumire")).toString(),
              QStringLiteral("D'Artagnan"));
    searchFor(w, QStringLiteral("Denumire"), QStringLiteral("Pi"));
    click(w, "CmdCautare");
    const QStringList names = column(w, Denumire);
    QList<int> found{int(names.indexOf(QStringLiteral("D'Artagnan"))),
                     int(names.indexOf(QStringLiteral("Piulita")))};
    std::sort(found.begin(), found.end());
    EXPECT_EQ(grid->selectedRowNumbers(), found);

    // Letters for a number column: nothing selected, the lines stay, no message.
    searchFor(w, QStringLiteral("Cantitate"), QStringLiteral("abc"));
    click(w, "CmdCautare");
    click(w, "CmdFilter");
    EXPECT_EQ(w->linesRecordset()->recordCount(), 4);
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(u';').toStdString();

    searchFor(w, QStringLiteral("Moneda"), QStringLiteral("usd"));
    click(w, "CmdFilter");
    EXPECT_EQ(column(w, Denumire), QStringList{"Saiba"});
    searchFor(w, QStringLiteral("Tara Origine"), QStringLiteral("DE"));
    click(w, "CmdFilter");
    EXPECT_EQ(sorted(column(w, Denumire)), (QStringList{"Piulita", "Surub"}));
    // The search runs over the lines the filter lets through.
    searchFor(w, QStringLiteral("Denumire"), QStringLiteral("Saiba"));
    click(w, "CmdCautare");
    EXPECT_TRUE(grid->selectedRowNumbers().isEmpty());
    EXPECT_TRUE(dialogs().records().isEmpty());
}

// "Toate inreg" reads the month again as the database now holds it, without the filter, the sort, the
// selection, the typed value or the chosen column.
TEST_F(LineViewWindow, ShowingEveryLineStartsOver) {
    addPurchases();
    auto* w = openSeptember();
    ASSERT_NE(w, nullptr);
    searchFor(w, QStringLiteral("Tara Origine"), QStringLiteral("DE"));
    click(w, "CmdFilter");
    headingClick(w->grid(), Cantitate);
    searchFor(w, QStringLiteral("Denumire"), QStringLiteral("Pi"));
    click(w, "CmdCautare");
    ASSERT_FALSE(w->grid()->selectedRowNumbers().isEmpty());
    company().execute(
        QStringLiteral("UPDATE Intrari_Continut SET Denumire = 'Bolt' WHERE Denumire = 'Surub'"));

    click(w, "CmdToate");
    EXPECT_EQ(sorted(column(w, Denumire)), (QStringList{"Bolt", "D'Artagnan", "Piulita", "Saiba"}));
    EXPECT_TRUE(w->linesRecordset()->sortFields().isEmpty());
    EXPECT_TRUE(w->grid()->selectedRowNumbers().isEmpty());
    EXPECT_TRUE(w->control<QLineEdit>(QStringLiteral("Txt_SearchValue"))->text().isEmpty());
    EXPECT_EQ(w->control<QComboBox>(QStringLiteral("Combo_Field"))->currentIndex(), -1);
    EXPECT_EQ(searchItems(w).size(), 22);
}

// The spreadsheet holds every line loaded for the month and every field of the view, under the field
// names, whatever the grid filters.
TEST_F(LineViewWindow, ExcelTakesEveryLineAndField) {
    addPurchases();
    auto* w = openSeptember();
    ASSERT_NE(w, nullptr);
    searchFor(w, QStringLiteral("Moneda"), QStringLiteral("USD"));
    click(w, "CmdFilter");
    click(w, "Cmd_Excel");
    auto& opener = static_cast<platform::system::RecordingOpener&>(*platform::services().opener);
    ASSERT_EQ(opener.opened.size(), 1);
    const auto cells = test::readSheet(opener.opened[0]);
    QFile::remove(opener.opened[0]);
    EXPECT_EQ(cells[QStringLiteral("A1")].text, QStringLiteral("Document_Numar"));
    EXPECT_EQ(cells[QStringLiteral("Y1")].text, QStringLiteral("Validat"));
    EXPECT_TRUE(cells.contains(QStringLiteral("A5")));
    EXPECT_FALSE(cells.contains(QStringLiteral("A6")));
    EXPECT_EQ(w->linesRecordset()->recordCount(), 1);
}

// The printout: landscape A4 with its own margins, the caption in capitals as header and in the preview's
// title, the footer with the vendor's line; the grid's colours and font come back afterwards.
TEST_F(LineViewWindow, PrintShowsTheCaptionAndRestoresTheGrid) {
    addPurchases();
    auto& s = core::shared();
    s.Login_User_Name = QStringLiteral("ion");
    s.Vendor_Name = QStringLiteral("Soft SRL");
    s.Vendor_Phone = QStringLiteral("0722");
    auto* w = openSeptember();
    ASSERT_NE(w, nullptr);
    click(w, "CmdPrint");
    ASSERT_EQ(dialogs().previews().size(), 1);
    const auto& preview = dialogs().previews().front();
    EXPECT_EQ(preview.settings.previewTitle,
              QStringLiteral("Quorendo  REPORT - INTRARI DIN PERIOADA: 9 - 2023"));
    EXPECT_EQ(preview.settings.orientation, QPageLayout::Landscape);
    EXPECT_EQ(preview.settings.paper, QPageSize::A4);
    EXPECT_EQ((QList<int>{preview.settings.marginLeft, preview.settings.marginRight,
                          preview.settings.marginTop, preview.settings.marginBottom}),
              (QList<int>{567, 567, 600, 100}));
    EXPECT_EQ(preview.settings.pageFooter, QStringLiteral("Pagina : \\p din \\P   / User Name:ion") +
                                               QString(13, QLatin1Char('\t')) +
                                               QStringLiteral("Soft SRL - Tel: 0722"));
    bool boldHeader = false;
    for (const auto& item : preview.model.pages[0].items)
        if (item.text == QStringLiteral("INTRARI DIN PERIOADA: 9 - 2023"))
            boldHeader = item.font.bold();
    EXPECT_TRUE(boldHeader);
    EXPECT_TRUE(w->grid()->alternatingRows());
    EXPECT_EQ(w->grid()->fontName(), platform::ui::fontnames::MsSansSerif);
}

} // namespace

namespace {

// The demonstration company as it ships: its month shows in both views.
class DemoLineViews : public test::DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        core::resetShared();
        registerLineViewForms();
        const QString images = QStringLiteral(QO_SHARE_PATH "/Database/");
        auto s = server();
        s.attach(QLatin1String(platform::db::CommonDatabase),
                 images + QStringLiteral("Rizor_Udirorore_Data.mdf"));
        s.attach(QStringLiteral("QO_Demo"), images + QStringLiteral("QO_Demo_Data.mdf"));
        core::shared().Company_Connection =
            std::make_shared<platform::db::Connection>(open(QStringLiteral("QO_Demo")));
    }
    void TearDown() override {
        test::discardWindows();
        core::resetShared();
        DbFixture::TearDown();
    }
};

TEST_F(DemoLineViews, TheDemoMonthShowsInBothViews) {
    for (const auto& [kind, column] : {std::pair{&Purchase_Line_View(), "Document_Intern_Data"},
                                       std::pair{&Export_Line_View(), "Data_Livrarii"}}) {
        auto& filter = core::shared().Period_Filter;
        filter = {};
        filter.yearEquals(QLatin1String(column), 2024);
        filter.monthEquals(QLatin1String(column), 2);
        auto* w = registry().load<Frm_Line_View>(QLatin1String(kind->window));
        ASSERT_NE(w, nullptr) << kind->window;
        ASSERT_TRUE(w->linesRecordset()) << kind->window;
        EXPECT_GT(w->linesRecordset()->recordCount(), 0) << kind->window;
        EXPECT_EQ(w->grid()->gridColumnCount(), kind->columnCount);
        registry().unload(w);
    }
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(u';').toStdString();
}

} // namespace

// The customs tariff browser over a small tariff of the test's own, opened as the menu opens it: the
// count in the caption, the notes pane, the drill-down with the parent's code bound, level 8, the
// typing search and the search dialog, "Toate inregistrarile", the explanatory notes and what the menu
// writes on the real grid.
#include "reference/reference_support.h"

#include "login/menu_dispatch.h"
#include "platform/forms/action_button.h"
#include "platform/forms/stub_form.h"
#include "platform/grid/column_width.h"
#include "platform/grid/recordset_model.h"
#include "platform/report/print_settings.h"
#include "platform/system/fakes.h"
#include "platform/ui/twips.h"
#include "platform/xlsx_support.h"
#include "reference/frm_cautare.h"
#include "reference/frm_hs.h"

#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

namespace qo::test {
namespace {

using login::MenuDispatcher;
using platform::forms::Form;
using platform::forms::registry;
using platform::grid::Grid;
using reference::Frm_HS;

// Two sections (one whose code holds an apostrophe), chapters with and without headings, and the
// codes of two subheadings, one of them also in a closed past year. Rows stand out of order.
const char* const Tariff = R"(
DELETE FROM HS_8; DELETE FROM HS_6; DELETE FROM HS_4; DELETE FROM HS_2; DELETE FROM HS_1;
INSERT INTO HS_1 VALUES ('II', 'Produse vegetale', NULL);
INSERT INTO HS_1 VALUES ('I', 'Animale vii; produse animale', 'Nota sectiunii I');
INSERT INTO HS_1 VALUES ('X''1', 'Sectiune de proba', 'Nota X');
INSERT INTO HS_2 VALUES ('02', 'Carne si organe comestibile', NULL, 'I');
INSERT INTO HS_2 VALUES ('01', 'Animale vii', 'Nota capitolului 1', 'I');
INSERT INTO HS_2 VALUES ('06', 'Plante vii', 'Nota capitolului 6', 'II');
INSERT INTO HS_2 VALUES ('99', 'Capitol de proba', NULL, 'X''1');
INSERT INTO HS_4 VALUES ('0102', 'Animale vii din specia bovine', '01');
INSERT INTO HS_4 VALUES ('0101', 'Cai, magari, catari si bardou, vii', '01');
INSERT INTO HS_4 VALUES ('0201', 'Carne de bovine, proaspata sau refrigerata', '02');
INSERT INTO HS_4 VALUES ('8471', 'Masini automate de prelucrare a datelor', '84');
INSERT INTO HS_6 VALUES ('010129', 'Altii', '0101');
INSERT INTO HS_6 VALUES ('010121', 'Reproducatori de rasa pura', '0101');
INSERT INTO HS_6 VALUES ('847130', 'Masini automate portabile de prelucrare a datelor', '8471');
INSERT INTO HS_8 VALUES ('01012990', '010129900000', 'Altii', 'p/st', 2024, NULL, '010129');
INSERT INTO HS_8 VALUES ('01012100', '010121000000', 'Reproducatori de rasa pura', 'p/st', 2024, NULL, '010121');
INSERT INTO HS_8 VALUES ('01012100', '010121000000', 'Reproducatori (anul trecut)', 'p/st', 2023, 2023, '010121');
INSERT INTO HS_8 VALUES ('01012910', '010129100000', 'Pentru sacrificare', 'p/st', 2024, NULL, '010129');
INSERT INTO HS_8 VALUES ('84713000', '847130000000', 'Masini automate portabile, cu greutate de maximum 10 kg',
                         'p/st', 2024, NULL, '847130');
INSERT INTO HS_8 VALUES ('84713000', '847130000010', 'Masini automate portabile (extensie nationala)', NULL, 2024,
                         NULL, '847130');
)";

// A stand-in for the explanatory notes window with the box the browser writes.
class NotesStandIn : public platform::forms::Form {
public:
    NotesStandIn() {
        setObjectName(QStringLiteral("Frm_Explicativ"));
        auto* box = new QLineEdit(this);
        box->setObjectName(QStringLiteral("Txt_CodVamal"));
    }
};

// The browser's surroundings: the main window's and the explanatory notes' stand-ins.
class TariffWindows : public ReferenceTest {
protected:
    void SetUp() override {
        ReferenceTest::SetUp();
        auto& s = core::shared();
        s.Extra_Width = 1200; // a screen wider than designed: "the rest" follows the grid's loaded width
        registry().registerForm<NotesStandIn>(QStringLiteral("Frm_Explicativ"));
        platform::forms::registerStubForm(QStringLiteral("Frm_Meniu_Principal"));
        registry().show(registry().load(QStringLiteral("Frm_Meniu_Principal")));
    }

    // The browser as the menu item opens it.
    Frm_HS* openFromMenu(const char* item) {
        MenuDispatcher::run(QLatin1String(item));
        QApplication::processEvents();
        EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(QLatin1Char('\n')).toStdString();
        return browser();
    }
    static Frm_HS* browser() { return registry().find<Frm_HS>(QLatin1String(Frm_HS::Name)); }
    static Grid* grid(Frm_HS* hs) { return hs->control<Grid>(QStringLiteral("Grid_HS")); }
    static QStringList shownColumn(Frm_HS* hs, int column) {
        QStringList out;
        const auto* model = grid(hs)->recordsetModel();
        for (int row = 0; row < model->dataRowCount(); ++row)
            out << model->value(row, column).toString();
        return out;
    }
    static QStringList headings(Grid* g) {
        QStringList out;
        for (int col = 0; col < g->gridColumnCount(); ++col)
            out << g->model()->headerData(col, Qt::Horizontal).toString();
        return out;
    }
    static QString notes(Frm_HS* hs) {
        return hs->control<QPlainTextEdit>(QStringLiteral("Txt_Comentarii"))->toPlainText();
    }
    static bool shown(Frm_HS* hs, const char* control) {
        return !hs->findControl(QLatin1String(control))->isHidden();
    }
    // The drill-down from the grid's row: the browser that opens in place of this one.
    Frm_HS* drillDownFrom(Frm_HS* hs, int row) {
        EXPECT_TRUE(grid(hs)->setCurrentCell(row, 0));
        hs->control<QPushButton>(QStringLiteral("CmdLink"))->click();
        QApplication::processEvents();
        EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(QLatin1Char('\n')).toStdString();
        return browser();
    }
    static void activateAgain(Frm_HS* hs) {
        registry().activate(registry().find(QStringLiteral("Frm_Meniu_Principal")));
        registry().activate(hs);
    }
};

// The tariff of the common database as its shipped scripts build it (the shipped image is built from
// the same scripts).
using ShippedTariff = TariffWindows;

TEST_F(ShippedTariff, SectionsShowTheirRealCountWithTheNotesPane) {
    Frm_HS* hs = openFromMenu("HS_1");
    ASSERT_NE(hs, nullptr);
    EXPECT_EQ(hs->windowTitle(), QStringLiteral("SECTIUNI -  Total Inregistrari :  21"));
    EXPECT_TRUE(shown(hs, "Txt_Comentarii"));
    EXPECT_FALSE(shown(hs, "CmdExplicativ"));
}

// The small tariff above in place of the shipped one.
class TariffBrowser : public TariffWindows {
protected:
    void SetUp() override {
        TariffWindows::SetUp();
        common().executeScript(QString::fromLatin1(Tariff));
    }
};

TEST_F(TariffBrowser, SectionsShowTheirCountOnceTheNotesOfTheCurrentRowAndNoExplanatoryNotes) {
    Frm_HS* hs = openFromMenu("HS_1");
    ASSERT_NE(hs, nullptr);
    EXPECT_EQ(hs->windowTitle(), QStringLiteral("SECTIUNI -  Total Inregistrari :  3"));
    activateAgain(hs);
    activateAgain(hs);
    EXPECT_EQ(hs->windowTitle(), QStringLiteral("SECTIUNI -  Total Inregistrari :  3"));

    EXPECT_EQ(shownColumn(hs, 0), (QStringList{"I", "II", "X'1"}));
    EXPECT_TRUE(shown(hs, "Txt_Comentarii"));
    EXPECT_FALSE(shown(hs, "CmdExplicativ"));
    EXPECT_TRUE(shown(hs, "CmdLink"));
    EXPECT_EQ(hs->control<QPushButton>(QStringLiteral("CmdLink"))->text(),
              QStringLiteral("Legatura Capitole"));
    EXPECT_TRUE(grid(hs)->isColumnHidden(2)) << "the note shows in the pane, not in the grid";

    // The pane follows the row; a Null note leaves it empty.
    EXPECT_EQ(notes(hs), QStringLiteral("Nota sectiunii I"));
    grid(hs)->setCurrentCell(1, 1);
    EXPECT_EQ(notes(hs), QString());
    grid(hs)->setCurrentCell(2, 0);
    EXPECT_EQ(notes(hs), QStringLiteral("Nota X"));
}

TEST_F(TariffBrowser, DrillDownBindsTheParentsCodeAndOpensTheNextLevelInPlaceOfTheBrowser) {
    Frm_HS* chapters = openFromMenu("HS_2");
    ASSERT_NE(chapters, nullptr);
    EXPECT_EQ(chapters->windowTitle(), QStringLiteral("CAPITOLE -  Total Inregistrari :  4"));
    ASSERT_NE(registry().load(QStringLiteral("Frm_Explicativ")), nullptr);

    // Chapter 01 (the first row) to its headings.
    Frm_HS* headings = drillDownFrom(chapters, 0);
    ASSERT_NE(headings, nullptr);
    EXPECT_NE(headings, chapters);
    const auto& s = core::shared();
    EXPECT_EQ(s.Tariff_Level, 4);
    EXPECT_EQ(s.Tariff_Params, QVariantList{QStringLiteral("01")});
    EXPECT_FALSE(s.Tariff_Sql.contains(QLatin1String("01"))) << s.Tariff_Sql.toStdString();
    EXPECT_EQ(headings->windowTitle(), QStringLiteral("GRUPE -  Total Inregistrari :  2"));
    EXPECT_EQ(shownColumn(headings, 0), (QStringList{"0101", "0102"}));
    EXPECT_FALSE(shown(headings, "Txt_Comentarii"));
    EXPECT_EQ(headings->control<QPushButton>(QStringLiteral("CmdLink"))->text(),
              QStringLiteral("Legatura HS6"));
    EXPECT_EQ(registry().find(QStringLiteral("Frm_Explicativ")), nullptr) << "every other window closes";
    EXPECT_NE(registry().find(QStringLiteral("Frm_Meniu_Principal")), nullptr);

    // On to the codes of subheading 010129: row height 400, the year out of sight, no way further down.
    Frm_HS* subheadings = drillDownFrom(headings, 0);
    ASSERT_NE(subheadings, nullptr);
    EXPECT_EQ(subheadings->control<QPushButton>(QStringLiteral("CmdLink"))->text(),
              QStringLiteral("Legatura Cod vamal"));
    Frm_HS* codes = drillDownFrom(subheadings, 1);
    ASSERT_NE(codes, nullptr);
    EXPECT_EQ(shownColumn(codes, 1), (QStringList{"010129100000", "010129900000"}));
    EXPECT_EQ(grid(codes)->verticalHeader()->defaultSectionSize(), platform::ui::twipsToPixels(400));
    EXPECT_FALSE(shown(codes, "CmdLink"));
    EXPECT_TRUE(grid(codes)->isColumnHidden(4));
}

TEST_F(TariffBrowser, DrillDownFromAnEmptyParentOrAQuotedCodeAndTheWholeLevelAgain) {
    // Chapter 06 has no headings: level 4 opens empty with the count 0.
    Frm_HS* chapters = openFromMenu("HS_2");
    ASSERT_NE(chapters, nullptr);
    Frm_HS* none = drillDownFrom(chapters, 2);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->windowTitle(), QStringLiteral("GRUPE -  Total Inregistrari :  0"));
    // ... where the drill-down does nothing and says nothing.
    none->control<QPushButton>(QStringLiteral("CmdLink"))->click();
    EXPECT_EQ(browser(), none);

    // "Toate inregistrarile": every heading, the count renewed only at the next activation.
    none->control<QPushButton>(QStringLiteral("CmdToateInreg"))->click();
    EXPECT_EQ(shownColumn(none, 0), (QStringList{"0101", "0102", "0201", "8471"}));
    EXPECT_TRUE(core::shared().Tariff_Params.isEmpty());
    EXPECT_EQ(none->windowTitle(), QStringLiteral("GRUPE -  Total Inregistrari :  0"));
    activateAgain(none);
    EXPECT_EQ(none->windowTitle(), QStringLiteral("GRUPE -  Total Inregistrari :  4"));
    EXPECT_EQ(headings(grid(none)), (QStringList{"COD", "DESCRIERE"})) << "the menu's captions stay";

    // A section code with an apostrophe travels as a value.
    Frm_HS* sections = openFromMenu("HS_1");
    ASSERT_NE(sections, nullptr);
    Frm_HS* quoted = drillDownFrom(sections, 2);
    ASSERT_NE(quoted, nullptr);
    EXPECT_EQ(shownColumn(quoted, 0), QStringList{"99"});
}

TEST_F(TariffBrowser, CodesListOnlyTheCurrentYearByTwelveDigitCodeAndAreFoundWithTheirUnit) {
    Frm_HS* codes = openFromMenu("HS_8");
    ASSERT_NE(codes, nullptr);
    EXPECT_EQ(codes->windowTitle(), QStringLiteral("Cod Vamal -  Total Inregistrari :  5"));
    EXPECT_EQ(shownColumn(codes, 1),
              (QStringList{"010121000000", "010129100000", "010129900000", "847130000000", "847130000010"}));
    EXPECT_EQ(shownColumn(codes, 4), QStringList(5, QStringLiteral("2024")));
    EXPECT_TRUE(grid(codes)->isColumnHidden(4));
    EXPECT_FALSE(shown(codes, "CmdLink"));
    EXPECT_TRUE(shown(codes, "CmdExplicativ"));
    EXPECT_FALSE(shown(codes, "Txt_Comentarii"));

    // Typing 8471 in the code column goes to the code; the status shows the typed text. Tab adds nothing.
    Grid* g = grid(codes);
    g->setCurrentCell(0, 0);
    g->setFocus();
    QTest::keyClicks(g, QStringLiteral("8471"));
    QTest::keyClick(g, Qt::Key_Tab);
    EXPECT_EQ(core::shared().Incremental_Search_Text, QStringLiteral("8471"));
    EXPECT_EQ(codes->control<QLabel>(QStringLiteral("Label2"))->text(),
              QStringLiteral("In curs de cautare : 8471"));
    EXPECT_EQ(g->cellValue(0).toString(), QStringLiteral("84713000"));
    EXPECT_EQ(g->cellValue(3).toString(), QStringLiteral("p/st"));
}

TEST_F(TariffBrowser, SearchStartsFromTheDrilledDownListAndTheSpreadsheetTakesTheWholeLevel) {
    Frm_HS* subheadings = openFromMenu("HS_6");
    ASSERT_NE(subheadings, nullptr);
    Frm_HS* codes = drillDownFrom(subheadings, 2); // 847130
    ASSERT_NE(codes, nullptr);
    EXPECT_EQ(codes->windowTitle(), QStringLiteral("Cod Vamal -  Total Inregistrari :  2"));

    // "Cautare" in the 12-digit column: the subheading's code and the typed text both bound.
    grid(codes)->setCurrentCell(0, 1);
    QString caption;
    QTimer::singleShot(0, [&] {
        auto* dialog = registry().find(QLatin1String(reference::FRM_cautare::Name));
        ASSERT_NE(dialog, nullptr);
        caption = dialog->windowTitle();
        dialog->control<QLineEdit>(QStringLiteral("StringDeCautat"))->setText(QStringLiteral("847130000010"));
        dialog->control<QRadioButton>(QStringLiteral("Option1"))->click();
        dialog->control<QPushButton>(QStringLiteral("CmdCautare"))->click();
    });
    codes->control<QPushButton>(QStringLiteral("CmdCautare"))->click();
    EXPECT_EQ(caption, QStringLiteral("Caut in coloana: [HS12_COD]"));
    const auto& s = core::shared();
    EXPECT_EQ(s.Search_Params.value(0), QVariant(QStringLiteral("847130")));
    ASSERT_NE(s.Search_Recordset, nullptr);
    EXPECT_EQ(grid(codes)->recordset(), s.Search_Recordset);
    EXPECT_EQ(shownColumn(codes, 1), QStringList{"847130000010"});
    EXPECT_EQ(codes->levelRows()->recordCount(), 2);
    activateAgain(codes);
    EXPECT_EQ(codes->windowTitle(), QStringLiteral("Cod Vamal -  Total Inregistrari :  2"));

    // The spreadsheet gets the level list, not the rows found, the year out of sight included.
    codes->control<QPushButton>(QStringLiteral("Cmd_Excel"))->click();
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(QLatin1Char('\n')).toStdString();
    auto& opener = static_cast<platform::system::RecordingOpener&>(*platform::services().opener);
    ASSERT_EQ(opener.opened.size(), 1);
    const auto cells = readSheet(opener.opened[0]);
    QFile::remove(opener.opened[0]);
    EXPECT_EQ(cells[QStringLiteral("E1")].text, QStringLiteral("AN_START"));
    EXPECT_EQ(cells[QStringLiteral("B2")].text, QStringLiteral("847130000000"));
    EXPECT_EQ(cells[QStringLiteral("B3")].text, QStringLiteral("847130000010"));
    EXPECT_FALSE(cells.contains(QStringLiteral("A4")));
}

TEST_F(TariffBrowser, ExplanatoryNotesGetTheRowsCodeAndTheBrowserStays) {
    Frm_HS* headings = openFromMenu("HS_4");
    ASSERT_NE(headings, nullptr);
    grid(headings)->setCurrentCell(3, 1);
    headings->control<QPushButton>(QStringLiteral("CmdExplicativ"))->click();
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(QLatin1Char('\n')).toStdString();
    Form* notesWindow = registry().find(QStringLiteral("Frm_Explicativ"));
    ASSERT_NE(notesWindow, nullptr);
    EXPECT_TRUE(notesWindow->isVisible());
    EXPECT_EQ(notesWindow->control<QLineEdit>(QStringLiteral("Txt_CodVamal"))->text(),
              QStringLiteral("8471"));
    EXPECT_EQ(browser(), headings);
}

TEST_F(TariffBrowser, MenuWritesLandOnTheRealGridAndStayThroughARebinding) {
    struct Case {
        const char* item;
        QStringList captions;
        QList<int> widths; // twips; -1: the grid's loaded width less 2100
        int wrapColumn;
        int rowHeight;
    };
    const Case cases[] = {
        {"HS_1", {"COD", "DESCRIERE", "HS_1_NOTE"}, {1500, -1}, 1, 400},
        {"HS_6", {"COD", "DESCRIERE"}, {1500, -1}, 1, 400},
        {"HS_8", {"COD 8", "COD 12", "DESCRIERE", "UM SUPL", "AN"}, {1200, 1500, 8000, 1500, 1500}, 2, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        Frm_HS* hs = openFromMenu(c.item);
        ASSERT_NE(hs, nullptr);
        Grid* g = grid(hs);
        // The grid as the window's load left it: the designed width grown by the screen's extra width.
        EXPECT_NEAR(platform::ui::pixelsToTwips(g->width()), 10935 + 1200, 15);
        for (int round = 0; round < 2; ++round) {
            SCOPED_TRACE(round == 0 ? "as opened" : "after Toate inregistrarile");
            EXPECT_EQ(headings(g), c.captions);
            for (int col = 0; col < c.widths.size(); ++col) {
                const int expected = c.widths[col] < 0 ? 10935 + 1200 - 2100 : c.widths[col];
                // A hidden column keeps the width written for it.
                const int shown = g->isColumnHidden(col)
                                      ? g->gridColumn(col).widthTwips
                                      : platform::grid::columnTwips(*g, g->columnWidth(col));
                EXPECT_NEAR(shown, expected, 15) << col;
            }
            for (int col = 0; col < g->gridColumnCount(); ++col)
                EXPECT_EQ(g->gridColumn(col).wordWrap, col == c.wrapColumn) << col;
            EXPECT_EQ(g->rowHeight(0), platform::ui::twipsToPixels(c.rowHeight));
            hs->control<QPushButton>(QStringLiteral("CmdToateInreg"))->click();
        }
    }
}

TEST_F(TariffBrowser, PrintoutIsHeadedByTheCaptionWithItsCountInCapitals) {
    Frm_HS* codes = openFromMenu("HS_8");
    ASSERT_NE(codes, nullptr);
    codes->control<QPushButton>(QStringLiteral("CmdPrint"))->click();
    ASSERT_EQ(dialogs().previews().size(), 1);
    const auto& settings = dialogs().previews()[0].settings;
    EXPECT_EQ(settings.pageHeader, QStringLiteral("COD VAMAL -  TOTAL INREGISTRARI :  5"));
    EXPECT_EQ(settings.marginLeft, 500);
    EXPECT_EQ(settings.marginRight, 200);
}

} // namespace
} // namespace qo::test

// The reference-table list over the shipped lists of the common database, opened as the menu opens it:
// a second request refills the one window, the count part of the caption, the lists' orders and codes,
// and what the menu writes on the real grid.
#include "reference/reference_support.h"

#include "login/menu_dispatch.h"
#include "platform/forms/stub_form.h"
#include "platform/grid/column_width.h"
#include "platform/grid/recordset_model.h"
#include "platform/report/print_settings.h"
#include "platform/ui/twips.h"
#include "reference/frm_lista_tabele.h"

#include <QPushButton>

namespace qo::test {
namespace {

using login::MenuDispatcher;
using platform::forms::registry;
using platform::grid::Grid;
using reference::Frm_Lista_tabele;

// Drives the reference lists through MenuDispatcher::run instead of building the window, so a test
// sees the menu, the shared state and the form registry working together. SetUp shows a stub main
// window first; openFromMenu then dispatches one item and looks the window up by its registered
// name, and the static helpers read that window's grid. Expected counts come from rowsOf at run
// time, so captions hold however many rows the shipped lists have.
class ReferenceListWindow : public ReferenceTest {
protected:
    void SetUp() override {
        ReferenceTest::SetUp();
        // Must be in place before a list is opened: the last test expects a grid 6495 + 600 = 7095
        // twips high.
        core::shared().Extra_Height = 600;
        platform::forms::registerStubForm(QStringLiteral("Frm_Meniu_Principal"));
        registry().show(registry().load(QStringLiteral("Frm_Meniu_Principal")));
    }

    Frm_Lista_tabele* openFromMenu(const char* item) {
        MenuDispatcher::run(QLatin1String(item));
        // Lets work queued by the opening run before the window is looked at.
        QApplication::processEvents();
        // A message raised while opening fails the test with its text, but the lookup still runs;
        // the result may be null, so callers assert on it first.
        EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(QLatin1Char('\n')).toStdString();
        return registry().find<Frm_Lista_tabele>(QLatin1String(Frm_Lista_tabele::Name));
    }
    static Grid* grid(Frm_Lista_tabele* list) { return list->control<Grid>(QStringLiteral("ListaDate")); }
    // Reads what the grid's model shows, not the recordset; the caller must not ask for more rows
    // than the list has.
    static QStringList shownColumn(Frm_Lista_tabele* list, int column, int rows) {
        QStringList out;
        for (int row = 0; row < rows; ++row)
            out << grid(list)->recordsetModel()->value(row, column).toString();
        return out;
    }
    static QStringList headings(Grid* g) {
        QStringList out;
        for (int col = 0; col < g->gridColumnCount(); ++col)
            out << g->model()->headerData(col, Qt::Horizontal).toString();
        return out;
    }
    // Takes the table name, which can differ from the menu item: the item UM_Supl is counted in
    // the table UM.
    qint64 rowsOf(const char* table) const {
        return common().scalar(QStringLiteral("SELECT COUNT(*) FROM ") + QLatin1String(table)).toLongLong();
    }
};

TEST_F(ReferenceListWindow, CurrenciesAskedForWhileTheCountriesAreOpenRefillTheOneWindow) {
    Frm_Lista_tabele* countries = openFromMenu("Tari");
    ASSERT_NE(countries, nullptr);
    const QString countryCaption =
        QStringLiteral("TARI -  Total Inregistrari :  ") + QString::number(rowsOf("Tari"));
    EXPECT_EQ(countries->windowTitle(), countryCaption);
    // Back from the main window: one count part.
    registry().activate(registry().find(QStringLiteral("Frm_Meniu_Principal")));
    // The second activation would show a count that is appended to the caption instead of rebuilt.
    registry().activate(countries);
    EXPECT_EQ(countries->windowTitle(), countryCaption);

    Frm_Lista_tabele* currencies = openFromMenu("Monezi");
    ASSERT_NE(currencies, nullptr);
    // Counted by name over the loaded forms, because find returns one window even if two were
    // open.
    int lists = 0;
    for (auto* form : registry().loaded())
        lists += form->objectName() == QLatin1String(Frm_Lista_tabele::Name);
    EXPECT_EQ(lists, 1);
    EXPECT_EQ(currencies->windowTitle(),
              QStringLiteral("MONEZI -  Total Inregistrari :  ") + QString::number(rowsOf("Monezi")));
    EXPECT_EQ(headings(grid(currencies)), (QStringList{"COD", "DESCRIERE "}));
    EXPECT_EQ(grid(currencies)->recordset()->recordCount(), rowsOf("Monezi"));
    EXPECT_TRUE(shownColumn(currencies, 0, int(rowsOf("Monezi"))).contains(QStringLiteral("CHF")));
    EXPECT_NE(registry().find(QStringLiteral("Frm_Meniu_Principal")), nullptr);
}

TEST_F(ReferenceListWindow, MemberStatesByAccessionDateThenCodeAndTransactionCodesWithTheirPoint) {
    Frm_Lista_tabele* members = openFromMenu("Tari_UE");
    ASSERT_NE(members, nullptr);
    // GR stands after IE, which code order alone would reverse: the accession date sorts first,
    // and the code only orders states that joined together.
    EXPECT_EQ(shownColumn(members, 0, 9),
              (QStringList{"BE", "DE", "FR", "IT", "LU", "NL", "DK", "IE", "GR"}));
    EXPECT_EQ(headings(grid(members)), (QStringList{"COD", "DESCRIERE TARA", "Data Aderarii"}));
    const QList<int> widths = {1500, 3500, 1500};
    for (int col = 0; col < widths.size(); ++col)
        EXPECT_NEAR(platform::grid::columnTwips(*grid(members), grid(members)->columnWidth(col)), widths[col],
                    15)
            << col;

    Frm_Lista_tabele* natures = openFromMenu("Nat_Tranzactiei");
    ASSERT_NE(natures, nullptr);
    EXPECT_EQ(shownColumn(natures, 0, 4), (QStringList{"1.1", "1.2", "1.3", "1.4"}));
    EXPECT_EQ(headings(grid(natures)), (QStringList{"COD", "DESCRIERE "}));
}

TEST_F(ReferenceListWindow, TheRestOfTheGridGoesToTheDescriptionAndThePrintoutCarriesTheCount) {
    Frm_Lista_tabele* units = openFromMenu("UM_Supl");
    ASSERT_NE(units, nullptr);
    Grid* g = grid(units);
    EXPECT_NEAR(platform::ui::pixelsToTwips(g->width()), 11295, 15);
    EXPECT_NEAR(platform::ui::pixelsToTwips(g->height()), 6495 + 600, 15) << "grown by the extra height";
    EXPECT_NEAR(platform::grid::columnTwips(*g, g->columnWidth(0)), 1500, 15);
    // The description gets the grid's width less 2100: 11295 - 2100 = 9195 twips.
    EXPECT_NEAR(platform::grid::columnTwips(*g, g->columnWidth(1)), 11295 - 2100, 15);

    units->control<QPushButton>(QStringLiteral("CmdPrint"))->click();
    // Stops here without a preview, since the next line reads the first one.
    ASSERT_EQ(dialogs().previews().size(), 1);
    const auto& settings = dialogs().previews()[0].settings;
    EXPECT_EQ(settings.pageHeader,
              QStringLiteral("UM SUPLIMENTARE -  TOTAL INREGISTRARI :  ") + QString::number(rowsOf("UM")));
    EXPECT_EQ(settings.marginLeft, 1000);
    EXPECT_EQ(settings.marginRight, 567);
}

} // namespace
} // namespace qo::test

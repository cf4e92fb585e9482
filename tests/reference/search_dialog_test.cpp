// The search dialog over lists of the common database: the four options, the list's own condition,
// values and order kept, no rows found, and the caller's grid rebound only to rows found.
#include "reference/reference_support.h"

#include "platform/db/field.h"
#include "platform/forms/action_button.h"
#include "reference/frm_cautare.h"
#include "reference/search_request.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>

namespace qo::test {
namespace {

namespace ado = platform::db::ado;
using core::RecordsetAccess;
using platform::forms::registry;
using reference::SearchOption;

// The customs codes of one tariff year and of the years before it.
const QString TariffList = QStringLiteral(
    "SELECT HS8_COD, DESCRIERE, Pret FROM Tarif_Test WHERE AN_END IS NULL ORDER BY HS8_COD DESC");

// Searches a small tariff table either through the modal dialog, with searchFromGrid, or by
// filling the shared search fields and calling Execute_Search. In both ways the outcome is read
// from the return value, from Search_Recordset in the shared state and, where a grid takes part,
// from the recordset bound to it. The fixture keeps the original list, so a test can tell a
// rebound grid from one left alone.
class SearchDialog : public ReferenceTest {
protected:
    void SetUp() override {
        ReferenceTest::SetUp();
        // Row 2 has an AN_END and so falls outside TariffList. The other five are listed by
        // descending code: 05000000, 04011010, 03011100, 02011000, 01012100. Row 3 carries an
        // apostrophe, row 6 an empty description, and rows 4 and 6 a Null price.
        createTable(common(), "Tarif_Test",
                    {{"Id", "INTEGER PRIMARY KEY", ado::Integer, 4, true},
                     {"HS8_COD", "VARCHAR(8)", ado::VarChar, 8},
                     {"DESCRIERE", "VARCHAR(200)", ado::VarChar, 200},
                     {"Pret", "DECIMAL(12,2)", ado::Numeric, 19, false, 12, 2},
                     {"AN_END", "INTEGER", ado::Integer, 4}},
                    {"1, '01012100', 'Cai de rasa pura', 12.50, NULL", "2, '01012900', 'Alti cai', 3, 2023",
                     "3, '02011000', 'Carne O''Neil', 112, NULL",
                     "4, '03011100', 'Pesti ornamentali', NULL, NULL", "5, '04011010', 'Lapte', 7, NULL",
                     "6, '05000000', '', NULL, NULL"});
        list = common().query(TariffList);
        grid.setRecordset(list);
    }

    // The dialog as the caller opens it; `act` runs inside its modal display.
    bool searchFromGrid(int column, RecordsetAccess access,
                        const std::function<void(platform::forms::Form&)>& act) {
        // The current column decides which field is searched: 1 is DESCRIERE, 2 is Pret.
        grid.setCurrentCell(0, column);
        bool acted = false;
        // Queued before the dialog opens, because Open_Search_Dialog returns only after the modal
        // display ends; the timer fires inside that display. Capturing by reference holds because
        // the locals outlive the call.
        QTimer::singleShot(0, [&] {
            auto* dialog = registry().find(QLatin1String(reference::FRM_cautare::Name));
            EXPECT_NE(dialog, nullptr);
            if (dialog && dialog->isVisible()) {
                acted = true;
                act(*dialog);
            }
            // Looked up again because act may already have closed the dialog, leaving the pointer
            // stale. Unloading one that is still open keeps the modal display from waiting
            // forever.
            if (registry().find(QLatin1String(reference::FRM_cautare::Name)))
                registry().unload(dialog);
        });
        const bool found = reference::Open_Search_Dialog(grid, {TariffList, {}, true, access});
        // Tells a search that found nothing from a dialog that was never shown, as both could
        // return false.
        EXPECT_TRUE(acted);
        return found;
    }

    // The text and the option must be set before CmdCautare is clicked, since that click runs the
    // search.
    static void type(platform::forms::Form& dialog, const QString& text, const char* option) {
        dialog.control<QLineEdit>(QStringLiteral("StringDeCautat"))->setText(text);
        dialog.control<QRadioButton>(QLatin1String(option))->click();
        dialog.control<QPushButton>(QStringLiteral("CmdCautare"))->click();
    }

    // Declared before the grid, so the grid is destroyed first, while the list is still held.
    std::shared_ptr<platform::db::Recordset> list;
    platform::grid::Grid grid;
};

TEST_F(SearchDialog, AdvancedSearchKeepsTheListsConditionAndOrderAndFindsEitherWord) {
    QString caption;
    const bool found = searchFromGrid(1, RecordsetAccess::Updatable, [&](platform::forms::Form& dialog) {
        caption = dialog.windowTitle();
        // Option4 is the advanced search, where "-" means either word: "cai" finds 01012100 and
        // "O'Neil" finds 02011000, returned in the list's descending order.
        type(dialog, QStringLiteral("cai - O'Neil"), "Option4");
    });
    EXPECT_TRUE(found);
    EXPECT_EQ(caption, QStringLiteral("Caut in coloana: [DESCRIERE]"));
    EXPECT_EQ(core::shared().Search_Field, QStringLiteral("DESCRIERE"));
    // "Alti cai" belongs to an earlier year: the list's own condition keeps it out.
    ASSERT_EQ(grid.recordset(), core::shared().Search_Recordset);
    EXPECT_EQ(column(*grid.recordset(), 0), QStringList({"02011000", "01012100"}));
    EXPECT_TRUE(grid.recordset()->isUpdatable());
    EXPECT_EQ(registry().find(QLatin1String(reference::FRM_cautare::Name)), nullptr);
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(u'\n').toStdString();
}

TEST_F(SearchDialog, NoRowsSaysSoAndTheDialogStaysUntilRenunta) {
    QString info;
    bool checkedFirst = false;
    const bool found = searchFromGrid(1, RecordsetAccess::ReadOnly, [&](platform::forms::Form& dialog) {
        // Read before any click, so this and the label text below show the state the dialog opens
        // in: Option2, "begins with".
        checkedFirst = dialog.control<QRadioButton>(QStringLiteral("Option2"))->isChecked();
        info = dialog.control<QLabel>(QStringLiteral("LblInfo"))->text();
        type(dialog, QStringLiteral("nimic"), "Option1");
        // Checked inside the modal display, after the failed search and before CmdRenuntaCautare
        // closes the dialog.
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.control<QLabel>(QStringLiteral("LblInfo"))->text(),
                  QStringLiteral("Returneaza inregistrarile care sunt IDENTICE cu expresia de cautat"));
        dialog.control<QPushButton>(QStringLiteral("CmdRenuntaCautare"))->click();
    });
    EXPECT_FALSE(found);
    EXPECT_TRUE(checkedFirst);
    EXPECT_EQ(info, QStringLiteral("Returneaza inregistrarile care INCEP cu expresia de cautat"));
    EXPECT_EQ(dialogs().lines(),
              QStringList({"Mesaj | Nici o inregistrare NU corespunde criteriului de cautare"}));
    EXPECT_EQ(dialogs().records().value(0).icon, platform::dialogs::Icon::Critical);
    // Compares the recordset objects themselves: the grid must still hold the list it had, not an
    // equal copy.
    EXPECT_EQ(grid.recordset(), list);
    EXPECT_EQ(core::shared().Search_Recordset, nullptr);
}

TEST_F(SearchDialog, NumberColumnIsSearchedThroughItsTextAfterTheWarning) {
    const bool found = searchFromGrid(2, RecordsetAccess::ReadOnly, [&](platform::forms::Form& dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Caut in coloana: [Pret]"));
        // Contains "12" matches the prices 12.50 and 112; 7 does not match, nor do the Null
        // prices. The warning is only shown, and the search still runs.
        type(dialog, QStringLiteral("12"), "Option3");
    });
    EXPECT_TRUE(found);
    EXPECT_EQ(dialogs().lines(),
              QStringList(
                  {"Mesaj | In aceasta coloana cautarea nu se poate realiza, rezultate obtinute inexacte"}));
    EXPECT_EQ(column(*grid.recordset(), 0), QStringList({"02011000", "01012100"}));
    EXPECT_FALSE(grid.recordset()->isUpdatable());
}

TEST_F(SearchDialog, EachOptionReturnsOnlyMatchingRowsOfTheList) {
    struct Case {
        SearchOption option;
        const char* typed;
        QStringList codes; // empty: nothing found
    };
    // The empty text begins every description, so all five listed rows return, while as an exact
    // match it finds only the empty one. A typed "%" is a plain character and finds nothing.
    // "rasa" stands inside a description, not at its start. Letter case is ignored throughout.
    const Case cases[] = {
        {SearchOption::Exact, "Carne O'Neil", {"02011000"}},
        {SearchOption::Exact, "carne o'neil", {"02011000"}},
        {SearchOption::Exact, "", {"05000000"}},
        {SearchOption::BeginsWith, "", {"05000000", "04011010", "03011100", "02011000", "01012100"}},
        {SearchOption::BeginsWith, "CAI", {"01012100"}},
        {SearchOption::BeginsWith, "rasa", {}},
        {SearchOption::Contains, "O'N", {"02011000"}},
        {SearchOption::Contains, "%", {}},
        {SearchOption::Advanced, "RASA + cai", {"01012100"}},
        {SearchOption::Advanced, "cai + lapte", {}},
        {SearchOption::Advanced, "lapte - pesti", {"04011010", "03011100"}},
    };
    // Execute_Search takes the list, the field and the grid from the shared state, so these are
    // filled by hand here in place of the dialog.
    auto& s = core::shared();
    s.Search_Source_Sql = TariffList;
    s.Search_Field = QStringLiteral("DESCRIERE");
    s.Search_Grid = &grid;
    s.Search_On_Common_Db = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case starts without a result and with the full list bound; otherwise rows found by
        // the case before could pass for this one's.
        s.Search_Recordset.reset();
        grid.setRecordset(list);
        const bool found = reference::Execute_Search(QString::fromUtf8(c.typed), c.option);
        EXPECT_EQ(found, !c.codes.isEmpty());
        if (found)
            EXPECT_EQ(column(*grid.recordset(), 0), c.codes);
        else
            EXPECT_EQ(grid.recordset(), list);
    }
}

// A grouped list with a value of its own: the condition goes before the grouping, the list's value first.
TEST_F(SearchDialog, GroupedListWithABoundValueReturnsOnlyItsMatchingRows) {
    createTable(common(), "Miscari_Test",
                {{"Id", "INTEGER PRIMARY KEY", ado::Integer, 4, true},
                 {"Grupa", "VARCHAR(20)", ado::VarChar, 20},
                 {"Tip", "VARCHAR(5)", ado::VarChar, 5}},
                {"1, 'Fructe', 'I'", "2, 'Fructe', 'I'", "3, 'Legume', 'I'", "4, 'Fructe', 'O'",
                 "5, 'Fierare', 'O'", "6, 'Fier vechi', 'I'"});
    auto& s = core::shared();
    s.Search_Source_Sql = QStringLiteral("SELECT Grupa, COUNT(*) AS \"Numar\" FROM Miscari_Test WHERE Tip = "
                                         "? GROUP BY Grupa ORDER BY Grupa DESC");
    // Belongs to the list's own placeholder in Tip = ?, so it must be bound before the typed text.
    s.Search_Params = {QStringLiteral("I")};
    s.Search_Field = QStringLiteral("Grupa");
    s.Search_On_Common_Db = true;
    // Of the rows with Tip 'I', "f" keeps two of Fructe and one of Fier vechi. Fierare has Tip
    // 'O', and the fourth row of Fructe is not counted for the same reason. No grid is set, so the
    // result is read from Search_Recordset.
    ASSERT_TRUE(reference::Execute_Search(QStringLiteral("f"), SearchOption::BeginsWith));
    auto& found = *s.Search_Recordset;
    EXPECT_EQ(column(found, 0), QStringList({"Fructe", "Fier vechi"}));
    EXPECT_EQ(column(found, 1), QStringList({"2", "1"}));
    EXPECT_FALSE(found.isUpdatable());
}

TEST_F(SearchDialog, ListOfTheCompanyDatabaseIsSearchedThere) {
    // The table is created only in the company database, so the search succeeds only if
    // Search_On_Common_Db = false sends it there.
    createTable(company(), "Parteneri_Test",
                {{"Cod", "VARCHAR(10) PRIMARY KEY", ado::VarChar, 10, true},
                 {"Nume", "VARCHAR(40)", ado::VarChar, 40}},
                {"'P1', 'Alfa SRL'", "'P2', 'Beta SA'"});
    auto& s = core::shared();
    s.Search_Source_Sql = QStringLiteral("SELECT Cod, Nume FROM Parteneri_Test");
    s.Search_Field = QStringLiteral("Nume");
    s.Search_On_Common_Db = false;
    ASSERT_TRUE(reference::Execute_Search(QStringLiteral("beta"), SearchOption::BeginsWith));
    EXPECT_EQ(column(*s.Search_Recordset, 0), QStringList({"P2"}));
}

} // namespace
} // namespace qo::test

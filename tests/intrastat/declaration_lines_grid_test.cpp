// The declaration lines grid on a plain grid laid out as the editor lays it out, over the company's
// INTRASTAT lines, with a context standing in for the editor: storing a line (month key, "RO", mandatory
// values), the code look-ups and pick lists, the delete question, the heading sort and its failure, Esc then
// Esc, data errors.
#include "declaration_lines_support.h"
#include "intrastat/declaration_lines_grid.h"
#include "server/common_procedures.h"

#include <QLabel>
#include <QVBoxLayout>

namespace qo::test {
namespace {

namespace dialogs = platform::dialogs;
namespace Col = intrastat::declaration_column;

const QString LinesQuery = intrastat::Declaration_Lines_Select();

// The editor as far as the grid sees it: the month boxes, the status line, and the lines reopened in an
// order, the window's loading steps and the totals counted.
using platform::grid::Grid;

class LinesGridTestContext : public intrastat::DeclarationLinesContext {
public:
    LinesGridTestContext(Grid& grid, platform::db::Connection& company) : grid_(grid), company_(company) {}

    intrastat::DeclarationMonth month() const override { return month_; }
    void afterLinesChange() override { ++totals; }
    void reopenLines(const QString& order) override {
        ++reopens;
        if (failReopen)
            throw Error(-2147217900, QStringLiteral("no such column"));
        const auto filter = core::shared().Intrastat_Filter;
        auto lines =
            company_.query(LinesQuery + filter.sql() + QStringLiteral(" ORDER BY ") + order, filter.params());
        grid_.setRecordset(lines);
        layOut();
    }
    void reloadWindow() override {
        ++reloads;
        failReopen = false;
        reopenLines(QStringLiteral("Pozitia"));
    }
    QLabel* messageLabel() const override { return label.get(); }
    platform::forms::Form* ownerForm() const override { return nullptr; }

    void layOut() { intrastat::Format_Declaration_Grid(grid_, month_.tip); }

    intrastat::DeclarationMonth month_{"I", "RO123", "2016", "3"};
    std::unique_ptr<QLabel> label = std::make_unique<QLabel>();
    int totals = 0;
    int reopens = 0;
    int reloads = 0;
    bool failReopen = false;

private:
    Grid& grid_;
    platform::db::Connection& company_;
};

class DeclarationLinesGridTest : public DeclarationLinesFixture {
protected:
    void SetUp() override {
        DeclarationLinesFixture::SetUp();
        window = std::make_unique<QWidget>();
        grid = new Grid(window.get());
        auto* layout = new QVBoxLayout(window.get());
        layout->addWidget(grid);
        context = std::make_unique<LinesGridTestContext>(*grid, company());
        context->reopenLines(QStringLiteral("Pozitia"));
        context->reopens = 0;
        events = std::make_unique<intrastat::DeclarationLinesGrid>(*grid, *context);
        window->resize(1400, 400);
        window->show();
        QApplication::processEvents();
    }
    void TearDown() override {
        events.reset();
        context.reset();
        window.reset();
        DeclarationLinesFixture::TearDown();
    }

    std::unique_ptr<QWidget> window;
    std::unique_ptr<LinesGridTestContext> context;
    std::unique_ptr<intrastat::DeclarationLinesGrid> events;
};

// Whatever the line held in its key and in the month's own country column, the month's key and "RO" are
// stored: "RO" in Tara_Dest on arrivals, in Tara_Exp on dispatches. Empty supplementary cells are fine.
TEST_F(DeclarationLinesGridTest, ANewLineIsStoredWithTheMonthsKeyAndRO) {
    const struct {
        const char* tip;
        int position;
        const char* exp;
        const char* dest;
    } cases[] = {{"I", 7, "FR", "RO"}, {"O", 8, "RO", "DE"}};
    for (const auto& c : cases) {
        context->month_.tip = QLatin1String(c.tip);
        ASSERT_TRUE(grid->setCurrentCell(lineCount(), Col::Pozitia));
        ASSERT_TRUE(grid->setCellValue(Col::Pozitia, c.position));
        fillLine();
        ASSERT_TRUE(grid->setCellValue(Col::TIP, QStringLiteral("X")));
        ASSERT_TRUE(grid->setCellValue(Col::Luna, QStringLiteral("12")));
        const int totalsBefore = context->totals;
        ASSERT_TRUE(grid->commitRow()) << dialogs().lines().join(u'\n').toStdString();
        EXPECT_EQ(context->totals, totalsBefore + 1);
        auto stored = company().query(
            QStringLiteral("SELECT TIP, Cod_Fiscal, Anul, Luna, Tara_Exp, Tara_Dest, Cod_UMS, Val_UMS FROM "
                           "INTRASTAT WHERE Pozitia = ?"),
            {c.position});
        ASSERT_EQ(stored->recordCount(), 1) << c.tip;
        QStringList row;
        for (int f = 0; f < 8; ++f)
            row << (stored->value(f).isNull() ? QStringLiteral("<null>") : stored->value(f).toString());
        EXPECT_EQ(row, (QStringList{QLatin1String(c.tip), "RO123", "2016", "3", QLatin1String(c.exp),
                                    QLatin1String(c.dest), "<null>", "<null>"}));
    }
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(u'\n').toStdString();
}

// The first blank mandatory column, in the order 0-12 then 16-18, is named; the line stays in edit and
// nothing reaches the table.
TEST_F(DeclarationLinesGridTest, ABlankMandatoryValueKeepsTheLineInEdit) {
    const struct {
        QList<QPair<int, QVariant>> blanks;
        const char* caption;
    } cases[] = {
        {{{Col::Pozitia, QVariant()}}, "Poz"},
        {{{Col::Mod_Transp, QString()}, {Col::Descriere, QStringLiteral(" ")}}, "Descriere"},
        {{{Col::Mod_Transp, QStringLiteral(" ")}}, "Mod transp"},
        {{{Col::Net, QVariant()}, {Col::Nat_Tranz, QString()}}, "Net [Kg]"},
        {{{Col::Incoterms, QString()}, {Col::Cod_UMS, QString()}, {Col::VAT_Tara, QString()}},
         "Cond livrare"},
    };
    for (const auto& c : cases) {
        dialogs().clear();
        ASSERT_TRUE(grid->setCurrentCell(0, Col::Descriere));
        for (const auto& [column, value] : c.blanks)
            ASSERT_TRUE(grid->setCellValue(column, value));
        EXPECT_FALSE(grid->commitRow());
        ASSERT_EQ(dialogs().records().size(), 1) << c.caption;
        EXPECT_EQ(dialogs().records()[0].line(), QStringLiteral("EROARE | ") + QLatin1String(c.caption) +
                                                     QStringLiteral("  -  Obligatoriu de completat !"));
        EXPECT_EQ(dialogs().records()[0].icon, dialogs::Icon::Critical);
        EXPECT_TRUE(grid->rowChanged());
        grid->discardRowChanges();
    }
    EXPECT_EQ(storedColumn(QStringLiteral("Mod_Transp")), (QStringList{"3", "3", "3"}));
    EXPECT_EQ(context->totals, 0);
}

// A typed code that the list knows is taken as the list writes it, with what it brings; the status line
// tells what was found.
TEST_F(DeclarationLinesGridTest, KnownCodesAreTakenFromTheirLists) {
    const struct {
        int column;
        const char* typed;
        const char* stored;
        const char* status;
    } cases[] = {
        {Col::Cod_NC, "22222222", "22222222", "VALOARE GASITA: 22222222 : Cu unitate 2016"},
        {Col::Tara_Orig, "fr", "FR", "VALOARE GASITA: FR : Franta"},
        {Col::Tara_Exp, "at", "AT", "VALOARE GASITA: AT : Austria"},
        {Col::VAT_Tara, "IT", "IT", "VALOARE GASITA: IT : Italia"},
        {Col::Cod_UMS, "P/ST", "p/st", "VALOARE GASITA: p/st : Numar de bucati"},
        {Col::Nat_Tranz, "2.1", "2.1", "VALOARE GASITA: 2.1 : Returnarea bunurilor"},
        {Col::Incoterms, "exw", "EXW", "VALOARE GASITA: EXW : "},
        {Col::Mod_Transp, "4", "4", "VALOARE GASITA: 4 : "},
    };
    for (const auto& c : cases) {
        typeCell(0, c.column, QLatin1String(c.typed));
        EXPECT_EQ(text(c.column), QLatin1String(c.stored)) << c.typed;
        EXPECT_TRUE(context->label->text().startsWith(QLatin1String(c.status)))
            << c.typed << ": " << context->label->text().toStdString();
    }
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(u'\n').toStdString();
    // The customs code brought its description and unit; a code without a unit empties the unit.
    EXPECT_EQ(text(Col::Descriere), QStringLiteral("Cu unitate 2016"));
    typeCell(0, Col::Cod_NC, QStringLiteral("33333333"));
    EXPECT_EQ(text(Col::Descriere), QStringLiteral("Fara unitate 2016"));
    EXPECT_TRUE(text(Col::Cod_UMS) == "" || text(Col::Cod_UMS) == "<null>")
        << text(Col::Cod_UMS).toStdString();
    ASSERT_TRUE(grid->commitRow()) << dialogs().lines().join(u'\n').toStdString();
    EXPECT_EQ(storedColumn(QStringLiteral("Nat_Tranz")), (QStringList{"2.1", "1.1", "1.1"}));
    EXPECT_EQ(events->Declaration_Year(), 2016);
}

// A code the list does not hold is reported, then the pick list of the same list opens: the customs codes
// of the declaration year only, the natures as "A.B". The choice is what the cell keeps.
TEST_F(DeclarationLinesGridTest, AnUnknownCodeOpensThePickList) {
    QStringList offered;
    pickOnOpen(&offered, QStringLiteral("22222222"));
    typeCell(0, Col::Cod_NC, QStringLiteral("11111111"));
    EXPECT_EQ(offered, (QStringList{"22222222", "33333333"}));
    ASSERT_EQ(dialogs().records().size(), 1);
    EXPECT_EQ(dialogs().records()[0].line(), QStringLiteral("Mesaj | NU GASESC : 11111111"));
    EXPECT_EQ(dialogs().records()[0].icon, dialogs::Icon::Critical);
    EXPECT_EQ(text(Col::Cod_NC), QStringLiteral("22222222"));
    EXPECT_EQ(text(Col::Cod_UMS), QStringLiteral("p/st"));
    EXPECT_TRUE(context->label->text().startsWith(QStringLiteral("VALOARE GASITA: 22222222")))
        << context->label->text().toStdString();
    EXPECT_EQ(platform::forms::registry().find(QLatin1String(reference::Frm_CautareTabele::Name)), nullptr);

    dialogs().clear();
    pickOnOpen(&offered, QStringLiteral("1.2"));
    typeCell(0, Col::Nat_Tranz, QStringLiteral("1.7"));
    EXPECT_EQ(lastMessage(), QStringLiteral("Mesaj | NU GASESC : 1.7"));
    EXPECT_EQ(offered.mid(0, 3), (QStringList{"1.1", "1.2", "1.3"}));
    EXPECT_EQ(text(Col::Nat_Tranz), QStringLiteral("1.2"));

    // The cell button opens the same list without a look-up.
    dialogs().clear();
    pickOnOpen(&offered, QStringLiteral("SE"));
    grid->events().buttonClick(Col::Tara_Orig);
    EXPECT_TRUE(dialogs().records().isEmpty());
    EXPECT_EQ(text(Col::Tara_Orig), QStringLiteral("SE"));
    ASSERT_TRUE(grid->commitRow()) << dialogs().lines().join(u'\n').toStdString();
    EXPECT_EQ(storedColumn(QStringLiteral("Cod_NC")), (QStringList{"22222222", "33333333", "33333333"}));
}

// Clearing the unit or the supplementary quantity (empty or one blank) looks nothing up and stores Null.
TEST_F(DeclarationLinesGridTest, ClearedSupplementaryCellsStoreNullWithoutALookUp) {
    company().execute(QStringLiteral("UPDATE INTRASTAT SET Cod_UMS = 'p/st', Val_UMS = 5"));
    context->reopenLines(QStringLiteral("Pozitia"));
    typeCell(0, Col::Cod_UMS, QString());
    typeCell(0, Col::Val_UMS, QStringLiteral(" "));
    typeCell(1, Col::Cod_UMS, QStringLiteral(" "));
    ASSERT_TRUE(grid->setCurrentCell(2, Col::Descriere));
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(u'\n').toStdString();
    EXPECT_EQ(platform::forms::registry().find(QLatin1String(reference::Frm_CautareTabele::Name)), nullptr);
    EXPECT_EQ(storedColumn(QStringLiteral("Cod_UMS")), (QStringList{"<null>", "<null>", "p/st"}));
    EXPECT_EQ(storedColumn(QStringLiteral("Val_UMS")).at(0), QStringLiteral("<null>"));
    EXPECT_EQ(context->totals, 2);
}

// Only Yes deletes; the totals follow the delete.
TEST_F(DeclarationLinesGridTest, DeletingALineAsksFirst) {
    ASSERT_TRUE(grid->setCurrentCell(1, Col::Descriere));
    for (auto answer : {dialogs::Answer::No, dialogs::Answer::Cancel}) {
        dialogs().reply(answer);
        EXPECT_FALSE(grid->deleteCurrentRow());
    }
    EXPECT_EQ(context->totals, 0);
    dialogs().reply(dialogs::Answer::Yes);
    EXPECT_TRUE(grid->deleteCurrentRow());
    EXPECT_EQ(context->totals, 1);
    ASSERT_EQ(dialogs().records().size(), 3);
    for (const auto& r : dialogs().records()) {
        EXPECT_EQ(r.text, QStringLiteral("Stergeti inregistrarea ?"));
        EXPECT_EQ(r.icon, dialogs::Icon::Question);
        EXPECT_EQ(r.buttons, dialogs::Buttons::YesNoCancel);
        EXPECT_FALSE(r.givenTitle.has_value());
    }
    EXPECT_EQ(storedColumn(QStringLiteral("Pozitia")), (QStringList{"1", "3"}));
}

TEST(DeclarationLinesSortOrder, TheColumnsNameThenThePosition) {
    const struct {
        const char* field;
        std::optional<QString> order;
    } cases[] = {{"Tara_Orig", QStringLiteral("Tara_Orig,POZITIA")},
                 {"[Net]", QStringLiteral("Net,POZITIA")},
                 {"Pozitia", QStringLiteral("Pozitia")},
                 {"POZITIA", QStringLiteral("Pozitia")},
                 {"Net; DELETE FROM INTRASTAT", std::nullopt},
                 {"Tara Orig", std::nullopt},
                 {"", std::nullopt}};
    for (const auto& c : cases)
        EXPECT_EQ(intrastat::DeclarationLinesGrid::Sort_Order(QLatin1String(c.field)), c.order) << c.field;
}

// A heading click orders every line of the month by that column, then by position; a failing reopen shows
// "Eroare sortare" and the window loads again.
TEST_F(DeclarationLinesGridTest, AHeadingClickSortsAllLinesOfTheMonth) {
    auto positions = [this] {
        QStringList out;
        const auto& rows = grid->recordset();
        for (qsizetype i = 0; i < rows->recordCount(); ++i)
            out << rows->rowAt(i).value(Col::Pozitia).toString();
        return out;
    };
    // As after a verification: only one line shown.
    grid->setRecordset(company().query(LinesQuery + QStringLiteral(" WHERE Pozitia = 1 AND Luna = '3'")));
    grid->events().headClick(Col::Tara_Orig);
    EXPECT_EQ(positions(), (QStringList{"2", "3", "1"}));
    EXPECT_EQ(core::shared().Register_Order, QStringLiteral("Tara_Orig,POZITIA"));
    grid->events().headClick(Col::Pozitia);
    EXPECT_EQ(positions(), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(core::shared().Register_Order, QStringLiteral("Pozitia"));
    EXPECT_EQ(context->reloads, 0);
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(u'\n').toStdString();

    context->failReopen = true;
    grid->events().headClick(Col::Tara_Orig);
    ASSERT_EQ(dialogs().records().size(), 1);
    EXPECT_EQ(dialogs().records()[0].line(), QStringLiteral("Mesaj | Eroare sortare"));
    EXPECT_EQ(dialogs().records()[0].icon, dialogs::Icon::Critical);
    EXPECT_EQ(context->reloads, 1);
    EXPECT_EQ(positions(), (QStringList{"1", "2", "3"}));
}

// Esc undoes the typed cell; a second Esc drops the line's pending values, and a begun line goes.
// A duplicate position is the grid's data error, shown through the error catalogue.
TEST_F(DeclarationLinesGridTest, EscThenEscAndDataErrors) {
    ASSERT_TRUE(grid->setCurrentCell(0, Col::Descriere));
    ASSERT_TRUE(grid->setCellValue(Col::VAT_ID, QStringLiteral("123")));
    typeInto(0, Col::Descriere, QStringLiteral("xyz"));
    key(Qt::Key_Escape);
    EXPECT_EQ(grid->cellEditor(), nullptr);
    EXPECT_EQ(text(Col::Descriere), QStringLiteral("Marfa"));
    EXPECT_EQ(text(Col::VAT_ID), QStringLiteral("123"));
    key(Qt::Key_Escape);
    EXPECT_EQ(text(Col::VAT_ID), QStringLiteral("<null>"));
    EXPECT_FALSE(grid->rowChanged());

    typeCell(3, Col::Descriere, QStringLiteral("noua"));
    EXPECT_EQ(lineCount(), 4);
    key(Qt::Key_Escape);
    EXPECT_EQ(lineCount(), 3);
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(u'\n').toStdString();

    server::registerCommonProcedures();
    ASSERT_TRUE(grid->setCurrentCell(3, Col::Pozitia));
    ASSERT_TRUE(grid->setCellValue(Col::Pozitia, 2));
    fillLine();
    EXPECT_FALSE(grid->commitRow());
    ASSERT_EQ(dialogs().records().size(), 1);
    EXPECT_EQ(dialogs().records()[0].title, QStringLiteral("EROARE"));
    EXPECT_EQ(dialogs().records()[0].icon, dialogs::Icon::Critical);
    EXPECT_TRUE(dialogs().records()[0].text.startsWith(QStringLiteral("Eroare nr: 6001")))
        << dialogs().records()[0].text.toStdString();
    EXPECT_EQ(context->totals, 0);
}

} // namespace
} // namespace qo::test

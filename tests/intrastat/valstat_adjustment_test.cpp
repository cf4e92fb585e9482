// The statistical-value adjustment: its work over a month's groups (one transaction, every row in
// order, a failure undoing all) and its window (first activation, grid set-up, the end of the run).
#include "core/shared_state.h"
#include "intrastat/frm_recalculare_valstat.h"
#include "platform/db/connection.h"
#include "platform/db/procedures.h"
#include "platform/db/recordset.h"
#include "platform/dialogs/dialog_recorder.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/stub_form.h"
#include "platform/grid/grid.h"
#include "platform/grid/recordset_model.h"
#include "platform/numbers/decimal.h"
#include "server/intrastat_adjust_procedures.h"
#include "support/db_fixture.h"

#include <QApplication>
#include <QBrush>
#include <QLineEdit>
#include <QPushButton>

using namespace qo;
using intrastat::DeclarationMonth;
using intrastat::Frm_Recalculare_ValStat;
using intrastat::ValStatAdjustment;
using platform::db::ProcedureContext;
using platform::db::ProcedureSpy;
using platform::forms::registry;

namespace {

// Used both to filter the spy's calls and to look up and stub the procedure, so the spelling has
// to match the registered name exactly.
const QString Adjust = QStringLiteral("Intrastat_Recalaculeaza_Statistic");
// The same flow, fiscal code, year and month that twoGroups writes into its rows; if the two drift
// apart, the fetch finds no groups and the tests see an empty month.
const DeclarationMonth March{"I", "RO1", "2016", "3"};

// Runs the adjustment and its window against a test company database with the server procedures
// registered. The editor is a stub form, because the window takes its month from that form's four
// boxes.
class ValStatAdjustmentTest : public test::DbFixture {
protected:
    // Order matters: the shared state is emptied before the connection and fiscal code are put in
    // it, and the procedures are set on the connection before it is copied into the shared one.
    void SetUp() override {
        DbFixture::SetUp();
        core::resetShared();
        createDatabases();
        company = open(QLatin1String(Company));
        company.setProcedures(procedures);
        server::registerIntrastatAdjustProcedures(*procedures);
        core::shared().Company_Connection = std::make_shared<platform::db::Connection>(company);
        core::shared().Company_Fiscal_Code = QStringLiteral("RO1");
        platform::forms::registerStubForm(QStringLiteral("Frm_INTRASTAT"),
                                          {"TXT_Tip", "TXT_CodFiscal", "TXT_Anul", "TXT_Luna"});
        intrastat::registerRecalculareValStat();
    }
    // Windows go first, while the shared connection still exists. Sending the deferred deletes
    // destroys them here, since no event loop runs between tests to do it.
    void TearDown() override {
        registry().discardAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        core::resetShared();
        DbFixture::TearDown();
    }

    // Two groups of March's arrivals: DE/EXW/3 (100 and 250 lei) and AT/DAP/3 (80 lei), statistical
    // values equal to the fiscal ones.
    void twoGroups() {
        // Each row holds position, dispatch country, delivery term and value; the value is bound
        // twice below, as fiscal and as statistical value.
        const char* rows[][4] = {
            {"1", "DE", "EXW", "100"}, {"2", "DE", "EXW", "250"}, {"3", "AT", "DAP", "80"}};
        for (const auto& r : rows)
            company.execute(
                QStringLiteral("INSERT INTO INTRASTAT (TIP, Cod_Fiscal, Anul, Luna, Pozitia, "
                               "Tara_Exp, Tara_Dest, Incoterms, Mod_Transp, Val_Fiscala, Val_Stat) "
                               "VALUES ('I', 'RO1', '2016', '3', ?, ?, 'RO', ?, '3', ?, ?)"),
                {QString::fromLatin1(r[0]).toInt(), QString::fromLatin1(r[1]), QString::fromLatin1(r[2]),
                 QString::fromLatin1(r[3]), QString::fromLatin1(r[3])});
    }
    // Queries the table afresh, so it shows what the database holds and not what a group copy
    // holds. Rounding and normalizing let a stored 110.00 compare equal to "110".
    QStringList statValues() {
        auto rs = company.query(QStringLiteral("SELECT Val_Stat FROM INTRASTAT ORDER BY Pozitia"));
        QStringList out;
        for (rs->moveFirst(); !rs->eof(); rs->moveNext())
            out << Decimal::fromVariant(rs->value(0))->round(2).normalized().toString();
        return out;
    }
    // Types `percent` as the adjustment of the group in `row` of a group copy.
    static void setPercent(platform::db::Recordset& groups, int row, const char* percent) {
        // Rewinds first, so the row counts from the top wherever an earlier call left the cursor.
        groups.moveFirst();
        for (int i = 0; i < row; ++i)
            groups.moveNext();
        // Column 8 holds the percentage. The parsed value is dereferenced unchecked, so the text
        // must be a valid number.
        groups.setValue(8, QVariant::fromValue(*Decimal::fromString(QString::fromLatin1(percent))));
        groups.update();
    }
    // The editor opened on a month, its four boxes written as its opener writes them.
    void openEditor(const DeclarationMonth& m) {
        // The boxes are filled before the form is shown, and tests call this before openWindow,
        // whose fetch reads them.
        auto* editor = registry().load(QStringLiteral("Frm_INTRASTAT"));
        editor->control<QLineEdit>(QStringLiteral("TXT_Tip"))->setText(m.tip);
        editor->control<QLineEdit>(QStringLiteral("TXT_CodFiscal"))->setText(m.codFiscal);
        editor->control<QLineEdit>(QStringLiteral("TXT_Anul"))->setText(m.anul);
        editor->control<QLineEdit>(QStringLiteral("TXT_Luna"))->setText(m.luna);
        registry().show(editor);
    }
    // Showing the window activates it and so runs the first fetch. The editor, the rows and any
    // stub of the grouping procedure must be in place before this call.
    Frm_Recalculare_ValStat* openWindow() {
        auto* w = registry().load<Frm_Recalculare_ValStat>(QLatin1String(Frm_Recalculare_ValStat::Name));
        registry().show(w);
        return w;
    }
    static void press(Frm_Recalculare_ValStat* w) {
        w->control<QPushButton>(QStringLiteral("CmdAjustare"))->click();
    }
    static bool loaded() { return registry().find(QLatin1String(Frm_Recalculare_ValStat::Name)) != nullptr; }

    std::shared_ptr<platform::db::ProcedureRegistry> procedures =
        std::make_shared<platform::db::ProcedureRegistry>();
    platform::db::Connection company;
};

// Only the arrivals letter is matched, in either case; an empty flow falls to the O procedure and
// raises no error.
TEST_F(ValStatAdjustmentTest, GroupingProcedureFollowsTheFlowLetterInAnyCase) {
    EXPECT_EQ(ValStatAdjustment::groupingProcedure("I"), "Proc_Intrastat_Grup_Recalculare_I");
    EXPECT_EQ(ValStatAdjustment::groupingProcedure("i"), "Proc_Intrastat_Grup_Recalculare_I");
    EXPECT_EQ(ValStatAdjustment::groupingProcedure("O"), "Proc_Intrastat_Grup_Recalculare_O");
    EXPECT_EQ(ValStatAdjustment::groupingProcedure(""), "Proc_Intrastat_Grup_Recalculare_O");
}

TEST_F(ValStatAdjustmentTest, SendsEveryGroupRowInOrderAndAdjustsTheTypedGroup) {
    twoGroups();
    ValStatAdjustment adjustment(company, March);
    auto groups = adjustment.fetchGroups();
    ASSERT_EQ(groups->recordCount(), 2);
    setPercent(*groups, 1, "10"); // DE/EXW follows AT/DAP
    EXPECT_EQ(statValues(), (QStringList{"100", "250", "80"})) << "edits stay in the copy";

    ProcedureSpy spy(*procedures);
    int yields = 0;
    // The callback is counted to show that it runs once for each group sent, here twice.
    adjustment.apply(*groups, [&] { ++yields; });
    // Ten percent on DE/EXW turns 100 into 110 and 250 into 275; AT/DAP goes out with 0 percent
    // and keeps 80.
    EXPECT_EQ(statValues(), (QStringList{"110", "275", "80"}));
    EXPECT_EQ(yields, 2);
    const auto calls = spy.callsOf(Adjust);
    ASSERT_EQ(calls.size(), 2);
    // Inputs 1 to 7 are flow, fiscal code, year, month, country, delivery term and transport mode;
    // 8 is the group's value and 9 its percentage. For DE/EXW input 8 is 100 + 250 = 350.
    EXPECT_EQ(calls[0].inputs.mid(1, 7), (QVariantList{"I", "RO1", "2016", "3", "AT", "DAP", "3"}));
    EXPECT_EQ(Decimal::fromVariant(calls[0].inputs.value(9)), Decimal(0));
    EXPECT_EQ(calls[1].inputs.mid(5, 2), (QVariantList{"DE", "EXW"}));
    EXPECT_EQ(Decimal::fromVariant(calls[1].inputs.value(8)), Decimal(350));
    EXPECT_EQ(Decimal::fromVariant(calls[1].inputs.value(9)), Decimal(10));
}

TEST_F(ValStatAdjustmentTest, AFailingGroupRollsEveryGroupBackAndRaises) {
    twoGroups();
    ValStatAdjustment adjustment(company, March);
    auto groups = adjustment.fetchGroups();
    setPercent(*groups, 0, "50");
    setPercent(*groups, 1, "10");

    ProcedureSpy spy(*procedures);
    // The body is copied before the stub is set, so the stub can still pass calls on to the real
    // procedure.
    const platform::db::ProcedureBody real = procedures->find(Adjust)->body;
    int calls = 0;
    // The first call really writes, taking AT/DAP from 80 to 120 at 50 percent, so the rollback
    // has something to undo when the second call fails.
    spy.stub(Adjust, [&](ProcedureContext& ctx) {
        if (++calls == 1)
            return real(ctx);
        ctx.fail(QStringLiteral("Grupul nu poate fi ajustat"));
    });
    try {
        adjustment.apply(*groups);
        // Reached only if apply returns normally; without it, a swallowed error would skip the
        // check in the handler unnoticed.
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.info().description, "Grupul nu poate fi ajustat");
    }
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(statValues(), (QStringList{"100", "250", "80"}));
    // A depth of zero shows that the failure closed the transaction as well as undoing its writes,
    // so the connection can be used again.
    EXPECT_EQ(company.transactionDepth(), 0);
}

TEST_F(ValStatAdjustmentTest, WindowFetchesOnceFromTheEditorsBoxesAndSetsUpItsGrid) {
    twoGroups();
    openEditor(March);
    ProcedureSpy spy(*procedures);
    auto* w = openWindow();
    // Going to the editor and back gives the window a second activation, which must reuse the
    // groups already fetched.
    registry().activate(QStringLiteral("Frm_INTRASTAT"));
    registry().activate(w);
    const auto fetches = spy.callsOf(QStringLiteral("Proc_Intrastat_Grup_Recalculare_I"));
    ASSERT_EQ(fetches.size(), 1) << "switching windows does not fetch again";
    EXPECT_EQ(fetches[0].inputs.mid(1), (QVariantList{"I", "RO1", "2016", "3"}));
    EXPECT_EQ(w->windowTitle(), "Ajustare Valoare Statisitica");

    auto& grid = w->grid();
    ASSERT_EQ(grid.gridColumnCount(), 9);
    // The grid's colour number keeps red in its lowest byte: FF, E0 and C0 read from the right
    // give red 255, green 224 and blue 192, the brush colour expected below.
    EXPECT_EQ(grid.headingBackColor(), 0x00C0E0FFu);
    EXPECT_EQ(
        grid.recordsetModel()->headerData(4, Qt::Horizontal, Qt::BackgroundRole).value<QBrush>().color(),
        QColor(255, 224, 192));
    // Columns 0 to 3 are hidden and 4 to 8 shown; only column 8, the percentage, accepts typing.
    for (int col = 0; col < 9; ++col) {
        SCOPED_TRACE(col);
        const auto& c = grid.gridColumn(col);
        EXPECT_EQ(c.visible, col >= 4);
        EXPECT_EQ(c.locked, col < 8);
    }
    EXPECT_EQ(grid.gridColumn(8).backColor, 0x00FFFFFFu);
    EXPECT_EQ(grid.gridColumn(8).numberFormat, "##,##0.0000");
    EXPECT_FALSE(grid.allowAddNew());
    EXPECT_FALSE(grid.allowDelete());
    EXPECT_TRUE(grid.allowUpdate());

    // Typed into the grid and closed without pressing: nothing reaches the database.
    ASSERT_TRUE(grid.setCurrentCell(1, 8));
    ASSERT_TRUE(grid.setCellValue(8, QStringLiteral("10")));
    ASSERT_TRUE(grid.commitRow());
    registry().unload(w);
    EXPECT_EQ(statValues(), (QStringList{"100", "250", "80"}));
    EXPECT_TRUE(spy.callsOf(Adjust).isEmpty());
}

TEST_F(ValStatAdjustmentTest, PressingAdjustsTellsToRefreshAndCloses) {
    twoGroups();
    openEditor(March);
    auto* w = openWindow();
    auto& grid = w->grid();
    ASSERT_TRUE(grid.setCurrentCell(1, 8));
    ASSERT_TRUE(grid.setCellValue(8, QStringLiteral("10")));
    // The typed row has not been committed, so the press itself must bring the pending 10 percent
    // into the copy before the groups are sent.
    press(w);
    EXPECT_EQ(statValues(), (QStringList{"110", "275", "80"}));
    ASSERT_EQ(dialogs().records().size(), 1);
    const auto& done = dialogs().records().first();
    EXPECT_EQ(done.text, "Ajustare Terminata\r\nAPASATI BUTONUL - \"Refresh (Reafisare)\"");
    EXPECT_EQ(done.icon, platform::dialogs::Icon::Information);
    // The closing message is given no title of its own, unlike the error message, which passes
    // "EROARE".
    EXPECT_FALSE(done.givenTitle.has_value());
    EXPECT_FALSE(loaded());
}

TEST_F(ValStatAdjustmentTest, EmptyMonthEndsAtOnceWithoutAnAdjustingCall) {
    openEditor(March);
    ProcedureSpy spy(*procedures);
    auto* w = openWindow();
    // An empty month still yields a recordset, with no rows; a null one means that the fetch
    // failed.
    EXPECT_EQ(w->groups()->recordCount(), 0);
    press(w);
    EXPECT_TRUE(spy.callsOf(Adjust).isEmpty());
    ASSERT_EQ(dialogs().records().size(), 1);
    EXPECT_EQ(dialogs().records().first().text, intrastat::Adjustment_Done_Text());
    EXPECT_FALSE(loaded());
}

TEST_F(ValStatAdjustmentTest, FailingGroupShowsTheErrorAndTheWindowStaysWithNothingChanged) {
    twoGroups();
    openEditor(March);
    auto* w = openWindow();
    ASSERT_TRUE(w->grid().setCurrentCell(0, 8));
    ASSERT_TRUE(w->grid().setCellValue(8, QStringLiteral("50")));
    // Only the percentage of row 0 was typed, yet the second group is sent too, with 0 percent,
    // and that call is the one that fails.
    ProcedureSpy spy(*procedures);
    const platform::db::ProcedureBody real = procedures->find(Adjust)->body;
    int calls = 0;
    spy.stub(Adjust, [&](ProcedureContext& ctx) {
        if (++calls == 1)
            return real(ctx);
        ctx.fail(QStringLiteral("Grupul nu poate fi ajustat"));
    });
    press(w);
    EXPECT_EQ(statValues(), (QStringList{"100", "250", "80"}));
    ASSERT_EQ(dialogs().records().size(), 1);
    const auto& error = dialogs().records().first();
    EXPECT_EQ(error.text, "Eroare : -2147217900\r\nGrupul nu poate fi ajustat");
    EXPECT_EQ(error.givenTitle, QStringLiteral("EROARE"));
    EXPECT_EQ(error.icon, platform::dialogs::Icon::Critical);
    EXPECT_TRUE(loaded());
}

TEST_F(ValStatAdjustmentTest, FailedFetchIsShownAndTheNextActivationTriesAgain) {
    twoGroups();
    openEditor(March);
    ProcedureSpy spy(*procedures);
    // Stubbed before the window opens, because the fetch runs while it is being shown.
    spy.stub(QStringLiteral("Proc_Intrastat_Grup_Recalculare_I"),
             [](ProcedureContext& ctx) { ctx.fail(QStringLiteral("Serverul nu raspunde")); });
    auto* w = openWindow();
    EXPECT_EQ(w->groups(), nullptr);
    ASSERT_EQ(dialogs().records().size(), 1);
    EXPECT_EQ(dialogs().records().first().givenTitle, QStringLiteral("EROARE"));
    // An empty body removes the stub, so the next fetch reaches the real procedure.
    procedures->setStub(QStringLiteral("Proc_Intrastat_Grup_Recalculare_I"), {});
    // The window is already active, so the editor is activated first to make the return a new
    // activation. With no groups held from the failed fetch, that activation fetches again.
    registry().activate(QStringLiteral("Frm_INTRASTAT"));
    registry().activate(w);
    ASSERT_NE(w->groups(), nullptr);
    EXPECT_EQ(w->groups()->recordCount(), 2);
}

} // namespace

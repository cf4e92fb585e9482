// The months of the declaration without a window: the periods a flow can be taken over for, the months
// INTRASTAT holds, the splitting of their texts, the existence check's answer and the take-over's memory of
// the month its mark speaks of.
#include "month_windows_support.h"

#include "intrastat/declaration_months.h"
#include "platform/core/values.h"

using namespace qo;
using namespace qo::intrastat;

namespace {

class DeclarationMonths : public test::MonthWindowsTest {
protected:
    void addPurchase(const char* number, QDate date, QDate received) {
        company().execute(QStringLiteral("INSERT INTO Intrari_Antet (Document_Numar, Document_Data, "
                                         "Document_Intern_Data, Cod_Furnizor) VALUES (?, ?, ?, 'F1')"),
                          {QLatin1String(number), date, received});
    }
    void addInvoice(const char* number, QDate date, const QVariant& delivered) {
        company().execute(QStringLiteral("INSERT INTO Factura_Export_Antet (Document_Numar, Document_Data, "
                                         "Data_Livrarii) VALUES (?, ?, ?)"),
                          {QLatin1String(number), date, delivered});
    }
    static inline const QDate Today{2024, 5, 20};
};

// Arrivals count by the reception date, dispatches by the delivery date; the list is newest first as
// numbers (12 before 3), each month once, and documents without a delivery date offer nothing.
TEST_F(DeclarationMonths, PeriodsHoldTheMonthsOfTheFlowsDateNewestFirst) {
    addPurchase("P1", QDate(2024, 1, 30), QDate(2024, 2, 3));
    addPurchase("P2", QDate(2023, 12, 28), QDate(2024, 3, 4));
    addPurchase("P3", QDate(2024, 3, 1), QDate(2024, 3, 9));
    addPurchase("P4", QDate(2024, 12, 1), QDate(2024, 12, 1));
    addPurchase("P5", QDate(2023, 12, 1), QDate(2023, 12, 5));
    addInvoice("E1", QDate(2024, 2, 28), QDate(2024, 3, 1));
    addInvoice("E2", QDate(2023, 11, 30), QDate(2023, 12, 2));
    addInvoice("E3", QDate(2022, 6, 1), platform::values::null(QMetaType::fromType<QDate>()));

    EXPECT_EQ(Takeover_Periods(company(), QStringLiteral("I"), Today),
              (QStringList{"2024 - 12", "2024 - 3", "2024 - 2", "2023 - 12"}));
    EXPECT_EQ(Takeover_Periods(company(), QStringLiteral("O"), Today),
              (QStringList{"2024 - 3", "2023 - 12"}));
}

// Without a period of the flow (no documents, only documents without the date, or a failing query) the
// list offers the clock's month.
TEST_F(DeclarationMonths, WithoutPeriodsTheClocksMonthIsOffered) {
    addInvoice("E3", QDate(2022, 6, 1), platform::values::null(QMetaType::fromType<QDate>()));
    for (const char* flow : {"I", "O"})
        EXPECT_EQ(Takeover_Periods(company(), QLatin1String(flow), Today), QStringList{"2024 - 5"}) << flow;
    platform::db::Connection closed;
    EXPECT_EQ(Takeover_Periods(closed, QStringLiteral("I"), Today), QStringList{"2024 - 5"});
}

TEST_F(DeclarationMonths, PeriodAndMonthItemsSplitAtTheirSeparator) {
    const struct {
        const char* period;
        const char* anul;
        const char* luna;
    } periods[] = {{"2024 - 3", "2024", "3"},
                   {"", "", ""},
                   {" ", "", ""},
                   {"2024", "2024", ""},
                   {" 2024  -  11 ", "2024", "11"}};
    for (const auto& c : periods) {
        SCOPED_TRACE(c.period);
        const PeriodParts parts = Split_Period(QLatin1String(c.period));
        EXPECT_EQ(parts.anul, QLatin1String(c.anul));
        EXPECT_EQ(parts.luna, QLatin1String(c.luna));
    }

    const auto item = Split_Month_Item(QStringLiteral("O - 2024 - 3"));
    ASSERT_TRUE(item);
    EXPECT_EQ(QStringList({item->tip, item->anul, item->luna}), (QStringList{"O", "2024", "3"}));
    for (const char* bad : {"", " ", "O-2024-3", "O - 2024"})
        EXPECT_FALSE(Split_Month_Item(QLatin1String(bad))) << bad;
}

// The check's answer as the server leaves it: a flag, Null after a failure (no), or something that
// cannot be read as a flag (yes, so that the question comes before a take-over).
TEST_F(DeclarationMonths, ExistenceCheckReadsItsAnswerAndNeverRaises) {
    const DeclarationMonth month{"I", "RO123", "2024", "5"};
    const struct {
        const char* name;
        QVariant answer;
        bool fails;
        bool exists;
    } cases[] = {
        {"one", 1, false, true},
        {"zero", 0, false, false},
        {"true", true, false, true},
        {"null", platform::values::null(QMetaType::fromType<bool>()), false, false},
        {"failed, still null", QVariant(), true, false},
        {"unreadable", QStringLiteral("da"), false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        spy_->stub(QStringLiteral("Intrastat_Verifica_Existenta"), [&c](platform::db::ProcedureContext& ctx) {
            if (c.answer.isValid())
                ctx.setOut(5, c.answer);
            if (c.fails)
                ctx.fail(QStringLiteral("verificare esuata"));
        });
        EXPECT_EQ(Month_Has_Lines(company(), month), c.exists);
    }
    // The answer starts Null: the procedure is handed no answer of an earlier call.
    ASSERT_FALSE(spy_->calls().isEmpty());
    EXPECT_TRUE(platform::values::isNull(spy_->calls().last().inputs.value(5)));
}

// The mark speaks of one month: a flow change forgets it with the period; OK checks again when the year
// or month about to be taken over is not the one checked, and honours a mark cleared for the same month.
TEST_F(DeclarationMonths, TakeOverChoiceKeepsTheMarkTrueToTheMonthTakenOver) {
    existing_ = {QStringLiteral("I|2024|5")};
    TakeOverChoice choice(company(), QStringLiteral("RO123"));
    EXPECT_FALSE(choice.ready());
    choice.setFlow(Flow_Items().at(0));
    choice.leavePeriod(QStringLiteral("2024 - 5"));
    EXPECT_TRUE(choice.ready());
    EXPECT_TRUE(choice.markShown() && choice.markTicked());
    EXPECT_EQ(callsOf("Intrastat_Verifica_Existenta"), QStringList{"I|RO123|2024|5"});

    // Cleared by hand: OK keeps it cleared and checks nothing.
    choice.setMarkTicked(false);
    choice.confirmMark();
    EXPECT_FALSE(choice.markTicked());
    EXPECT_TRUE(choice.markShown());
    EXPECT_EQ(callsOf("Intrastat_Verifica_Existenta").size(), 1);

    // The same flow chosen again changes nothing.
    EXPECT_FALSE(choice.setFlow(Flow_Items().at(0)));
    EXPECT_EQ(choice.anul(), QStringLiteral("2024"));

    // Another flow: period and mark forgotten; OK has nothing to take over.
    EXPECT_TRUE(choice.setFlow(Flow_Items().at(1)));
    EXPECT_EQ(choice.flowLetter(), QStringLiteral("O"));
    EXPECT_TRUE(choice.anul().isEmpty() && choice.luna().isEmpty());
    EXPECT_FALSE(choice.markShown() || choice.markTicked());
    EXPECT_FALSE(choice.ready());

    // Back on arrivals: the period is to be chosen again, and leaving it checks that month.
    choice.setFlow(Flow_Items().at(0));
    EXPECT_FALSE(choice.ready());
    existing_ << QStringLiteral("I|2024|4");
    choice.leavePeriod(QStringLiteral("2024 - 4"));
    EXPECT_TRUE(choice.markTicked());
    EXPECT_EQ(choice.month().filter().displayText(),
              QStringLiteral(" WHERE [TIP]='I' AND [Cod_Fiscal]='RO123' AND [Anul]='2024' AND [Luna]='4'"));
}

TEST_F(DeclarationMonths, TakeOverRunsTheFlowsProcedureAndRaisesItsFailure) {
    Take_Over_Month(company(), {"I", "RO123", "2024", "5"});
    Take_Over_Month(company(), {"O", "RO123", "2023", "12"});
    EXPECT_EQ(callsOf("Intrastat_I"), QStringList{"I|RO123|2024|5"});
    EXPECT_EQ(callsOf("Intrastat_O"), QStringList{"O|RO123|2023|12"});
    takeOverFailure_ = QStringLiteral("nu merge");
    try {
        Take_Over_Month(company(), {"O", "RO123", "2024", "1"});
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.description(), QStringLiteral("nu merge"));
    }
}

} // namespace

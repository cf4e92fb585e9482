// The month pickers of the period line views: the months that hold documents, the period filter of the
// chosen one, and OK opening the view window under its caption and closing the picker.
#include "core/shared_state.h"
#include "line_views/frm_selectie_perioada.h"
#include "line_views/line_view_forms.h"
#include "login/main_window.h"
#include "login/menu_dispatch.h"
#include "login/menu_targets.h"
#include "platform/core/services.h"
#include "platform/dialogs/dialog_recorder.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/stub_form.h"
#include "platform/system/clock.h"
#include "support/db_fixture.h"
#include "support/window_wait.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

using namespace qo;
using namespace qo::line_views;
using platform::forms::registry;

namespace {

// A view window that fails to load.
class FailingView : public platform::forms::Form {
public:
    void onLoad() override { throw Error::standard(err::ObjectClosed, QStringLiteral("Vedere")); }
    void onHandlerError(const ErrorInfo&) override {}
};

class PeriodPicker : public test::DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        core::resetShared();
        login::registerMainWindowForms();
        registerLineViewForms();
        platform::forms::stubLog().clear();
        createDatabases();
        core::shared().Company_Connection =
            std::make_shared<platform::db::Connection>(open(QLatin1String(Company)));
        auto* clock = dynamic_cast<platform::system::FixedClock*>(platform::services().clock.get());
        ASSERT_NE(clock, nullptr);
        clock->set(QDateTime(QDate(2025, 2, 14), QTime(9, 0)));
    }
    void TearDown() override {
        test::discardWindows();
        core::resetShared();
        DbFixture::TearDown();
    }

    platform::db::Connection& company() const { return *core::shared().Company_Connection; }

    Frm_Selectie_Perioada* openPicker(const PeriodPickerKind& kind) {
        auto* w = registry().load<Frm_Selectie_Perioada>(QLatin1String(kind.window));
        if (w)
            registry().show(w);
        return w;
    }
    static QComboBox* list(Frm_Selectie_Perioada* w) {
        return w->control<QComboBox>(QStringLiteral("Combo_Anul"));
    }
    static QStringList items(Frm_Selectie_Perioada* w) {
        QStringList out;
        for (int i = 0; i < list(w)->count(); ++i)
            out << list(w)->itemText(i);
        return out;
    }
    static void pressOk(Frm_Selectie_Perioada* w) {
        w->control<QPushButton>(QStringLiteral("CmdOK"))->click();
        QApplication::processEvents();
    }
    static platform::forms::Form* loaded(const char* name) { return registry().find(QLatin1String(name)); }
};

// Purchases count by their reception date, invoices by their delivery date; newest first as numbers, never
// padded; no item chosen at first.
TEST_F(PeriodPicker, ListsTheMonthsOfItsDateColumnNewestFirst) {
    for (const auto& [number, date, received] : {std::tuple{"P1", QDate(2024, 6, 30), QDate(2024, 7, 2)},
                                                 std::tuple{"P2", QDate(2024, 3, 1), QDate(2024, 3, 1)},
                                                 std::tuple{"P3", QDate(2023, 12, 1), QDate(2024, 12, 3)}})
        company().execute(QStringLiteral("INSERT INTO Intrari_Antet (Document_Numar, Document_Data, "
                                         "Document_Intern_Data, Cod_Furnizor) VALUES (?, ?, ?, 'F1')"),
                          {QLatin1String(number), date, received});
    company().execute(QStringLiteral("INSERT INTO Factura_Export_Antet (Document_Numar, Document_Data, "
                                     "Data_Livrarii) VALUES ('E1', ?, ?)"),
                      {QDate(2023, 8, 31), QDate(2023, 9, 1)});

    Frm_Selectie_Perioada* purchases = openPicker(Purchase_Period_Picker());
    ASSERT_NE(purchases, nullptr);
    EXPECT_EQ(purchases->windowTitle(), QStringLiteral("Selectare"));
    EXPECT_EQ(purchases->control<QLabel>(QStringLiteral("Label2"))->text(),
              QStringLiteral("    *) Luna si anul se refera la Data Receptiei"));
    EXPECT_EQ(items(purchases), (QStringList{"2024 - 12", "2024 - 7", "2024 - 3"}));
    EXPECT_EQ(list(purchases)->currentIndex(), -1);
    registry().unload(purchases);

    Frm_Selectie_Perioada* invoices = openPicker(Export_Period_Picker());
    ASSERT_NE(invoices, nullptr);
    EXPECT_EQ(items(invoices), QStringList{"2023 - 9"});
}

// A month chosen: the filter binds its year and month over the picker's date column, the view loads
// with the filter already set and is shown under "<prefix><month> - <year>", and the picker is gone.
TEST_F(PeriodPicker, OkSetsTheFilterAndOpensTheCaptionedView) {
    company().execute(QStringLiteral("INSERT INTO Factura_Export_Antet (Document_Numar, Document_Data, "
                                     "Data_Livrarii) VALUES ('E1', ?, ?)"),
                      {QDate(2023, 8, 31), QDate(2023, 9, 1)});
    Frm_Selectie_Perioada* w = openPicker(Export_Period_Picker());
    ASSERT_NE(w, nullptr);
    list(w)->setCurrentIndex(0);
    pressOk(w);

    const auto& filter = core::shared().Period_Filter;
    EXPECT_EQ(
        filter.displayText(),
        QStringLiteral(" WHERE DATEPART(yyyy, Data_Livrarii)='2023'AND DATEPART(mm, Data_Livrarii)='9'"));
    EXPECT_EQ(filter.params(), (QVariantList{2023, 9}));
    EXPECT_EQ(company()
                  .query(QStringLiteral("SELECT COUNT(*) FROM Factura_Export_Antet") + filter.sql(),
                         filter.params())
                  ->value(0)
                  .toInt(),
              1);
    auto* view = loaded("Frm_Fact_Exp_Toate");
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->windowTitle(), QStringLiteral("Facturi export din perioada: 9 - 2023"));
    EXPECT_EQ(loaded("Frm_Selectie_FactExp"), nullptr);

    // The view clears the filter when it closes.
    registry().unload(view);
    EXPECT_TRUE(core::shared().Period_Filter.isEmpty());
}

// Without documents the one month is today's; OK without a choice gives every period and the bare caption.
TEST_F(PeriodPicker, OkWithoutAChoiceShowsEveryPeriod) {
    Frm_Selectie_Perioada* w = openPicker(Purchase_Period_Picker());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(items(w), QStringList{"2025 - 2"});
    pressOk(w);
    EXPECT_TRUE(core::shared().Period_Filter.isEmpty());
    auto* view = loaded("Frm_Intrari_Toate");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->windowTitle(), QStringLiteral("Intrari din perioada:  - "));
    EXPECT_EQ(loaded("Frm_Selectie_Intrari"), nullptr);
}

// Loading clears the filter left behind; the close box opens nothing and leaves it cleared.
TEST_F(PeriodPicker, LoadingClearsTheFilterAndTheCloseBoxOpensNothing) {
    core::shared().Period_Filter.yearEquals(QStringLiteral("Data_Livrarii"), 2020);
    Frm_Selectie_Perioada* w = openPicker(Export_Period_Picker());
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(core::shared().Period_Filter.isEmpty());
    list(w)->setCurrentIndex(0);
    w->close();
    QApplication::processEvents();
    EXPECT_EQ(loaded("Frm_Selectie_FactExp"), nullptr);
    EXPECT_EQ(loaded("Frm_Fact_Exp_Toate"), nullptr);
    EXPECT_TRUE(core::shared().Period_Filter.isEmpty());
}

// A view that fails to load still leaves the filter set and the picker closed, without a message.
TEST_F(PeriodPicker, OkSkipsAFailingViewAndStillCloses) {
    registry().registerForm<FailingView>(QStringLiteral("Frm_Intrari_Toate"));
    Frm_Selectie_Perioada* w = openPicker(Purchase_Period_Picker());
    ASSERT_NE(w, nullptr);
    list(w)->setCurrentIndex(0);
    pressOk(w);
    EXPECT_EQ(core::shared().Period_Filter.displayText(),
              QStringLiteral(" WHERE DATEPART(yyyy, Document_Intern_Data)='2025'AND DATEPART(mm, "
                             "Document_Intern_Data)='2'"));
    EXPECT_EQ(loaded("Frm_Selectie_Intrari"), nullptr);
    EXPECT_TRUE(dialogs().records().isEmpty());
}

// A month list that cannot be read is reported with its number; the picker stays open with an empty list.
TEST_F(PeriodPicker, AFailedMonthQueryIsReported) {
    core::shared().Company_Connection = std::make_shared<platform::db::Connection>();
    Frm_Selectie_Perioada* w = openPicker(Purchase_Period_Picker());
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(items(w).isEmpty());
    ASSERT_EQ(dialogs().records().size(), 1);
    EXPECT_TRUE(dialogs().records().front().text.contains(QStringLiteral("\r\n")))
        << dialogs().records().front().text.toStdString();
}

// The menu opens the real pickers, no longer stand-ins.
TEST_F(PeriodPicker, TheMenuOpensTheRealPickers) {
    registry().load(QLatin1String(login::Frm_Meniu_Principal::Name));
    for (const auto& [command, kind] : {std::pair{"OUT_TOATE", &Export_Period_Picker()},
                                        std::pair{"IN_TOATE", &Purchase_Period_Picker()}}) {
        login::MenuDispatcher::run(QLatin1String(command));
        auto* w = registry().find<Frm_Selectie_Perioada>(QLatin1String(kind->window));
        ASSERT_NE(w, nullptr) << command;
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(items(w), QStringList{"2025 - 2"});
        EXPECT_FALSE(login::stubbedMenuTargets().contains(QLatin1String(kind->window)));
    }
}

} // namespace

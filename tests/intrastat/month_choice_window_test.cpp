// The choice of a declaration month already taken over: the months INTRASTAT holds, the chosen item's
// key, and "OK - Vizualizare" opening the editor on the current company's lines of that month.
#include "month_windows_support.h"

#include "intrastat/frm_intrastat_selectie.h"
#include "login/main_window.h"
#include "login/menu_dispatch.h"
#include "login/menu_targets.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTest>

using namespace qo;
using intrastat::Frm_Intrastat_Selectie;
using platform::forms::registry;

namespace {

class MonthChoiceWindow : public test::MonthWindowsTest {
protected:
    // Lines of the months, one per (flow, fiscal code, year, month).
    void addLines(const QList<QStringList>& months) {
        int position = 0;
        for (const QStringList& m : months)
            company().execute(QStringLiteral("INSERT INTO INTRASTAT (TIP, Cod_Fiscal, Anul, Luna, Pozitia) "
                                             "VALUES (?, ?, ?, ?, ?)"),
                              {m.at(0), m.at(1), m.at(2), m.at(3), ++position});
    }
    Frm_Intrastat_Selectie* openWindow() {
        auto* window = registry().load<Frm_Intrastat_Selectie>(QLatin1String(Frm_Intrastat_Selectie::Name));
        if (window)
            registry().show(window);
        return window;
    }
    static QComboBox* list(Frm_Intrastat_Selectie* w) {
        return w->control<QComboBox>(QStringLiteral("Combo_Anul"));
    }
    static QStringList items(Frm_Intrastat_Selectie* w) {
        QStringList out;
        for (int i = 0; i < list(w)->count(); ++i)
            out << list(w)->itemText(i);
        return out;
    }
    static void pressOk(Frm_Intrastat_Selectie* w) {
        w->control<QPushButton>(QStringLiteral("Cmd_Open"))->click();
        QApplication::processEvents();
    }
};

// Year and month are text: within a year 9 ... 2 come before 12, 11, 10 and 1; the arrivals of a month
// before its dispatches; every company's months, each once.
TEST_F(MonthChoiceWindow, ListsEveryMonthOnceInTextOrder) {
    QList<QStringList> months;
    for (int month = 1; month <= 12; ++month)
        months << QStringList{"O", "RO123", "2024", QString::number(month)};
    months << QStringList{"I", "RO123", "2024", "3"} << QStringList{"I", "RO123", "2024", "3"}
           << QStringList{"I", "RO999", "2023", "12"};
    addLines(months);
    Frm_Intrastat_Selectie* w = openWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Intrastat Selectie"));
    EXPECT_EQ(items(w),
              (QStringList{"O - 2024 - 9", "O - 2024 - 8", "O - 2024 - 7", "O - 2024 - 6", "O - 2024 - 5",
                           "O - 2024 - 4", "I - 2024 - 3", "O - 2024 - 3", "O - 2024 - 2", "O - 2024 - 12",
                           "O - 2024 - 11", "O - 2024 - 10", "O - 2024 - 1", "I - 2023 - 12"}));
    EXPECT_EQ(list(w)->currentIndex(), -1);
}

// An empty table: an empty list, and the button does nothing.
TEST_F(MonthChoiceWindow, AnEmptyTableGivesAnEmptyListAndOkDoesNothing) {
    Frm_Intrastat_Selectie* w = openWindow();
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(items(w).isEmpty());
    pressOk(w);
    EXPECT_EQ(loaded(intrastat::DeclarationEditorName), nullptr);
    EXPECT_EQ(loaded(Frm_Intrastat_Selectie::Name), w);
    EXPECT_TRUE(dialogs().records().isEmpty());
}

// The last item chosen is the one opened, for the current company's fiscal code (a month of another
// code opens on no lines); nothing is taken over, and the editor loads with the filter set, gets its
// boxes and shows once this window is gone.
TEST_F(MonthChoiceWindow, OkOpensTheLastChosenMonthForTheCurrentCompany) {
    addLines({{"I", "RO123", "2024", "3"}, {"O", "RO999", "2024", "2"}});
    Frm_Intrastat_Selectie* w = openWindow();
    ASSERT_NE(w, nullptr);
    list(w)->setFocus();
    QTest::keyClick(list(w), Qt::Key_Down);
    QTest::keyClick(list(w), Qt::Key_Down);
    EXPECT_EQ(list(w)->currentText(), QStringLiteral("O - 2024 - 2"));
    EXPECT_EQ(w->controlValue(QStringLiteral("TXT_Tip")).toString(), QStringLiteral("O"));
    pressOk(w);
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(spy_->calls().isEmpty());
    EXPECT_EQ(test::MonthEditorStandIn::filterAtLoad,
              QStringLiteral(" WHERE [TIP]='O' AND [Cod_Fiscal]='RO123' AND [Anul]='2024' AND [Luna]='2'"));
    EXPECT_EQ(test::MonthEditorStandIn::boxesAtShow, (QStringList{"O", "RO123", "2024", "2"}));
    EXPECT_EQ(test::MonthEditorStandIn::loadedAtShow, QStringList{"Frm_INTRASTAT"});
}

// An editor that cannot be loaded, or lacks a key box, is reported; the window stays.
TEST_F(MonthChoiceWindow, AnEditorThatCannotOpenIsReported) {
    addLines({{"I", "RO123", "2024", "3"}});
    const struct {
        const char* name;
        std::function<void()> registerEditor;
        const char* message;
    } cases[] = {
        {"missing",
         [] {
             registry().registerFactory(QLatin1String(intrastat::DeclarationEditorName),
                                        [] { return nullptr; });
         },
         "EROARE | Eroare : 429\r\nActiveX component can't create object"},
        {"without TXT_Luna",
         [] {
             registry().registerFactory(QLatin1String(intrastat::DeclarationEditorName), [] {
                 auto* editor = new test::MonthEditorStandIn;
                 delete editor->findControl(QStringLiteral("TXT_Luna"));
                 return editor;
             });
         },
         "EROARE | Eroare : 424\r\nObject required"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.registerEditor();
        dialogs().clear();
        Frm_Intrastat_Selectie* w = openWindow();
        ASSERT_NE(w, nullptr);
        list(w)->setCurrentIndex(0);
        pressOk(w);
        EXPECT_EQ(dialogs().lines(), QStringList{QLatin1String(c.message)});
        EXPECT_EQ(loaded(intrastat::DeclarationEditorName), nullptr);
        EXPECT_EQ(loaded(Frm_Intrastat_Selectie::Name), w);
        test::discardWindows();
    }
}

// The menu's "Vizualizare Date" opens this window with only "OK - Vizualizare" of the four controls it
// writes shown.
TEST_F(MonthChoiceWindow, TheMenuOpensTheRealWindowWithOnlyTheViewButton) {
    login::registerMainWindowForms();
    intrastat::registerIntrastatForms();
    registry().load(QLatin1String(login::Frm_Meniu_Principal::Name));
    login::MenuDispatcher::run(QStringLiteral("Intrastat_Vizualizare"));
    auto* w = registry().find<Frm_Intrastat_Selectie>(QLatin1String(Frm_Intrastat_Selectie::Name));
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    const struct {
        const char* name;
        const char* caption;
        bool shown;
    } controls[] = {{"Cmd_Open", "OK - Vizualizare", true},
                    {"Cmd_Print", "OK - Tipareste", false},
                    {"Cmd_File", "OK - Fisier", false},
                    {"Cumul", "Cumul", false}};
    for (const auto& c : controls) {
        auto* control = w->control<QAbstractButton>(QLatin1String(c.name));
        ASSERT_NE(control, nullptr) << c.name;
        EXPECT_EQ(control->text(), QLatin1String(c.caption));
        EXPECT_EQ(control->isVisible(), c.shown) << c.name;
    }
    EXPECT_FALSE(login::stubbedMenuTargets().contains(QLatin1String(Frm_Intrastat_Selectie::Name)));
}

} // namespace

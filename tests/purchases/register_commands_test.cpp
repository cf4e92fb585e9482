/*
 * Exercises the purchase register's document commands and checks what each run leaves behind: the
 * recorded messages, the windows loaded, the mode and key filter in the shared state, and the rows
 * in the tables. A test normally writes its documents, opens the fake register on one of them and
 * calls the command directly, or clicks a button connected to it. Refusals are told apart by text
 * and icon, one kind for no current row and another for a validated document. Since the dialog
 * recorder and the shared state keep their contents between commands, the loops reset them before
 * a run they want to judge alone.
 */
#include "register_commands_support.h"

#include "platform/forms/action_button.h"

#include <gtest/gtest.h>

using namespace qo;
using platform::dialogs::Icon;
using Commands = purchases::RegisterCommands;

namespace qo::test {
namespace {

const QString NoDocument = QStringLiteral("MESAJ | Selectati un document");
// Bound to number A-1 and to the document date that addDocument writes, so a test comparing with
// it must use that number.
const QString ValidatedA1 =
    QStringLiteral("MESAJ | Acest document : A-1 / 05.02.2024\r\nEste VALIDAT, nu se poate modifica");

// A pointer to a command with its name, so one loop can run several commands and a failure says
// which one it was. It fits commands without arguments or result.
struct Command {
    const char* name;
    void (Commands::*run)();
};

// With no current row only "Adauga" opens anything; the others say so, the report chooser asks for each
// of the four key values in turn.
TEST_F(RegisterCommandsTest, EmptyListOnlyAddOpensTheEditor) {
    // No document is written and none selected, so the register reports no current row.
    openRegister();
    for (const Command& c : {Command{"Modificare", &Commands::Modificare},
                             {"Vizualizare", &Commands::Vizualizare},
                             {"Taxare", &Commands::Taxare},
                             {"Calcul CIF", &Commands::Calcul_CIF},
                             {"Validare", &Commands::Validare},
                             {"Sterge", &Commands::Sterge}}) {
        dialogs().clear();
        (commands.get()->*c.run)();
        EXPECT_EQ(dialogs().lines(), QStringList{NoDocument}) << c.name;
        // A missing selection is shown with the critical icon, while a validated document gets the
        // exclamation icon. Asking for value(0) gives a default record if nothing was recorded, so
        // the check fails without reading past the end.
        EXPECT_EQ(dialogs().records().value(0).icon, Icon::Critical) << c.name;
    }
    EXPECT_FALSE(isLoaded(Editor) || isLoaded(Taxation) || isLoaded(CostDialog));

    dialogs().clear();
    commands->Rapoarte();
    // All four messages come, not just the first, and they run from the supplier back to the
    // number, the reverse of the key order. The field names in them are the captions the register
    // supplies.
    EXPECT_EQ(dialogs().lines(),
              (QStringList{QStringLiteral("EROARE | Cod Furnizor  -  Obligatoriu de completat !"),
                           QStringLiteral("EROARE | Receptie Data  -  Obligatoriu de completat !"),
                           QStringLiteral("EROARE | Doc Data  -  Obligatoriu de completat !"),
                           QStringLiteral("EROARE | Doc Numar  -  Obligatoriu de completat !")}));
    EXPECT_FALSE(isLoaded(ReportChooser));

    dialogs().clear();
    commands->Adauga();
    EXPECT_TRUE(dialogs().records().isEmpty());
    ASSERT_TRUE(isLoaded(Editor));
    EXPECT_TRUE(registry().find(QLatin1String(Editor))->isVisible());
    // Adding uses mode 2, where changing uses 1 and viewing 0. The key filter is written in this
    // case too, over the same four fields.
    EXPECT_EQ(core::shared().Document_Mode, 2);
    EXPECT_EQ(
        core::shared().Purchase_Document_Filter.displayText(),
        QStringLiteral(" WHERE [Document_Numar]='' AND [Document_Data]='' AND [Document_Intern_Data]='' "
                       "AND [Cod_Furnizor]=''"));
}

// The editor and the taxation window get the mode and the bound key of the current document; the key of
// a supplier with an apostrophe reaches that document and no other.
TEST_F(RegisterCommandsTest, OpeningCommandsHandOverModeAndKey) {
    // The two documents share number and dates and differ only by the apostrophe in the supplier
    // code. Losing the apostrophe on the way would reach the second document instead of the first.
    addDocument(QStringLiteral("A-1"), QStringLiteral("L'OR"));
    addDocument(QStringLiteral("A-1"), QStringLiteral("LOR"));
    openRegister(QStringLiteral("A-1"), QStringLiteral("L'OR"));

    struct Case {
        Command command;
        const char* window;
        int mode;
    };
    for (const Case& c : {Case{{"Modificare", &Commands::Modificare}, Editor, 1},
                          Case{{"Vizualizare", &Commands::Vizualizare}, Editor, 0},
                          Case{{"Taxare", &Commands::Taxare}, Taxation, 1}}) {
        SCOPED_TRACE(c.command.name);
        // Emptied in each round, so the filter checked below is the one this command wrote and not
        // a remainder of the previous round.
        core::shared().Purchase_Document_Filter = {};
        // After the loop the log therefore holds the last round only, and the editor's unload
        // found in it was caused by "Taxare".
        platform::forms::stubLog().clear();
        (commands.get()->*c.command.run)();
        EXPECT_TRUE(dialogs().records().isEmpty());
        auto* window = registry().find(QLatin1String(c.window));
        ASSERT_NE(window, nullptr);
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(core::shared().Document_Mode, c.mode);
        const auto& filter = core::shared().Purchase_Document_Filter;
        // The display text writes the values into the condition, doubling the apostrophe as SQL
        // does: L'OR appears as 'L''OR'.
        EXPECT_EQ(
            filter.displayText(),
            QStringLiteral(" WHERE [Document_Numar]='A-1' AND [Document_Data]= CONVERT(DATETIME,'2024-02-05',"
                           "120) AND [Document_Intern_Data]= CONVERT(DATETIME,'2024-02-07',120) AND "
                           "[Cod_Furnizor]='L''OR'"));
        // Running the filter's own text with its parameters proves more than the display text can:
        // of the two documents numbered A-1, exactly one comes back.
        auto rows = company().query(QStringLiteral("SELECT Cod_Furnizor FROM Intrari_Antet") + filter.sql(),
                                    filter.params());
        ASSERT_EQ(rows->recordCount(), 1);
        EXPECT_EQ(rows->value(0).toString(), QStringLiteral("L'OR"));
    }
    EXPECT_EQ(registry().find(QLatin1String(Taxation))->windowTitle(),
              QStringLiteral("TAXARE PENTRU : A-1 / 05.02.2024"));
    // Each opening closed the window the one before had opened; the register and the main window stay.
    EXPECT_TRUE(platform::forms::stubLog().contains(QStringLiteral("Frm_INTRARI:Unload")));
    // The editor opened by "Vizualizare" was closed when "Taxare" opened its own window.
    EXPECT_FALSE(isLoaded(Editor));
    EXPECT_TRUE(isLoaded("Frm_Lista_Intrari") && isLoaded("Frm_Meniu_Principal"));
}

// An editor still open closes under its own mode, clearing the filter as it goes; only then do the mode
// and the filter of the next document take their place.
TEST_F(RegisterCommandsTest, OpenEditorClosesUnderItsOwnModeBeforeTheNextOpens) {
    // Inside this test the local type hides the fixture's constant of the same name, which is why
    // the constant is written with its class name below.
    struct Editor : Form {
        void onUnload() override {
            modesAtClose() << core::shared().Document_Mode;
            core::shared().Purchase_Document_Filter = {};
        }
        // A local class cannot have static data members, so the list lives in a static function.
        // It survives the test and has to be cleared before use.
        static QList<int>& modesAtClose() {
            static QList<int> modes;
            return modes;
        }
    };
    Editor::modesAtClose().clear();
    // Takes the place of the stub registered in SetUp under that name, so the commands load this
    // editor.
    registry().registerForm<Editor>(QLatin1String(RegisterCommandsTest::Editor));
    addDocument(QStringLiteral("A-1"), QStringLiteral("LOR"));
    openRegister(QStringLiteral("A-1"), QStringLiteral("LOR"));

    commands->Adauga();
    commands->Vizualizare();
    commands->Modificare();
    // "Vizualizare" closes the adding editor under mode 2, and "Modificare" closes the viewing one
    // under mode 0. The third editor is still open, so there is no third entry.
    EXPECT_EQ(Editor::modesAtClose(), (QList<int>{2, 0}));
    EXPECT_EQ(core::shared().Document_Mode, 1);
    // Closing the previous editor empties the filter. Finding A-1 in it shows that it was written
    // after that close; written earlier, it would have been wiped.
    EXPECT_EQ(core::shared().Purchase_Document_Filter.params().value(0).toString(), QStringLiteral("A-1"));
    EXPECT_TRUE(isLoaded(RegisterCommandsTest::Editor));
}

// A validated document can be viewed, taxed read-only after a warning, and reported on; nothing else.
TEST_F(RegisterCommandsTest, ValidatedDocumentIsOnlyViewedOrTaxedReadOnly) {
    addDocument(QStringLiteral("A-1"), QStringLiteral("LOR"), QStringLiteral("CIF"), 1);
    openRegister(QStringLiteral("A-1"), QStringLiteral("LOR"));

    for (const Command& c : {Command{"Modificare", &Commands::Modificare},
                             {"Calcul CIF", &Commands::Calcul_CIF},
                             {"Validare", &Commands::Validare},
                             {"Sterge", &Commands::Sterge}}) {
        dialogs().clear();
        (commands.get()->*c.run)();
        EXPECT_EQ(dialogs().lines(), QStringList{ValidatedA1}) << c.name;
        EXPECT_EQ(dialogs().records().value(0).icon, Icon::Exclamation) << c.name;
    }
    EXPECT_EQ(core::shared().Document_Mode, 1) << "Modificare keeps the mode it set before refusing";
    EXPECT_FALSE(isLoaded(Editor) || isLoaded(CostDialog));
    // The header is still there, so "Sterge" stopped at the message, and no command asked the
    // register to re-read.
    EXPECT_EQ(count("Intrari_Antet", QStringLiteral("A-1"), QStringLiteral("LOR")), 1);
    EXPECT_EQ(register_->refreshes, 0);

    dialogs().clear();
    // Taxation gives the same message but goes on: the window opens in mode 0, where an
    // unvalidated document gets mode 1.
    commands->Taxare();
    EXPECT_EQ(dialogs().lines(), QStringList{ValidatedA1});
    EXPECT_TRUE(isLoaded(Taxation));
    EXPECT_EQ(core::shared().Document_Mode, 0);

    dialogs().clear();
    // The messages were cleared just before, so these two commands must add none. The editor is
    // still loaded after "Rapoarte", which means the report chooser opens without closing it.
    commands->Vizualizare();
    commands->Rapoarte();
    EXPECT_TRUE(dialogs().records().isEmpty());
    EXPECT_TRUE(isLoaded(Editor));
    EXPECT_TRUE(isLoaded(ReportChooser));
}

// A command that first closes the other windows opens nothing, and sets nothing, while one of them
// refuses to close.
TEST_F(RegisterCommandsTest, ClosingCommandsStopWhileAWindowRefusesToClose) {
    addDocument(QStringLiteral("A-1"), QStringLiteral("LOR"));
    openRegister(QStringLiteral("A-1"), QStringLiteral("LOR"));
    // The registry returns a general form; the cast confirms that it is the stub, the type that
    // can be told to refuse closing.
    auto* refusing =
        dynamic_cast<platform::forms::StubForm*>(registry().load(QStringLiteral("Frm_Nomenclator")));
    ASSERT_NE(refusing, nullptr);
    refusing->setRefuseUnload(true);

    for (const Command& c : {Command{"Adauga", &Commands::Adauga},
                             {"Modificare", &Commands::Modificare},
                             {"Vizualizare", &Commands::Vizualizare},
                             {"Taxare", &Commands::Taxare}}) {
        // Known values to compare with: "Adauga" would change the mode to 2 and "Vizualizare" to
        // 0. "Modificare" and "Taxare" use mode 1 themselves, so for them it is the empty filter
        // that shows nothing was set.
        core::shared().Document_Mode = 1;
        core::shared().Purchase_Document_Filter = {};
        (commands.get()->*c.run)();
        EXPECT_EQ(core::shared().Document_Mode, 1) << c.name;
        EXPECT_TRUE(core::shared().Purchase_Document_Filter.isEmpty()) << c.name;
        EXPECT_FALSE(isLoaded(Editor) || isLoaded(Taxation)) << c.name;
    }
    EXPECT_TRUE(dialogs().records().isEmpty());
    EXPECT_TRUE(isLoaded("Frm_Nomenclator"));
    // The window is still loaded, so the refusal is lifted before the teardown.
    refusing->setRefuseUnload(false);
}

// "Calcul CIF" closes nothing; it writes the dialog's labels and shows the purchase button.
TEST_F(RegisterCommandsTest, CalculCifLabelsTheDialogByDeliveryTerms) {
    struct Case {
        const char* terms;
        const char* warning;
    };
    // The sign depends on the exact code: FCA asks for positive amounts and DAP for negative ones.
    // Lowercase "fob" also falls to the negative side, although FOB in capitals is positive.
    const Case cases[] = {{"FCA", "FCA\r\nSumele trebuie sa fie pozitive"},
                          {"DAP", "DAP\r\nSumele trebuie sa fie NEGATIVE"},
                          {"fob", "fob\r\nSumele trebuie sa fie NEGATIVE"}};
    // The terms serve as the document number too, which is why the number label is expected to end
    // in the same text.
    for (const Case& c : cases)
        addDocument(QLatin1String(c.terms), QStringLiteral("LOR"), QLatin1String(c.terms));
    openRegister();
    // Loaded only to be found still open at the end, unlike with the commands that first close the
    // other windows.
    registry().load(QLatin1String(Editor));

    for (const Case& c : cases) {
        SCOPED_TRACE(c.terms);
        // Each round moves to another document, so the labels have to follow the row current at
        // that moment.
        ASSERT_TRUE(register_->select(QLatin1String(c.terms), QStringLiteral("LOR")));
        commands->Calcul_CIF();
        auto* dialog = registry().find<CostDialogStandIn>(QLatin1String(CostDialog));
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->isVisible());
        EXPECT_EQ(dialog->controlValue(QStringLiteral("Lbl_Atentionare")).toString(),
                  QLatin1String(c.warning));
        EXPECT_EQ(dialog->controlValue(QStringLiteral("Label2")).toString(),
                  QStringLiteral("Numar Document : ") + QLatin1String(c.terms));
        EXPECT_EQ(dialog->controlValue(QStringLiteral("Label3")).toString(),
                  QStringLiteral("Data Document : 05.02.2024"));
        // isHidden reports the button's own setting, whatever the state of its window, so it shows
        // which button the command chose to hide.
        EXPECT_FALSE(dialog->findControl(QStringLiteral("CmdCalculeazaIMP"))->isHidden());
        EXPECT_TRUE(dialog->findControl(QStringLiteral("CmdCalculeazaEXP"))->isHidden());
        // The dialog is handed the register window itself, the same object the commands were built
        // on.
        EXPECT_EQ(dialog->reader.data(), register_);
    }
    EXPECT_TRUE(isLoaded(Editor)) << "no window is closed";
    EXPECT_TRUE(dialogs().records().isEmpty());
}

// The register's buttons run their commands, action buttons and plain push buttons alike.
TEST_F(RegisterCommandsTest, ButtonsRunTheirCommands) {
    auto& list = openRegister();
    // The buttons are children of the register and carry the names the commands look for, so they
    // must exist before connectButtons runs. Only three of them are made; the absent ones are no
    // obstacle.
    auto* validare = new platform::forms::ActionButton(QStringLiteral("Validare"), &list);
    validare->setObjectName(QStringLiteral("CmdValidare"));
    auto* adauga = new platform::forms::ActionButton(QStringLiteral("Adauga"), &list);
    adauga->setObjectName(QStringLiteral("CmdAdauga"));
    auto* sterge = new QPushButton(QStringLiteral("Sterge"), &list);
    sterge->setObjectName(QStringLiteral("CmdSterge"));
    commands->connectButtons(list);

    validare->click();
    sterge->click();
    // No row is current, so each click gives its refusal. Exactly two lines also show that one
    // click runs its command once.
    EXPECT_EQ(dialogs().lines(), (QStringList{NoDocument, NoDocument}));
    adauga->click();
    EXPECT_TRUE(isLoaded(Editor));
}

// Needs no database or window. The code is compared whole and by case, so "exw", "FOB " with its
// trailing blank and an empty text count with the negative ones.
TEST(DeliveryTermsWarning, OnlyTheFourCodesInCapitalsArePositive) {
    for (const char* code : {"EXW", "FCA", "FAS", "FOB"})
        EXPECT_TRUE(documents::deliveryTermsWarning(QLatin1String(code)).endsWith(QLatin1String("pozitive")))
            << code;
    for (const char* code : {"CIF", "DAP", "exw", "FOB ", ""})
        EXPECT_TRUE(documents::deliveryTermsWarning(QLatin1String(code)).endsWith(QLatin1String("NEGATIVE")))
            << code;
}

// "Rapoarte" opens the chooser's stand-in only on a row with all four key values; a supplier code of one
// blank counts as missing.
TEST_F(RegisterCommandsTest, RapoarteNeedsTheFourKeyValues) {
    // The blank supplier code is really stored, so the row exists and can be selected, but its key
    // is incomplete. Number and dates are filled in, so one message is expected here, against four
    // when no row is current.
    addDocument(QStringLiteral("A-1"), QStringLiteral(" "));
    addDocument(QStringLiteral("A-2"), QStringLiteral("LOR"));
    openRegister(QStringLiteral("A-1"), QStringLiteral(" "));

    commands->Rapoarte();
    EXPECT_EQ(dialogs().lines(),
              QStringList{QStringLiteral("EROARE | Cod Furnizor  -  Obligatoriu de completat !")});
    EXPECT_FALSE(isLoaded(ReportChooser));

    dialogs().clear();
    // The same register and commands are used again; only the current row changes, and that alone
    // lets the chooser open.
    ASSERT_TRUE(register_->select(QStringLiteral("A-2"), QStringLiteral("LOR")));
    commands->Rapoarte();
    EXPECT_TRUE(dialogs().records().isEmpty());
    ASSERT_TRUE(isLoaded(ReportChooser));
    EXPECT_TRUE(registry().find(QLatin1String(ReportChooser))->isVisible());
}

} // namespace
} // namespace qo::test

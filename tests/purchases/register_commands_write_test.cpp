// "Validare" and "Sterge": what each answer does to the database and to the register.
#include "register_commands_support.h"

#include <gtest/gtest.h>

using namespace qo;
using platform::dialogs::Answer;
using platform::dialogs::Buttons;
using platform::dialogs::Icon;

namespace qo::test {
namespace {

const QString ValidationQuestion = QStringLiteral(
    "VALIDATI ACEST FEL DE INTRARE?\r\nDaca validati acest document, nu se mai poate modifica");
const QString DeleteQuestion = QStringLiteral("STERGETI ACEST DOCUMENT?\r\nA-1 - 05.02.2024");

int validated(const platform::db::Connection& connection, const QString& number, const QString& supplier) {
    auto c = connection;
    return c
        .scalar(
            QStringLiteral("SELECT Validat FROM Intrari_Antet WHERE Document_Numar = ? AND Cod_Furnizor = ?"),
            {number, supplier})
        .toInt();
}

// Enter on the question validates (Yes is its default) and the list is read again at once, even right
// after a document was opened only for viewing; No and Cancel change nothing.
TEST_F(RegisterCommandsTest, ValidareEnterValidatesAndRereadsTheList) {
    addDocument(QStringLiteral("A-1"), QStringLiteral("LOR"));
    addDocument(QStringLiteral("A-2"), QStringLiteral("LOR"));
    auto& list = openRegister(QStringLiteral("A-1"), QStringLiteral("LOR"));

    for (const Answer answer : {Answer::No, Answer::Cancel}) {
        dialogs().reply(answer);
        commands->Validare();
    }
    EXPECT_EQ(validated(company(), QStringLiteral("A-1"), QStringLiteral("LOR")), 0);
    EXPECT_EQ(list.refreshes, 0);

    commands->Vizualizare();
    ASSERT_EQ(core::shared().Document_Mode, 0);
    dialogs().clear();
    dialogs().reply(Answer::Default);
    commands->Validare();
    ASSERT_EQ(dialogs().records().size(), 1);
    const auto& question = dialogs().records().first();
    EXPECT_EQ(question.line(), QStringLiteral("MESAJ | ") + ValidationQuestion);
    EXPECT_EQ(question.buttons, Buttons::YesNoCancel);
    EXPECT_EQ(question.icon, Icon::Exclamation);
    EXPECT_EQ(question.answer, Answer::Yes);

    EXPECT_EQ(validated(company(), QStringLiteral("A-1"), QStringLiteral("LOR")), 1);
    EXPECT_EQ(validated(company(), QStringLiteral("A-2"), QStringLiteral("LOR")), 0);
    EXPECT_EQ(list.refreshes, 1);
    ASSERT_TRUE(list.currentRegisterRow());
    EXPECT_TRUE(list.currentRegisterRow()->validatedOrClosed) << "the re-read list shows it validated";

    // The command made once is used again for the next document.
    ASSERT_TRUE(list.select(QStringLiteral("A-2"), QStringLiteral("LOR")));
    dialogs().reply(Answer::Yes);
    commands->Validare();
    EXPECT_EQ(validated(company(), QStringLiteral("A-2"), QStringLiteral("LOR")), 1);
    EXPECT_EQ(list.refreshes, 2);
}

// Enter on the delete question answers No. Yes deletes the one document of the key, its lines with it:
// "A-1" of "L'OR" goes, "A-1" of "LOR" stays.
TEST_F(RegisterCommandsTest, StergeDeletesOnlyTheDocumentOfTheKey) {
    addDocument(QStringLiteral("A-1"), QStringLiteral("L'OR"));
    addDocument(QStringLiteral("A-1"), QStringLiteral("LOR"));
    auto& list = openRegister(QStringLiteral("A-1"), QStringLiteral("L'OR"));

    dialogs().reply(Answer::Default);
    commands->Sterge();
    ASSERT_EQ(dialogs().records().size(), 1);
    const auto& question = dialogs().records().first();
    EXPECT_EQ(question.line(), QStringLiteral("MESAJ | ") + DeleteQuestion);
    EXPECT_EQ(question.buttons, Buttons::YesNoCancel);
    EXPECT_EQ(question.icon, Icon::Exclamation);
    EXPECT_EQ(question.answer, Answer::No);
    EXPECT_EQ(count("Intrari_Antet", QStringLiteral("A-1"), QStringLiteral("L'OR")), 1);
    EXPECT_EQ(list.refreshes, 0);

    dialogs().clear();
    dialogs().reply(Answer::Yes);
    commands->Sterge();
    EXPECT_EQ(dialogs().lines(), QStringList{QStringLiteral("MESAJ | ") + DeleteQuestion});
    EXPECT_EQ(count("Intrari_Antet", QStringLiteral("A-1"), QStringLiteral("L'OR")), 0);
    EXPECT_EQ(count("Intrari_Continut", QStringLiteral("A-1"), QStringLiteral("L'OR")), 0);
    EXPECT_EQ(count("Intrari_Antet", QStringLiteral("A-1"), QStringLiteral("LOR")), 1);
    EXPECT_EQ(count("Intrari_Continut", QStringLiteral("A-1"), QStringLiteral("LOR")), 2);
    EXPECT_EQ(list.refreshes, 1);
    EXPECT_EQ(list.rows->recordCount(), 1) << "the re-read list no longer has it";
}

// A document validated from another connection after the list was read is refused by the database:
// the message says so, the document and its lines stay and the list is not re-read.
TEST_F(RegisterCommandsTest, StergeOfADocumentValidatedMeanwhileIsRefused) {
    addDocument(QStringLiteral("A-1"), QStringLiteral("LOR"));
    auto& list = openRegister(QStringLiteral("A-1"), QStringLiteral("LOR"));
    open(QLatin1String(Company))
        .execute(QStringLiteral("UPDATE Intrari_Antet SET Validat = 1 WHERE Document_Numar = 'A-1'"));

    dialogs().reply(Answer::Yes);
    commands->Sterge();
    ASSERT_EQ(dialogs().records().size(), 2);
    const auto& refusal = dialogs().records().last();
    EXPECT_EQ(refusal.line(),
              QStringLiteral("MESAJ | NU SE POATE STERGE\r\nDin aceast document s-a consumat"));
    EXPECT_EQ(refusal.icon, Icon::Critical);
    EXPECT_EQ(count("Intrari_Antet", QStringLiteral("A-1"), QStringLiteral("LOR")), 1);
    EXPECT_EQ(count("Intrari_Continut", QStringLiteral("A-1"), QStringLiteral("LOR")), 2);
    EXPECT_EQ(list.refreshes, 0);
}

// Over a dropped connection each command shows the error in its own form; nothing changes.
TEST_F(RegisterCommandsTest, DroppedConnectionReportsAndChangesNothing) {
    addDocument(QStringLiteral("A-1"), QStringLiteral("LOR"));
    auto& list = openRegister(QStringLiteral("A-1"), QStringLiteral("LOR"));
    company().close();

    struct Case {
        const char* name;
        void (purchases::RegisterCommands::*run)();
        const char* line; // title | prefix of the text
        Icon icon;
    };
    for (const Case& c :
         {Case{"Validare", &purchases::RegisterCommands::Validare, "Quorendo | Eroare: 3704\r\n", Icon::None},
          Case{"Sterge", &purchases::RegisterCommands::Sterge, "MESAJ | Eroare:3704\r\n", Icon::Critical}}) {
        SCOPED_TRACE(c.name);
        dialogs().clear();
        dialogs().reply(Answer::Yes);
        (commands.get()->*c.run)();
        ASSERT_EQ(dialogs().records().size(), 2);
        const auto& error = dialogs().records().last();
        EXPECT_TRUE(error.line().startsWith(QLatin1String(c.line))) << error.line().toStdString();
        EXPECT_FALSE(error.text.section(QStringLiteral("\r\n"), 1).isEmpty()) << "the description follows";
        EXPECT_EQ(error.icon, c.icon);
        EXPECT_EQ(error.buttons, Buttons::Ok);
        EXPECT_EQ(error.givenTitle.has_value(), c.icon == Icon::Critical) << "Validare gives no title";
    }
    const auto other = open(QLatin1String(Company));
    EXPECT_EQ(validated(other, QStringLiteral("A-1"), QStringLiteral("LOR")), 0);
    EXPECT_EQ(count("Intrari_Antet", QStringLiteral("A-1"), QStringLiteral("LOR")), 1);
    EXPECT_EQ(count("Intrari_Continut", QStringLiteral("A-1"), QStringLiteral("LOR")), 2);
    EXPECT_EQ(list.refreshes, 0);
}

} // namespace
} // namespace qo::test

// Pure rules of the dialog service: filter translation, titles, default and decline answers.
#include "platform/dialogs/dialog_types.h"
#include "platform/dialogs/vb_filter.h"

#include <gtest/gtest.h>

using namespace qo::platform::dialogs;

// The input is a list of label|patterns pairs, with several patterns separated by semicolons. Each
// letter of a pattern becomes a two-case class, so *.txt also matches names in capitals where file
// names are case sensitive.
TEST(DialogsFilter, TranslatesPairsToCaseInsensitiveQtFilters) {
    struct Case {
        const char* vb;
        QStringList expected;
    };
    // Digits and ? are copied as they are, and *.* becomes a plain *, which also matches names
    // without a dot. A bar at the end adds no pair, "Gol||" is dropped because its pattern is
    // empty, and a label without any pattern gives an empty list.
    const Case cases[] = {
        {"Excel (*.xls)|*.xls", {"Excel (*.xls) (*.[xX][lL][sS])"}},
        {"Toate|*.*", {"Toate (*)"}},
        {"Text|*.txt;*.csv|Toate|*.*|", {"Text (*.[tT][xX][tT] *.[cC][sS][vV])", "Toate (*)"}},
        {"Access|*.MDB; *.accdb", {"Access (*.[mM][dD][bB] *.[aA][cC][cC][dD][bB])"}},
        {"Dbf|*.db?", {"Dbf (*.[dD][bB]?)"}},
        {"Numere|*.7z;*.*", {"Numere (*.7[zZ] *)"}},
        {"Gol||Text|*.txt", {"Text (*.[tT][xX][tT])"}},
        {"", {}},
        {"Fara pereche", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(translateVbFilter(QString::fromUtf8(c.vb)), c.expected) << c.vb;
}

TEST(DialogsFilter, KeepsExistingCharacterClasses) {
    // The class [xX] is copied whole, and only the letters outside brackets are doubled. Doubling
    // inside it as well would nest the brackets and break the pattern.
    EXPECT_EQ(caseInsensitivePattern(QStringLiteral("*.[xX]ls")), QStringLiteral("*.[xX][lL][sS]"));
}

// Only a missing title falls back to the program's name. An empty string counts as given and stays
// empty.
TEST(DialogsTitle, GivenTitleWinsEvenWhenEmpty) {
    EXPECT_EQ(effectiveTitle(std::nullopt), QStringLiteral("Quorendo"));
    EXPECT_EQ(effectiveTitle(QStringLiteral("EROARE")), QStringLiteral("EROARE"));
    EXPECT_EQ(effectiveTitle(QString()), QString());
}

TEST(DialogsAnswers, DefaultAndDeclineFollowTheButtonSet) {
    struct Case {
        Buttons buttons;
        int defaultButton;
        Answer byDefault;
        Answer declined;
    };
    // Buttons count from 1 in the order of the set's name, and a number outside the set, such as 0
    // or 3 for two buttons, means the first. The declined answer depends on the set alone: Cancel
    // where there is one, otherwise No, and Ok when that is the only button.
    const Case cases[] = {
        {Buttons::Ok, 1, Answer::Ok, Answer::Ok},
        {Buttons::Ok, 3, Answer::Ok, Answer::Ok},
        {Buttons::OkCancel, 2, Answer::Cancel, Answer::Cancel},
        {Buttons::YesNo, 1, Answer::Yes, Answer::No},
        {Buttons::YesNo, 2, Answer::No, Answer::No},
        {Buttons::YesNo, 3, Answer::Yes, Answer::No}, // past the last button: the first
        {Buttons::YesNoCancel, 2, Answer::No, Answer::Cancel},
        {Buttons::YesNoCancel, 3, Answer::Cancel, Answer::Cancel},
        {Buttons::YesNoCancel, 0, Answer::Yes, Answer::Cancel},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(defaultAnswer(c.buttons, c.defaultButton), c.byDefault)
            << toString(c.buttons).toStdString() << " " << c.defaultButton;
        EXPECT_EQ(declineAnswer(c.buttons), c.declined) << toString(c.buttons).toStdString();
    }
    // An answer counts as offered only if the set has that button, which is the check a scripted
    // reply has to pass.
    EXPECT_FALSE(offers(Buttons::YesNo, Answer::Cancel));
    EXPECT_FALSE(offers(Buttons::OkCancel, Answer::Yes));
    EXPECT_TRUE(offers(Buttons::YesNoCancel, Answer::Cancel));
}

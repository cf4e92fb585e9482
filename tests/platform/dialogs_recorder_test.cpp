// The test recorder: scripted queue, rules, Enter on the default button, strict and lenient modes.
#include "platform/dialogs/dialog_guard.h"
#include "platform/dialogs/dialog_recorder.h"

#include <QPrinter>
#include <gtest/gtest.h>

using namespace qo::platform::dialogs;

namespace {

// A recorder whose failures land in a list the test reads.
struct Recorded {
    RecorderScope rec;
    QStringList failures;
    // The hook captures this, so a Recorded has to stay where it was built; a copied or moved one
    // would leave the hook writing to the first object's list.
    Recorded() {
        rec->setFailureHook([this](const QString& f) { failures << f; });
    }
};

} // namespace

// Four dialogs run against three scripted replies. The Ok-only box in the middle must leave the
// queue alone, otherwise it would take the reply meant for the delete question and every later
// answer would shift by one.
TEST(DialogsRecorder, QueueAnswersQuestionsInOrderAndRecordsEverything) {
    Recorded r;
    r.rec->reply(Answer::Yes).reply(Answer::Default).replyInput(QStringLiteral("script1"));
    // The provider is set outside the recorder, so the one it replaces is kept here and put back
    // below. Otherwise this lambda would go on naming Frm_Test in later tests of the same process.
    auto previous = setActiveFormProvider([] { return QStringLiteral("Frm_Test"); });

    EXPECT_EQ(
        msgBox(QStringLiteral("Salvati ?"), Buttons::YesNoCancel, Icon::Question, QStringLiteral("MESAJ"), 2),
        Answer::Yes);
    EXPECT_EQ(msgBox(QStringLiteral("Informatie"), Buttons::Ok), Answer::Ok); // takes nothing from the queue
    EXPECT_EQ(msgBox(QStringLiteral("STERGETI ?\r\n12 - 2026"), Buttons::YesNoCancel, Icon::Exclamation,
                     QStringLiteral("MESAJ"), 2),
              Answer::No); // Default = Enter = the default button
    EXPECT_EQ(inputBox(QStringLiteral("Nume"), std::nullopt, QString()), QStringLiteral("script1"));
    // Restoring before the checks does no harm: each record took the form name when its dialog
    // ran, so the third one still says Frm_Test.
    setActiveFormProvider(std::move(previous));

    EXPECT_TRUE(r.failures.isEmpty()) << r.failures.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(r.rec->pending(), 0);
    // Only the message boxes give a line, as title, " | " and text. The input box has a record at
    // index 3 but no line here, which is why three lines stand against four records.
    EXPECT_EQ(r.rec->lines(),
              (QStringList{"MESAJ | Salvati ?", "Quorendo | Informatie", "MESAJ | STERGETI ?\r\n12 - 2026"}));
    // A box without a title keeps two facts apart: givenTitle stays empty to show that the caller
    // passed none, while title holds what the user would see.
    const DialogRecord& second = r.rec->records().at(1);
    EXPECT_FALSE(second.givenTitle.has_value());
    EXPECT_EQ(second.title, QStringLiteral("Quorendo"));
    const DialogRecord& third = r.rec->records().at(2);
    EXPECT_EQ(third.icon, Icon::Exclamation);
    EXPECT_EQ(third.buttons, Buttons::YesNoCancel);
    EXPECT_EQ(third.defaultButton, 2);
    EXPECT_EQ(third.activeForm, QStringLiteral("Frm_Test"));
    const DialogRecord& input = r.rec->records().at(3);
    EXPECT_EQ(input.kind, DialogKind::Input);
    EXPECT_EQ(input.title, QStringLiteral("Quorendo"));
}

// The rule is registered first, yet the queued Cancel answers the first box, so the queue goes
// before the rules. A rule is not used up either: the same one answers both A2 and A3.
TEST(DialogsRecorder, RulesAnswerByTextPrefixAfterTheQueue) {
    Recorded r;
    r.rec->rule(QStringLiteral("Modificati"), Answer::Yes).reply(Answer::Cancel);
    EXPECT_EQ(msgBox(QStringLiteral("Modificati valoarea curenta ?  -  A1"), Buttons::YesNoCancel),
              Answer::Cancel);
    EXPECT_EQ(msgBox(QStringLiteral("Modificati valoarea curenta ?  -  A2"), Buttons::YesNoCancel),
              Answer::Yes);
    EXPECT_EQ(msgBox(QStringLiteral("Modificati valoarea curenta ?  -  A3"), Buttons::YesNoCancel),
              Answer::Yes);
    EXPECT_TRUE(r.failures.isEmpty());
}

// A new recorder is strict without being told so. An unscripted question is reported through the
// hook and then answered as if the user had declined, so the calling code can still run on.
TEST(DialogsRecorder, StrictModeFailsAndDeclinesEveryUnscriptedQuestion) {
    Recorded r;
    QPrinter printer;
    // The default button is 1, which is Yes, but the answer is No: declining ignores the default
    // button.
    EXPECT_EQ(msgBox(QStringLiteral("a"), Buttons::YesNo, Icon::Question, std::nullopt, 1), Answer::No);
    EXPECT_EQ(msgBox(QStringLiteral("b"), Buttons::OkCancel), Answer::Cancel);
    EXPECT_EQ(msgBox(QStringLiteral("c"), Buttons::YesNoCancel), Answer::Cancel);
    // A declined input box gives no value at all, not its default text, so the caller can tell it
    // from an accepted "implicit".
    EXPECT_EQ(inputBox(QStringLiteral("d"), std::nullopt, QStringLiteral("implicit")), std::nullopt);
    EXPECT_EQ(openFile(OpenFileRequest{}), std::nullopt);
    EXPECT_EQ(chooseColor(0xFFFFC0), std::nullopt);
    EXPECT_FALSE(choosePrinter(printer));
    EXPECT_FALSE(pageSetup(printer));
    EXPECT_EQ(msgBox(QStringLiteral("ok only")), Answer::Ok);
    // Nine dialogs give nine records but eight failures, because the Ok-only box asks nothing and
    // needs no script.
    EXPECT_EQ(r.failures.size(), 8);
    EXPECT_EQ(r.rec->records().size(), 9);
}

// With strict off, an unscripted question gets what Enter would give: button 2 of Yes/No is No,
// button 1 of Yes/No/Cancel is Yes, and an input box returns its default text. Nothing is
// reported.
TEST(DialogsRecorder, LenientModeAnswersTheDefault) {
    Recorded r;
    r.rec->setStrict(false);
    EXPECT_EQ(msgBox(QStringLiteral("a"), Buttons::YesNo, Icon::Question, std::nullopt, 2), Answer::No);
    EXPECT_EQ(msgBox(QStringLiteral("b"), Buttons::YesNoCancel, Icon::Question, std::nullopt, 1),
              Answer::Yes);
    EXPECT_EQ(inputBox(QStringLiteral("d"), std::nullopt, QStringLiteral("implicit")),
              QStringLiteral("implicit"));
    EXPECT_TRUE(r.failures.isEmpty());
}

TEST(DialogsRecorder, ScriptFaultsAreReported) {
    Recorded r;
    {
        // While this second recorder is in scope it receives the dialogs, so its faults land in
        // the local list and r stays empty until the block ends.
        RecorderScope inner;
        QStringList failures;
        inner->setFailureHook([&failures](const QString& f) { failures << f; });
        // The order is part of the test: the file reply stands in front when the first question
        // arrives, and Cancel stands in front when the second one does.
        inner->replyFile(QStringLiteral("/tmp/a.xls")).reply(Answer::Cancel);
        // A question arrives while a file dialog is scripted next: failure, declined, queue kept.
        EXPECT_EQ(msgBox(QStringLiteral("q"), Buttons::YesNo), Answer::No);
        // The file reply is still first in the queue, because the question that did not match it
        // was declined without taking it.
        EXPECT_EQ(openFile(OpenFileRequest{std::nullopt, QStringLiteral("Excel|*.xls"), 1, {}}),
                  QStringLiteral("/tmp/a.xls"));
        // Cancel is no button of a Yes/No box.
        EXPECT_EQ(msgBox(QStringLiteral("q2"), Buttons::YesNo), Answer::No);
        // One failure is for the reply of the wrong kind, the other for Cancel, which a Yes/No box
        // does not offer.
        EXPECT_EQ(failures.size(), 2);
        inner->replyColor(0x123456);
        // The local list is declared after the recorder and so is destroyed before it. The report
        // of the unused reply comes from the recorder's destructor, so it has to go to a list that
        // outlives the block.
        inner->setFailureHook([&r](const QString& f) { r.failures << f; });
    }
    // The unused colour reply is reported when the recorder goes away.
    ASSERT_EQ(r.failures.size(), 1);
    EXPECT_TRUE(r.failures.first().contains(QStringLiteral("colour")));
}

// A scripted refusal differs from a missing script: the second colour dialog returns nothing and
// the page set-up returns false, as unscripted ones do, but here no failure is recorded.
TEST(DialogsRecorder, ScriptedCommonDialogsReturnTheirReplies) {
    Recorded r;
    QPrinter printer;
    r.rec->replyColor(0x00FF00).replyColor(std::nullopt).replyPrinter(true).replyPageSetup(false);
    EXPECT_EQ(chooseColor(0xFFFFFF), 0x00FF00u);
    EXPECT_EQ(chooseColor(0xFFFFFF), std::nullopt);
    EXPECT_TRUE(choosePrinter(printer));
    EXPECT_FALSE(pageSetup(printer));
    EXPECT_TRUE(r.failures.isEmpty());
}

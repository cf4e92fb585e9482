#pragma once

#include <QString>
#include <optional>

namespace qo::platform::dialogs {

// The icon a message box shows.
enum class Icon { None, Critical, Question, Exclamation, Information };

// The button sets a message box offers, in the order they stand on the box.
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };

// What a message box answered. Default stands for "the box's default button" (the user pressed Enter);
// a service never returns it, it resolves it to the button.
enum class Answer { Default, Ok, Cancel, Yes, No };

struct Message {
    QString text;                 // kept with its CR LF
    std::optional<QString> title; // none: the application title
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    int defaultButton = 1; // 1 to 3, counted on the box from the left
};

struct OpenFileRequest {
    std::optional<QString> title;
    QString vbFilter;    // "Description|pattern;pattern|Description|pattern"
    int filterIndex = 1; // 1-based, the filter shown first
    QString initialPath; // a folder, or a file whose folder the dialog opens in
};

// The title shown when a message or input box is given none.
QString applicationTitle();

// The title a box shows: the given one as is (even ""), else the application title.
QString effectiveTitle(const std::optional<QString>& title);

// Number of buttons of a set, and the answer of the n-th one (1-based).
int buttonCount(Buttons buttons);
Answer answerOfButton(Buttons buttons, int index);

// The default button's answer; a default button past the last one falls back to the first.
Answer defaultAnswer(Buttons buttons, int defaultButton);

// The answer given when a question is declined (Esc, close box, unscripted in tests): Cancel where the
// box has it, No for Yes/No, OK for OK only.
Answer declineAnswer(Buttons buttons);

// Whether the answer is one of the set's buttons (Default always is).
bool offers(Buttons buttons, Answer answer);

// Names for records and failure texts: "OK", "Critical", "YesNoCancel" ...
QString toString(Answer answer);
QString toString(Icon icon);
QString toString(Buttons buttons);

} // namespace qo::platform::dialogs

/*
 * Pure functions that map message box buttons to answers and to text. Button positions count from
 * 1, and answerOfButton holds the order that defaultAnswer and offers build on. A new button set
 * therefore has to be added to each switch over Buttons, or it falls through to the value after
 * the switch.
 */
#include "platform/dialogs/dialog_types.h"

namespace qo::platform::dialogs {

QString applicationTitle() {
    return QStringLiteral("Quorendo");
}

QString effectiveTitle(const std::optional<QString>& title) {
    // Only a missing title is replaced; a title given as an empty string stays empty.
    return title ? *title : applicationTitle();
}

int buttonCount(Buttons buttons) {
    switch (buttons) {
    case Buttons::Ok:
        return 1;
    case Buttons::OkCancel:
    case Buttons::YesNo:
        return 2;
    case Buttons::YesNoCancel:
        return 3;
    }
    return 1;
}

// An index outside the set is not rejected but yields the first button, so index 7 of
// Yes/No/Cancel gives Yes.
Answer answerOfButton(Buttons buttons, int index) {
    switch (buttons) {
    case Buttons::Ok:
        return Answer::Ok;
    case Buttons::OkCancel:
        return index == 2 ? Answer::Cancel : Answer::Ok;
    case Buttons::YesNo:
        return index == 2 ? Answer::No : Answer::Yes;
    case Buttons::YesNoCancel:
        return index == 3 ? Answer::Cancel : index == 2 ? Answer::No : Answer::Yes;
    }
    return Answer::Ok;
}

Answer defaultAnswer(Buttons buttons, int defaultButton) {
    // An out-of-range default falls back to the first button: 3 on a Yes/No box becomes 1 and
    // gives Yes.
    if (defaultButton < 1 || defaultButton > buttonCount(buttons))
        defaultButton = 1;
    return answerOfButton(buttons, defaultButton);
}

Answer declineAnswer(Buttons buttons) {
    switch (buttons) {
    case Buttons::Ok:
        return Answer::Ok;
    case Buttons::YesNo:
        // This set has no Cancel, so No is its refusal.
        return Answer::No;
    case Buttons::OkCancel:
    case Buttons::YesNoCancel:
        return Answer::Cancel;
    }
    return Answer::Cancel;
}

bool offers(Buttons buttons, Answer answer) {
    // Default is a placeholder rather than a button, so a caller must still resolve it through
    // defaultAnswer.
    if (answer == Answer::Default)
        return true;
    // For OK/Cancel and Yes the loop compares OK, then Cancel, and ends in false.
    for (int i = 1; i <= buttonCount(buttons); ++i) {
        if (answerOfButton(buttons, i) == answer)
            return true;
    }
    return false;
}

QString toString(Answer answer) {
    switch (answer) {
    case Answer::Default:
        return QStringLiteral("Default");
    case Answer::Ok:
        return QStringLiteral("OK");
    case Answer::Cancel:
        return QStringLiteral("Cancel");
    case Answer::Yes:
        return QStringLiteral("Yes");
    case Answer::No:
        return QStringLiteral("No");
    }
    return {};
}

QString toString(Icon icon) {
    switch (icon) {
    case Icon::None:
        return QStringLiteral("None");
    case Icon::Critical:
        return QStringLiteral("Critical");
    case Icon::Question:
        return QStringLiteral("Question");
    case Icon::Exclamation:
        return QStringLiteral("Exclamation");
    case Icon::Information:
        return QStringLiteral("Information");
    }
    return {};
}

QString toString(Buttons buttons) {
    switch (buttons) {
    case Buttons::Ok:
        return QStringLiteral("OK");
    case Buttons::OkCancel:
        return QStringLiteral("OKCancel");
    case Buttons::YesNo:
        return QStringLiteral("YesNo");
    case Buttons::YesNoCancel:
        return QStringLiteral("YesNoCancel");
    }
    return {};
}

} // namespace qo::platform::dialogs

#include "platform/forms/typing_limit.h"

#include <QLineEdit>
#include <QObject>

#include <memory>

namespace qo::platform::forms {

void limitTyping(QLineEdit* box, int length) {
    if (!box || length <= 0)
        return;
    box->setMaxLength(32767); // Qt's own limit cuts every text, also one set by code
    // What the user types may not lengthen the text past the longer of the limit and the text it held
    // before (a longer stored value shown by code stays whole); the characters past it are taken back.
    // A typed change is told (textEdited) before the box's text is known to have changed (textChanged).
    auto held = std::make_shared<int>(int(box->text().size()));
    QObject::connect(box, &QLineEdit::textChanged, box, [box, held] { *held = int(box->text().size()); });
    QObject::connect(box, &QLineEdit::textEdited, box, [box, held, length](const QString& text) {
        const int excess = int(text.size()) - qMax(length, *held);
        if (excess <= 0)
            return;
        const int cursor = box->cursorPosition();
        const int from = qMax(0, cursor - excess);
        QString kept = text;
        kept.remove(from, cursor - from);
        box->setText(kept);
        box->setCursorPosition(from);
    });
}

} // namespace qo::platform::forms

#include "platform/forms/typing_limit.h"

#include <QLineEdit>
#include <QValidator>

namespace qo::platform::forms {

namespace {

// Checks each typed change against the longer of the limit and the text the box held before it: the
// validator learns every text the box takes, typed or set by code.
class TypingLimit : public QValidator {
public:
    TypingLimit(QLineEdit* box, int length) : QValidator(box), length_(length) {
        ceiling_ = qMax(length_, int(box->text().size()));
        connect(box, &QLineEdit::textChanged, this,
                [this](const QString& text) { ceiling_ = qMax(length_, int(text.size())); });
    }

    State validate(QString& input, int& pos) const override {
        const int excess = int(input.size()) - ceiling_;
        if (excess <= 0)
            return Acceptable;
        // The characters just typed or pasted end at the cursor: the ones past the limit go.
        const int from = qMax(0, pos - excess);
        input.remove(from, pos - from);
        pos = from;
        return input.size() <= ceiling_ ? Acceptable : Invalid;
    }

private:
    int length_;
    int ceiling_ = 0;
};

} // namespace

void limitTyping(QLineEdit* box, int length) {
    if (!box)
        return;
    box->setMaxLength(32767); // Qt's own limit cuts texts set by code
    if (auto* own = dynamic_cast<const TypingLimit*>(box->validator()))
        delete own;
    box->setValidator(length > 0 ? new TypingLimit(box, length) : nullptr);
}

} // namespace qo::platform::forms

/*
 * Keeps a plain-text editor within a length that counts each line break twice. Lowering the limit
 * cuts the text from its end, while an edit that overshoots is cut back where it was inserted.
 * Both paths measure with storedLength, and trimming_ marks edits made by the trimming itself.
 */
#include "platform/forms/limited_text_edit.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace qo::platform::forms {

LimitedTextEdit::LimitedTextEdit(QWidget* parent) : QPlainTextEdit(parent) {
    setTabChangesFocus(true);
    connect(document(), &QTextDocument::contentsChange, this, &LimitedTextEdit::onContentsChange);
}

int LimitedTextEdit::storedLength(const QString& plainText) {
    return int(plainText.size() + plainText.count(QLatin1Char('\n')));
}

void LimitedTextEdit::setMaxLength(int length) {
    maxLength_ = qMax(0, length);
    if (maxLength_ > 0 && storedLength(toPlainText()) > maxLength_) {
        QString text = toPlainText();
        while (storedLength(text) > maxLength_)
            text.chop(1);
        setPlainText(text);
    }
}

void LimitedTextEdit::onContentsChange(int position, int /*removed*/, int added) {
    if (trimming_ || maxLength_ <= 0 || added <= 0)
        return;
    int excess = storedLength(toPlainText()) - maxLength_;
    if (excess <= 0)
        return;
    // Each removal below emits contentsChange again; the flag makes those nested calls return at
    // once.
    trimming_ = true;
    // Remove from the end of what was inserted, one character at a time (a break counts two).
    QTextCursor cursor(document());
    int end = position + added;
    while (excess > 0 && end > position) {
        cursor.setPosition(end - 1);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        const QString removedText = cursor.selectedText();
        cursor.removeSelectedText();
        // selectedText gives a paragraph break as U+2029. With limit 10 and stored length 9, a
        // typed break makes 11; removing it takes excess from 1 to -1, leaving 9.
        excess -= removedText == QString(QChar::ParagraphSeparator) ? 2 : 1;
        --end;
    }
    trimming_ = false;
    QTextCursor caret = textCursor();
    caret.setPosition(qMin(end, document()->characterCount() - 1));
    setTextCursor(caret);
}

} // namespace qo::platform::forms

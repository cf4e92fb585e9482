#include "platform/richtext/highlight.h"

#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace qo::platform::richtext {

namespace {

bool isWordCharacter(QChar c) {
    return c.isLetterOrNumber() || c.isMark();
}

} // namespace

int highlightWords(QTextDocument& document, const QString& word, const QColor& colour, QTextCursor* last) {
    if (word.isEmpty())
        return 0;
    QTextCharFormat mark;
    mark.setForeground(colour);
    mark.setFontWeight(QFont::Bold);
    int count = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        qsizetype from = 0;
        while (true) {
            const qsizetype at = text.indexOf(word, from, Qt::CaseInsensitive);
            if (at < 0)
                break;
            const qsizetype end = at + word.size();
            const bool whole = (at == 0 || !isWordCharacter(text.at(at - 1))) &&
                               (end == text.size() || !isWordCharacter(text.at(end)));
            if (!whole) {
                from = at + 1;
                continue;
            }
            QTextCursor found(&document);
            found.setPosition(block.position() + int(at));
            found.setPosition(block.position() + int(end), QTextCursor::KeepAnchor);
            found.mergeCharFormat(mark);
            ++count;
            if (last)
                *last = found;
            from = end;
        }
    }
    return count;
}

} // namespace qo::platform::richtext

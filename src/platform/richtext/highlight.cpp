/*
 * Finds whole-word matches paragraph by paragraph and records them as document positions, then
 * formats them all through one cursor. Changing formats moves no text, so positions collected in
 * the first pass still hold in the second.
 */
#include "platform/richtext/highlight.h"

#include <QList>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

namespace qo::platform::richtext {

namespace {

bool isWordCharacter(QChar c) {
    // Combining marks count as part of a word, so a match cannot end between a letter and its
    // accent.
    return c.isLetterOrNumber() || c.isMark();
}

} // namespace

int highlightWords(QTextDocument& document, const QString& word, const QColor& colour, QTextCursor* last) {
    if (word.isEmpty())
        return 0;
    // The matches are found first, then marked in one edit: the document is laid out again once, not
    // once a match (which grows with the square of a long note's size).
    struct Match {
        int from, to;
    };
    QList<Match> matches;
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
            // A rejected match moves the search on by one character only. For "art" in "cart art",
            // the hit at 1 touches the "c", the search resumes at 2 and finds the whole word at 5.
            if (!whole) {
                from = at + 1;
                continue;
            }
            matches.append({block.position() + int(at), block.position() + int(end)});
            from = end;
        }
    }
    if (matches.isEmpty())
        return 0;
    // Only the colour and the weight are set, so merging leaves italics, size and font as they
    // were.
    QTextCharFormat mark;
    mark.setForeground(colour);
    mark.setFontWeight(QFont::Bold);
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    for (const Match& m : std::as_const(matches)) {
        cursor.setPosition(m.from);
        cursor.setPosition(m.to, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(mark);
    }
    cursor.endEditBlock();
    if (last) {
        *last = QTextCursor(&document);
        last->setPosition(matches.last().from);
        last->setPosition(matches.last().to, QTextCursor::KeepAnchor);
    }
    return int(matches.size());
}

} // namespace qo::platform::richtext

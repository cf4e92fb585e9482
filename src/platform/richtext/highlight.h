#pragma once

#include <QColor>
#include <QString>

class QTextCursor;
class QTextDocument;

namespace qo::platform::richtext {

// Marks every occurrence of `word` that stands as a whole word (no letter or digit touching it on
// either side), in any letter case, with the colour and bold. Marks already in the document stay, so
// searches accumulate until the document is loaded again. Returns the number of occurrences marked;
// `last`, when given, selects the last of them (it is left alone when none is found). An empty word
// marks nothing. Occurrences are looked for within a paragraph, never across two.
int highlightWords(QTextDocument& document, const QString& word, const QColor& colour,
                   QTextCursor* last = nullptr);

} // namespace qo::platform::richtext

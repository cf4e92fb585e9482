#pragma once

#include <QList>
#include <QMargins>

class QPrinter;
class QTextDocument;

namespace qo::platform::richtext {

// Prints the whole document on the printer, page after page, inside margins given in twips from the
// paper's edges (1440 twips to the inch), laid out for the printer's own resolution. Lines are never cut
// by a page end. False when the printer could not start (nothing is printed then).
bool printDocument(const QTextDocument& document, QPrinter& printer, const QMargins& marginsTwips);

// The pages printDocument() prints: for each, the document position of its first character.
QList<int> paginate(const QTextDocument& document, QPrinter& printer, const QMargins& marginsTwips);

} // namespace qo::platform::richtext

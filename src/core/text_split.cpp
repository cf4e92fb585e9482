/*
 * Cuts a text at a separator by first wrapping it in that separator, so one search loop handles
 * first, middle and last parts alike.
 */
#include "core/text_split.h"

#include "platform/core/error.h"

#include <limits>

namespace qo::core {

qint16 Split_Text(QStringList& result, const QString& text, const QString& separator) {
    result = QStringList{QString()};
    if (separator.isEmpty()) {
        result.append(text);
        return 1;
    }
    // The text enclosed in the separator: each part then ends where the next separator starts.
    const QString enclosed = separator + text + separator;
    const qsizetype length = separator.size();
    qsizetype partStart = length;
    // "a,,b" becomes ",a,,b,": the hits at 2, 3 and 5 cut "a", "" and "b".
    for (qsizetype at = enclosed.indexOf(separator, length); at >= 0;
         at = enclosed.indexOf(separator, at + length)) {
        // Element 0 takes a slot, so a size of 32768 already means 32767 parts, the highest count
        // the return type holds.
        if (result.size() > std::numeric_limits<qint16>::max())
            throw Error::standard(err::Overflow, QStringLiteral("Split_Text"));
        result.append(enclosed.mid(partStart, at - partStart));
        partStart = at + length;
    }
    return qint16(result.size() - 1);
}

} // namespace qo::core

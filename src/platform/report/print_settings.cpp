/*
 * Replaces the page fields of a header or footer text in a single left-to-right scan, so the
 * inserted digits are not scanned again.
 */
#include "platform/report/print_settings.h"

namespace qo::platform::report {

QString expandPageFields(const QString& text, int pageNumber, int pageCount) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == u'\\' && i + 1 < text.size()) {
            const QChar next = text.at(i + 1);
            if (next == u'p') {
                out += QString::number(pageNumber);
                ++i;
                continue;
            }
            if (next == u'P') {
                out += QString::number(pageCount);
                ++i;
                continue;
            }
        }
        // A backslash before another character, or at the very end, is kept as it stands.
        out += text.at(i);
    }
    return out;
}

} // namespace qo::platform::report

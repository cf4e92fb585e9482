/*
 * Decodes a whole file in one call, through Qt for UTF-8 and through a lookup table for the other
 * code pages, where each byte gives exactly one character.
 */
#include "platform/readers/text_decode.h"

#include "platform/richtext/code_page.h"

#include <QStringDecoder>

namespace qo::platform::readers {

QString decodeBytes(const QByteArray& bytes, int codePage) {
    if (codePage == 65001) {
        QByteArrayView view(bytes);
        if (view.startsWith("\xEF\xBB\xBF"))
            view = view.sliced(3);
        // Qt's decoder turns each byte of an invalid sequence into U+FFFD.
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        return utf8.decode(view);
    }
    const richtext::CodePageTable& table = richtext::codePageTable(codePage);
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    // The cast to uchar keeps bytes from 0x80 up from becoming negative indexes where char is
    // signed.
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = QChar(table[std::size_t(uchar(bytes[i]))]);
    return text;
}

} // namespace qo::platform::readers

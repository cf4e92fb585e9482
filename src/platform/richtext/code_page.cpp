#include "platform/richtext/code_page.h"

#include <QHash>
#include <QMutex>
#include <QSet>
#include <QStringDecoder>
#include <iconv.h>

namespace qo::platform::richtext {

namespace {

constexpr int DefaultCodePage = 1250;
constexpr char16_t Replacement = 0xFFFD;

// Builds the table through iconv, one byte at a time; false when iconv does not know the code page.
bool buildTable(int codePage, CodePageTable& table) {
    const QByteArray name = "CP" + QByteArray::number(codePage);
    iconv_t cd = iconv_open("UTF-16LE", name.constData());
    if (cd == iconv_t(-1))
        return false;
    for (int b = 0; b < 256; ++b) {
        char in = char(b);
        char out[8] = {};
        char* inPtr = &in;
        char* outPtr = out;
        size_t inLeft = 1;
        size_t outLeft = sizeof out;
        iconv(cd, nullptr, nullptr, nullptr, nullptr); // a fresh state for every byte
        const size_t rc = iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
        // Exactly one UTF-16 unit out of exactly one byte in; anything else (a lead byte of a double-byte
        // code page, an undefined byte) reads as the replacement character.
        if (rc == size_t(-1) || inLeft != 0 || outPtr - out != 2)
            table[size_t(b)] = b < 0x80 ? char16_t(b) : Replacement;
        else
            table[size_t(b)] = char16_t(uchar(out[0]) | (uchar(out[1]) << 8));
    }
    iconv_close(cd);
    return true;
}

struct Tables {
    QMutex mutex;
    QHash<int, CodePageTable*> known; // never freed: the tables live as long as the program
    QSet<int> unknown;
};

Tables& tables() {
    static Tables* t = new Tables;
    return *t;
}

const CodePageTable& fallbackTable(Tables& t);

const CodePageTable* lookUp(Tables& t, int codePage) {
    if (auto* found = t.known.value(codePage))
        return found;
    if (t.unknown.contains(codePage))
        return nullptr;
    auto* table = new CodePageTable;
    if (!buildTable(codePage, *table)) {
        delete table;
        t.unknown.insert(codePage);
        return nullptr;
    }
    t.known.insert(codePage, table);
    return table;
}

const CodePageTable& fallbackTable(Tables& t) {
    if (const CodePageTable* table = lookUp(t, DefaultCodePage))
        return *table;
    // No iconv table for 1250 at all: Latin-1, so that reading never fails.
    static const CodePageTable latin1 = [] {
        CodePageTable l{};
        for (int b = 0; b < 256; ++b)
            l[size_t(b)] = char16_t(b);
        return l;
    }();
    return latin1;
}

} // namespace

const CodePageTable& codePageTable(int codePage) {
    Tables& t = tables();
    QMutexLocker lock(&t.mutex);
    if (codePage > 0 && codePage < 65536)
        if (const CodePageTable* table = lookUp(t, codePage))
            return *table;
    return fallbackTable(t);
}

QString decodeText(const QByteArray& bytes) {
    QByteArrayView view(bytes);
    if (view.startsWith("\xEF\xBB\xBF"))
        view = view.sliced(3);
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(view);
    if (!utf8.hasError())
        return text;
    const CodePageTable& table = codePageTable(DefaultCodePage);
    text.clear();
    text.reserve(bytes.size());
    for (const char c : bytes)
        text.append(QChar(table[uchar(c)]));
    return text;
}

} // namespace qo::platform::richtext

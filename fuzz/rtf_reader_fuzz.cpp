// libFuzzer target for the RTF reader: any bytes, read as a file's bytes, as database text and as the
// database value the notes window reads, laid out and searched, must never crash, hang or read out of
// bounds. Built and run by hand (README.md).
#include "platform/richtext/highlight.h"
#include "platform/richtext/rtf_reader.h"

#include <QByteArray>
#include <QGuiApplication>
#include <QTextDocument>
#include <QVariant>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int count = *argc;
    static QGuiApplication app(count, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qo::platform::richtext;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    auto doc = RtfReader::toDocument(bytes);
    doc->setTextWidth(600);
    (void)doc->size(); // lays the document out
    highlightWords(*doc, QStringLiteral("a"), Qt::blue);

    QTextDocument asText;
    RtfReader::read(QString::fromUtf8(bytes), asText);
    (void)asText.toPlainText();

    // The notes window's entry: a database value, as bytes and as text.
    QTextDocument asValue;
    RtfReader::read(QVariant(bytes), asValue);
    RtfReader::read(QVariant(QString::fromUtf8(bytes)), asValue);
    asValue.setTextWidth(600);
    (void)asValue.size();
    return 0;
}

// The text reader with its Schema.ini and the preparer of delimited files: the input is a Schema.ini
// section body, a line "~~~", then the file's bytes; the first byte of the body picks the delimiter word
// and number format of the preparer.
#include "readers_fuzz_support.h"

#include "platform/db/recordset.h"
#include "platform/readers/delimited_copy.h"
#include "platform/readers/schema_ini.h"
#include "platform/readers/text_reader.h"

#include <cstdint>

using namespace qo::platform::readers;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), qsizetype(size));
    const qsizetype split = input.indexOf("\n~~~\n");
    const QByteArray body = split < 0 ? QByteArray() : input.left(split);
    const QByteArray bytes = split < 0 ? input : input.mid(split + 5);
    const QString source = qo::fuzz::writeInput(QStringLiteral("date.txt"), bytes);
    const uchar pick = body.isEmpty() ? 0 : uchar(body[0]);

    DelimitedStructure s;
    const char* delimiters[] = {"TAB", "SPATIU", ";", ",", "|", "ab"};
    s.delimiter = QString::fromLatin1(delimiters[pick % 6]);
    s.numberFormat = (pick / 6) % 3 == 0   ? QStringLiteral("RO")
                     : (pick / 6) % 3 == 1 ? QStringLiteral("EN")
                                           : QString();
    s.columnHeader = pick & 0x80;
    s.columns = {{1, false}, {2, true}, {int(pick % 5), true}};
    s.schemaIniBody = QString::fromUtf8(body);
    qo::fuzz::clean([&] {
        const QString copy = prepareDelimitedText(source, s, pick & 0x40);
        (void)readTextFile(copy, pick & 0x20);
    });
    // The file itself under the section as given.
    qo::fuzz::clean([&] {
        writeFixedSchemaIni(source, QString::fromUtf8(body));
        (void)readTextFile(source, pick & 0x20);
    });
    return 0;
}

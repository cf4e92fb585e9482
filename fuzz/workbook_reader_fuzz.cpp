// The .xlsx reader (minizip and the XML of the workbook) and the .xls adapter (libfreexl): the input is
// read as a workbook of each kind, sheet "Sheet1" and the first sheet name a workbook commonly has.
#include "readers_fuzz_support.h"

#include "platform/db/recordset.h"
#include "platform/readers/xls_reader.h"
#include "platform/readers/xlsx_reader.h"

#include <cstdint>

using namespace qo::platform::readers;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
#if defined(QO_FUZZ_XLS)
    const QString path = qo::fuzz::writeInput(QStringLiteral("book.xls"), bytes);
    for (const char* sheet : {"Sheet1", "Facturi"})
        qo::fuzz::clean([&] { (void)readXlsSheet(path, QString::fromLatin1(sheet)); });
#else
    const QString path = qo::fuzz::writeInput(QStringLiteral("book.xlsx"), bytes);
    for (const char* sheet : {"Sheet1", "Facturi"})
        qo::fuzz::clean([&] { (void)readXlsxSheet(path, QString::fromLatin1(sheet)); });
#endif
    return 0;
}

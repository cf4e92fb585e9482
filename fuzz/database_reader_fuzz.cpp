// The file-database adapters: the input read as an Access database (libmdb, every user table) or as a
// dBase file (shapelib), by the target's build.
#include "readers_fuzz_support.h"

#include "platform/db/recordset.h"
#include "platform/readers/access_reader.h"
#include "platform/readers/dbase_reader.h"

#include <cstdint>

using namespace qo::platform::readers;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
#if defined(QO_FUZZ_MDB)
    const QString path = qo::fuzz::writeInput(QStringLiteral("base.mdb"), bytes);
    qo::fuzz::clean([&] { (void)readAccessTables(path); });
#else
    const QString path = qo::fuzz::writeInput(QStringLiteral("FACT.DBF"), bytes);
    qo::fuzz::clean([&] { (void)readDbaseFile(path, QStringLiteral("dBASE IV")); });
#endif
    return 0;
}

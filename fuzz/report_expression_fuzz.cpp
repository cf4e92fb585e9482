// libFuzzer target for the report expression language: any text, parsed as a field expression and as
// a sub-report link, and evaluated without data (literals, `&`, Format, Page, Pages), must give a value
// or raise qo::Error, never crash, hang or read out of bounds. Built and run by hand (README.md).
#include "platform/core/error.h"
#include "platform/db/recordset.h"
#include "platform/report/report_evaluate.h"
#include "platform/report/report_expression.h"

#include <QByteArray>
#include <QCoreApplication>
#include <cstdint>
#include <cstdlib>

// Evaluating without data never reads a recordset; the target links none.
namespace qo::platform::db {
Row Recordset::rowAt(qsizetype) const {
    std::abort();
}
QVariant Row::value(const QString&) const {
    std::abort();
}
int RowStore::fieldIndex(const QString&) const {
    std::abort();
}
} // namespace qo::platform::db

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    static int count = *argc;
    static QCoreApplication app(count, *argv);
    QLocale::setDefault(QLocale(QStringLiteral("ro_RO")));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qo::platform::report;
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const auto expression = parseExpression(text);
        if (!expression->uses(Expression::Kind::Column)) {
            QList<qsizetype> none;
            EvalContext context;
            context.sumRows = &none;
            context.page = 2;
            context.pages = 3;
            (void)evaluate(*expression, context);
        }
    } catch (const qo::Error&) {
    }
    try {
        (void)parseLink(text).size();
    } catch (const qo::Error&) {
    }
    return 0;
}

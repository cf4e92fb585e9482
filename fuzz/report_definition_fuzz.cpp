// libFuzzer target for the report definition reader: any bytes, read as a definition file, must either
// give a report or raise qo::Error, never crash, hang or read out of bounds; a report read is laid out on
// pages without data. Built and run by hand (README.md).
#include "platform/core/error.h"
#include "platform/db/recordset.h"
#include "platform/report/report_definition.h"
#include "platform/report/report_layout.h"

#include <QByteArray>
#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>

// Laying out without data never reads a recordset; the target links none.
namespace qo::platform::db {
Row Recordset::rowAt(qsizetype) const {
    std::abort();
}
qsizetype Recordset::recordCount() const {
    std::abort();
}
QVariant Row::value(const QString&) const {
    std::abort();
}
QVariant Row::value(int) const {
    std::abort();
}
int RowStore::fieldIndex(const QString&) const {
    std::abort();
}
} // namespace qo::platform::db

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int count = *argc;
    static QGuiApplication app(count, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace qo::platform::report;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    try {
        const auto report = readDefinition(bytes, QStringLiteral("fuzz.xml"), QStringLiteral("R"));
        for (const auto& section : report->sections) {
            for (const auto& field : section->fields)
                (void)parseLink(field->text).size();
        }
        const QPageLayout paper(QPageSize(QPageSize::A4),
                                report->orientation == 2 ? QPageLayout::Landscape : QPageLayout::Portrait,
                                QMarginsF());
        const PageModel model = layoutReport(
            ReportSource{report.get(), nullptr, nullptr}, [](const ReportEngine*) { return ReportSource{}; },
            paper);
        (void)model.pages.size();
    } catch (const qo::Error&) {
    }
    return 0;
}

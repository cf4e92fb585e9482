// libFuzzer target for the report definition reader: any bytes, read as a definition file, must either
// give a report or raise qo::Error, never crash, hang or read out of bounds. Built and run by hand
// (README.md).
#include "platform/core/error.h"
#include "platform/report/report_definition.h"

#include <QByteArray>
#include <QGuiApplication>
#include <cstdint>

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
    } catch (const qo::Error&) {
    }
    return 0;
}

// The one main of the benchmark binary; each bench/*.cpp only registers its benchmarks. The widget
// benchmarks need an application object, made here for the whole run and destroyed at its end. The process
// keeps its freed memory as the program does, so what is measured is what the program does.
#include "platform/system/working_memory.h"

#include <QApplication>

#include <benchmark/benchmark.h>

int main(int argc, char** argv) {
    qo::platform::system::keepFreedMemoryForReuse();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// Shared main of the test binaries: a fixed environment, headless unless the binary runs on a real
// display (listing the tests never needs one).
#include "platform/ui/look.h"

#include <QApplication>
#include <QLocale>
#include <QStyleFactory>
#include <cstring>
#include <gtest/gtest.h>

namespace {
bool listingOnly(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0)
            return true;
    return false;
}
} // namespace

int main(int argc, char** argv) {
#ifdef QO_TEST_REAL_DISPLAY
    const bool realDisplay = !listingOnly(argc, argv);
#else
    const bool realDisplay = false;
    (void)listingOnly;
#endif
    if (realDisplay)
        qputenv("QT_QPA_PLATFORM", "xcb");
    else
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_FONT_DPI", "96");
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorendo"));
    QLocale::setDefault(QLocale(QStringLiteral("ro_RO")));
    // On a real display the windows look as the program shows them.
    if (realDisplay)
        qo::platform::ui::applyProgramLook();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

// Shared main of the test binaries: a fixed, headless environment.
#include <QApplication>
#include <QLocale>
#include <QStyleFactory>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_FONT_DPI", "96");
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quorendo"));
    QLocale::setDefault(QLocale(QStringLiteral("ro_RO")));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

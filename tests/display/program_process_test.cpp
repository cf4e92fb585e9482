// The built program started as a user starts it, on the X display with its window manager: closing its
// only window with the window manager's close action ends the process, so the next start is not refused.
#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr const char* ConfigurationCaption = "Login  -  Configurare Server MS SQL (MSDE)";

// Runs an X tool and gives its output, "" when it fails.
QString xtool(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(5000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

bool windowShown(const QString& caption) {
    QString pattern = caption;
    pattern.replace(QLatin1Char('('), QStringLiteral("\\(")).replace(QLatin1Char(')'), QStringLiteral("\\)"));
    return !xtool(QStringLiteral("xdotool"),
                  {QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                   QLatin1Char('^') + pattern + QLatin1Char('$')})
                .isEmpty();
}

class ProgramOnDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        if (QGuiApplication::platformName() != QStringLiteral("xcb"))
            GTEST_SKIP() << "needs an X display";
        if (qEnvironmentVariableIsEmpty("QO_TEST_WM"))
            GTEST_SKIP() << "needs a window manager for its close action";
        ASSERT_TRUE(dir_.isValid());
        env_ = QProcessEnvironment::systemEnvironment();
        env_.insert(QStringLiteral("QUORENDO_HOME"), dir_.filePath(QStringLiteral("home")));
        env_.insert(QStringLiteral("QUORENDO_REGISTRY"), dir_.filePath(QStringLiteral("registry.json")));
        env_.insert(QStringLiteral("QUORENDO_SHARE"), QStringLiteral(QO_SHARE_PATH));
        env_.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // Each run of the program is a process of its own: leaks are the sanitizer runs' business.
        env_.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    }

    // Starts the program, waits for the configuration window, closes it with the window manager's close
    // action and expects the process to end by itself.
    void startAndClose() {
        QProcess program;
        program.setProcessEnvironment(env_);
        program.setProcessChannelMode(QProcess::ForwardedChannels);
        program.start(QStringLiteral(QO_PROGRAM_PATH), {});
        ASSERT_TRUE(program.waitForStarted(10000));
        const QString caption = QLatin1String(ConfigurationCaption);
        const bool appeared = QTest::qWaitFor([&] { return windowShown(caption); }, 20000);
        if (!appeared)
            program.kill();
        ASSERT_TRUE(appeared) << "the configuration window never showed";
        xtool(QStringLiteral("wmctrl"), {QStringLiteral("-c"), caption});
        const bool ended = program.waitForFinished(15000);
        if (!ended) {
            program.kill();
            program.waitForFinished(5000);
        }
        ASSERT_TRUE(ended) << "the process went on without a window";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
    }

    QTemporaryDir dir_;
    QProcessEnvironment env_;
};

TEST_F(ProgramOnDisplay, ClosingTheOnlyWindowEndsTheProgramAndTheNextStartOpens) {
    startAndClose();
    if (HasFatalFailure())
        return;
    startAndClose(); // not refused as "already running"
}

} // namespace

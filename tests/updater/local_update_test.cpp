// The local update: the version rule, the backup, the replacement and the three copies.
#include "platform/system/clock.h"
#include "platform/system/fakes.h"
#include "platform/system/instance_lock.h"
#include "support/fixture.h"
#include "updater/file_replacement.h"
#include "updater/file_versions.h"
#include "updater/local_update.h"

#include <QDir>
#include <QFile>

#include <csignal>
#include <sys/resource.h>

using namespace qo;

namespace {

TEST(FileVersions, TheRuleOfThePartsTable) {
    const struct {
        const char* package;
        const char* installed;
        std::optional<int> result;
    } cases[] = {
        {"1.0.0.10", "1.0.0.9", 1},
        {"1.0.0.9", "1.0.0.10", -1},
        {"2.1.0.3", "2.1.0.3", 0},
        {"", "1.0.0.5", -1},
        {"", "1.0.0.0", 0},
        {"1.0.0.1", "", std::nullopt},
        {"", "", std::nullopt},
        {"1.0.0.1", "1.0.0", std::nullopt}, // the installed one lacks a part the package's has
        {"2.0.0.0", "1.9.9.9", 1},          // the first difference decides
        {"2", "1.9.9.9", -1},               // ...unless the second has more parts, the last not 0
        {"1", "1.0.0.7", -1},               // more parts, last not 0
        {"1.x", "1.0", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(updater::compareVersionTexts(QLatin1String(c.package), QLatin1String(c.installed)),
                  c.result)
            << c.package << " vs " << c.installed;
}

// Lays out an installation and a package below the test's program folder. Versions come from the
// fake system's table, keyed by path, so the files themselves can hold a short text that tells
// which program is in place.
class LocalUpdate : public test::Fixture {
protected:
    void SetUp() override {
        Fixture::SetUp();
        // The installation path ends in a slash and the package path does not; the paths joined in
        // the tests rely on that.
        install_ = programFolder() + QStringLiteral("/instalare/");
        package_ = programFolder() + QStringLiteral("/pachet");
        for (const char* sub : {"System/ReportDefinition", "System/IntrastatSave/Machete", "System/Layout"})
            QDir().mkpath(install_ + QLatin1String(sub));
        for (const char* sub : {"EXE", "ReportDefinition", "XML_Machete", "Layout"})
            QDir().mkpath(package_ + QLatin1Char('/') + QLatin1String(sub));
        // The day is fixed so that the name of the backup is known in advance.
        clock_ = std::make_shared<platform::system::FixedClock>(QDateTime(QDate(2026, 12, 15), QTime(9, 0)));
        platform::services().clock = clock_;
    }

    // ASSERT_TRUE returns from the function it stands in, so this must be void, and a failure ends
    // only the helper and not the calling test.
    static void write(const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
        f.write(bytes);
    }
    // An unreadable file gives empty bytes, so comparing with a non-empty text also proves that
    // the file exists.
    static QByteArray read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString installed() const { return install_ + QStringLiteral("Quorendo"); }
    QString packaged() const { return package_ + QStringLiteral("/EXE/Quorendo"); }
    // Both programs with the versions their files carry ("" none; nullptr: no file).
    void programs(const char* packageVersion, const char* installedVersion) {
        // A null version only skips the writing: a file and a version left by an earlier call
        // stay. The owner's execute bit is set so that a test can see it survive the replacement.
        if (packageVersion) {
            write(packaged(), "nou");
            QFile::setPermissions(packaged(), QFile::permissions(packaged()) | QFile::ExeOwner);
            system().fileVersions.insert(packaged(), QLatin1String(packageVersion));
        }
        if (installedVersion) {
            write(installed(), "vechi");
            QFile::setPermissions(installed(), QFile::permissions(installed()) | QFile::ExeOwner);
            system().fileVersions.insert(installed(), QLatin1String(installedVersion));
        }
    }

    QString install_, package_;
    std::shared_ptr<platform::system::FixedClock> clock_;
};

TEST_F(LocalUpdate, TheInstalledProgramIsReplacedOnlyByANewerOneAndAlwaysBackedUp) {
    const struct {
        const char* package;
        const char* installed;
        bool replaced;
    } cases[] = {
        {"1.0.0.10", "1.0.0.9", true}, {"1.0.0.9", "1.0.0.10", false}, {"2.1.0.3", "2.1.0.3", false},
        {"", "1.0.0.5", false},        {"", "1.0.0.0", false},         {"1.0.0.1", "", true},
        {"1.0.0.1", nullptr, true},
    };
    for (const auto& c : cases) {
        // programs() removes nothing, so the previous row's program and backup have to go first,
        // or the row with no installed program would find one.
        QFile::remove(installed());
        QDir(install_ + QStringLiteral("SaveApp")).removeRecursively();
        programs(c.package, c.installed);
        const auto outcome = updater::runLocalUpdate(package_, install_, QLocale(QStringLiteral("ro_RO")));
        const QString label =
            QStringLiteral("%1 over %2")
                .arg(QLatin1String(c.package),
                     c.installed ? QString::fromLatin1(c.installed) : QStringLiteral("none"));
        EXPECT_EQ(outcome.replaced, c.replaced) << label.toStdString();
        EXPECT_EQ(read(installed()), c.replaced ? QByteArray("nou") : QByteArray("vechi"))
            << label.toStdString();
        // The backup depends only on a program being there, so the rows that replace nothing
        // expect one too.
        EXPECT_EQ(outcome.backedUp, c.installed != nullptr) << label.toStdString();
        if (c.installed) {
            EXPECT_EQ(read(install_ + QStringLiteral("SaveApp/15.12.2026_Quorendo")), QByteArray("vechi"));
        }
        EXPECT_TRUE(QFile::permissions(installed()) & QFile::ExeOwner) << label.toStdString();
    }
}

TEST_F(LocalUpdate, TheBackupNamesTheDayInTheShortDateFormatAndASecondRunReplacesIt) {
    // A slash cannot stand in a file name, so the American separators become underscores while the
    // Romanian dots stay.
    EXPECT_EQ(updater::backupDateText(QDate(2026, 12, 15), QLocale(QStringLiteral("ro_RO"))),
              QStringLiteral("15.12.2026"));
    EXPECT_EQ(updater::backupDateText(QDate(2026, 12, 15), QLocale(QStringLiteral("en_US"))),
              QStringLiteral("12_15_2026"));

    // Equal versions keep the program from being replaced, so what is backed up is what the test
    // wrote.
    programs("1.0.0.1", "1.0.0.1");
    updater::runLocalUpdate(package_, install_, QLocale(QStringLiteral("en_US")));
    // New contents on the same fixed day: the single entry shows that no second backup was added,
    // and its text that the first was overwritten.
    write(installed(), "vechi, a doua zi");
    updater::runLocalUpdate(package_, install_, QLocale(QStringLiteral("en_US")));
    EXPECT_EQ(QDir(install_ + QStringLiteral("SaveApp")).entryList(QDir::Files),
              QStringList{QStringLiteral("12_15_2026_Quorendo")});
    EXPECT_EQ(read(install_ + QStringLiteral("SaveApp/12_15_2026_Quorendo")), QByteArray("vechi, a doua zi"));
}

TEST_F(LocalUpdate, ARunningProgramIsNotReplaced) {
    // These versions would lead to a replacement, so the lock is what prevents it. It has to stay
    // held through the update call.
    programs("1.0.0.10", "1.0.0.9");
    platform::system::InstanceLock running(platform::system::InstanceLock::pathFor(installed()));
    ASSERT_TRUE(running.tryLock());
    const auto outcome = updater::runLocalUpdate(package_, install_);
    EXPECT_TRUE(outcome.programRunning);
    EXPECT_FALSE(outcome.replaced);
    EXPECT_EQ(read(installed()), QByteArray("vechi"));
}

TEST_F(LocalUpdate, TheCopiesTakeTheFilesOfEachFolderAndGoOnWithoutOne) {
    write(package_ + QStringLiteral("/ReportDefinition/QO_Reports.xml"), "rapoarte noi");
    write(package_ + QStringLiteral("/Layout/grid.grx"), "layout");
    // Only files directly in a folder are copied, so this subfolder must not turn up in the
    // installation.
    QDir().mkpath(package_ + QStringLiteral("/Layout/sub"));
    write(package_ + QStringLiteral("/Layout/sub/ascuns.grx"), "nu");
    // One source folder is taken away to show that the other copies still happen.
    QDir(package_ + QStringLiteral("/XML_Machete")).removeRecursively();
    write(install_ + QStringLiteral("System/ReportDefinition/QO_Reports.xml"), "rapoarte vechi");
    // Absent from the package, so it shows that a copy overwrites files of the same name and does
    // not clear the target.
    write(install_ + QStringLiteral("System/ReportDefinition/altul.xml"), "ramane");

    updater::runLocalUpdate(package_, install_);
    EXPECT_EQ(read(install_ + QStringLiteral("System/ReportDefinition/QO_Reports.xml")),
              QByteArray("rapoarte noi"));
    EXPECT_EQ(read(install_ + QStringLiteral("System/ReportDefinition/altul.xml")), QByteArray("ramane"));
    EXPECT_EQ(read(install_ + QStringLiteral("System/Layout/grid.grx")), QByteArray("layout"));
    EXPECT_FALSE(QFile::exists(install_ + QStringLiteral("System/Layout/sub")));
}

TEST_F(LocalUpdate, AMissingOrEmptyInstallationFolderIsLeftAlone) {
    // The package has a program and a report to offer, so only the missing folder can keep the
    // update from acting.
    programs("1.0.0.10", nullptr);
    write(package_ + QStringLiteral("/ReportDefinition/QO_Reports.xml"), "rapoarte");
    const QString missing = programFolder() + QStringLiteral("/nu-exista/");
    const auto outcome = updater::runLocalUpdate(package_, missing);
    EXPECT_FALSE(outcome.backedUp || outcome.replaced || !outcome.copied.isEmpty());
    EXPECT_FALSE(QFile::exists(missing));

    const QString before = QDir::currentPath();
    // With an empty folder name, paths such as SaveApp would resolve against the current folder.
    // Running from the program folder puts such a stray where the last check looks.
    QDir::setCurrent(programFolder());
    const auto blank = updater::runLocalUpdate(package_, QString());
    QDir::setCurrent(before);
    EXPECT_FALSE(blank.backedUp || blank.replaced || !blank.copied.isEmpty());
    EXPECT_FALSE(QFile::exists(programFolder() + QStringLiteral("/SaveApp")));
}

TEST_F(LocalUpdate, AFullDiskLeavesTheInstalledProgramAndNoTemporaryFile) {
    write(installed(), "vechi");
    write(packaged(), QByteArray(256 * 1024, 'x'));
    // A file-size limit makes the copy's writes fail part-way, as a full disk does.
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Crossing the limit raises SIGXFSZ, which by default ends the process; when it is ignored,
    // the write fails with an error instead.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    // Only the soft limit is lowered, since an unprivileged process could not raise the hard one
    // again. 64 KiB of the 256 KiB fit before the writes fail.
    small.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool replaced = updater::replaceFile(packaged(), installed());
    // The limit holds for the whole process, so it is lifted before the checks, which may
    // themselves write output.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_FALSE(replaced);
    EXPECT_EQ(read(installed()), QByteArray("vechi"));
    EXPECT_EQ(QDir(install_).entryList({QStringLiteral("*.qo-new*")}, QDir::Files), QStringList());
}

} // namespace

/*
 * Checks how shipped files reach the program folder, first through login::seedProgramFolder alone
 * and then through login::startProgram, where holding the instance lock decides whether anything
 * is copied. Temporary folders play the shipped share and the lock's place. The files hold short
 * texts instead of real data, and those texts tell a copied file from one that was kept.
 */
#include "login/shipped_files.h"
#include "platform/dialogs/dialog_recorder.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/stub_form.h"
#include "platform/system/instance_lock.h"
#include "support/fixture.h"
#include "support/window_wait.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>

using namespace qo;

namespace {

class ShippedFiles : public test::Fixture {
protected:
    static void write(const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        // ASSERT leaves only this helper: the failure is recorded, but the calling test carries
        // on.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A missing file and an empty one both read as an empty array, so tests compare with texts
    // that are not empty.
    static QByteArray read(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(ShippedFiles, FirstStartCopiesWhatIsMissingAndNeverReplacesAFile) {
    QTemporaryDir share;
    write(share.path() + QStringLiteral("/Database/Rizor_Udirorore_Data.mdf"), "shipped common");
    write(share.path() + QStringLiteral("/Database/QO_Etalon_Data.mdf"), "shipped template");
    write(share.path() + QStringLiteral("/System/ReportDefinition/QO_Reports.xml"), "<reports/>");
    // Already in place before the copying, so of the three shipped files two are missing and the
    // count below is 2.
    write(programFolder() + QStringLiteral("/Database/QO_Etalon_Data.mdf"), "the user's own");

    EXPECT_EQ(login::seedProgramFolder(share.path()), 2);
    EXPECT_EQ(read(programFolder() + QStringLiteral("/Database/Rizor_Udirorore_Data.mdf")), "shipped common");
    EXPECT_EQ(read(programFolder() + QStringLiteral("/Database/QO_Etalon_Data.mdf")), "the user's own");
    EXPECT_EQ(read(programFolder() + QStringLiteral("/System/ReportDefinition/QO_Reports.xml")),
              "<reports/>");
    // Everything is there after the first call, so nothing is copied; an empty share path also
    // gives 0.
    EXPECT_EQ(login::seedProgramFolder(share.path()), 0);
    EXPECT_EQ(login::seedProgramFolder(QString()), 0);
}

// A second start refused as "already running" leaves the program folder as it was; the first start
// takes the shipped files.
TEST_F(ShippedFiles, RefusedSecondStartLeavesTheProgramFolderAsItWas) {
    platform::forms::registerStubForm(QLatin1String(core::ServerConfigurationForm));
    platform::forms::registerStubForm(QLatin1String(core::LoginForm));
    QTemporaryDir share;
    QTemporaryDir locks;
    write(share.path() + QStringLiteral("/Database/QO_Etalon_Data.mdf"), "shipped template");
    auto folderFiles = [this] {
        QStringList files;
        // Hidden files count too, and the list is sorted because QDirIterator promises no order.
        QDirIterator it(programFolder(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            files << it.next();
        files.sort();
        return files;
    };
    const QString lockPath = locks.filePath(QStringLiteral("quorendo.lock"));
    platform::system::InstanceLock running(lockPath);
    ASSERT_TRUE(running.tryLock());
    const QStringList before = folderFiles();

    // A second lock object on the same path plays the second program within one process.
    platform::system::InstanceLock second(lockPath);
    EXPECT_EQ(login::startProgram(second, share.path()), core::StartupResult::AlreadyRunning);
    EXPECT_EQ(folderFiles(), before);
    // The refused start must not even create the settings file.
    EXPECT_FALSE(QFile::exists(settingsFile()));
    EXPECT_EQ(dialogs().texts(), QStringList{QStringLiteral("Aplicatia ruleaza deja !")});

    // While this lock is held, the next start would be refused as well.
    running.unlock();
    platform::system::InstanceLock first(lockPath);
    EXPECT_EQ(login::startProgram(first, share.path()), core::StartupResult::Started);
    EXPECT_EQ(read(programFolder() + QStringLiteral("/Database/QO_Etalon_Data.mdf")), "shipped template");
    // A successful start leaves its window loaded, and this test does not use LoginTest, whose
    // TearDown discards windows.
    test::discardWindows();
}

} // namespace

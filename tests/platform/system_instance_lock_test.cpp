/*
 * Checks that a lock file has one holder at a time and that the default path stays the same
 * between calls. A lock is held by an InstanceLock object and ends with it, so destroying the
 * holder lets another object on the same path succeed.
 */
#include "platform/system/instance_lock.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using qo::platform::system::InstanceLock;

TEST(InstanceLock, SecondLockOnTheSameNameFailsUntilTheFirstIsGone) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("quorendo.lock"));
    auto first = std::make_unique<InstanceLock>(path);
    ASSERT_TRUE(first->tryLock());
    EXPECT_TRUE(first->tryLock()); // asking again keeps the lock

    InstanceLock second(path);
    EXPECT_FALSE(second.tryLock());
    EXPECT_FALSE(second.isLocked());

    first.reset();
    // An object that was refused can ask again once the holder is gone.
    EXPECT_TRUE(second.tryLock());
    EXPECT_FALSE(InstanceLock(path).tryLock());
}

TEST(InstanceLock, DefaultNameIsStableAndInTheRuntimeOrTempFolder) {
    const QString path = InstanceLock::defaultPath();
    EXPECT_EQ(path, InstanceLock::defaultPath());
    // Both sides are made absolute so that the folders compare in the same form.
    const QString folder = QFileInfo(path).absolutePath();
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    EXPECT_TRUE(folder == QFileInfo(runtime).absoluteFilePath() ||
                folder == QFileInfo(QDir::tempPath()).absoluteFilePath())
        << path.toStdString();
    EXPECT_TRUE(QFileInfo(path).fileName().startsWith(QStringLiteral("quorendo-")));
}

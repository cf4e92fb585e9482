/*
 * Surrounds each test with a temporary folder, two environment variables pointing into it and a
 * set of fake services. SetUp() makes the folder first, because the paths and the settings store
 * derive from it; TearDown() goes the other way, through services, environment and folder.
 * dialogs() and system() reach into the installed services, so they are for use between the two.
 */
#include "fixture.h"

#include "platform/dialogs/dialog_recorder.h"
#include "platform/settings/store.h"
#include "platform/system/fakes.h"
#include "platform/system/install.h"

#include <QDir>

namespace qo::test {

void Fixture::SetUp() {
    dir_ = std::make_unique<QTemporaryDir>();
    ASSERT_TRUE(dir_->isValid());
    QDir(dir_->path()).mkpath(QStringLiteral("home/Database"));
    savedHome_ = qgetenv("QUORENDO_HOME");
    savedRegistry_ = qgetenv("QUORENDO_REGISTRY");
    qputenv("QUORENDO_HOME", programFolder().toUtf8());
    qputenv("QUORENDO_REGISTRY", settingsFile().toUtf8());

    platform::Services s;
    auto recorder = std::make_shared<platform::dialogs::DialogRecorder>();
    recorder->setStrict(true);
    // Whatever the recorder objects to becomes a non-fatal failure of the running test, which then
    // goes on.
    recorder->setFailureHook([](const QString& why) { ADD_FAILURE() << why.toStdString(); });
    s.dialogs = recorder;
    platform::system::installFakeSystemServices(s);
    // The user's documents: a folder of the test, never the account's own.
    static_cast<platform::system::FakeSystemFacts&>(*s.system).documents =
        dir_->path() + QStringLiteral("/documents");
    s.settings = std::make_shared<platform::settings::Store>(settingsFile());
    scoped_ = std::make_unique<platform::ScopedServices>(std::move(s));
}

void Fixture::TearDown() {
    // The services go first, while the folder holding the settings file still exists.
    scoped_.reset();
    qputenv("QUORENDO_HOME", savedHome_);
    qputenv("QUORENDO_REGISTRY", savedRegistry_);
    dir_.reset();
}

QString Fixture::programFolder() const {
    return dir_->path() + QStringLiteral("/home");
}
QString Fixture::settingsFile() const {
    return dir_->path() + QStringLiteral("/registry.json");
}
QString Fixture::serverFolder() const {
    return programFolder() + QStringLiteral("/Database");
}

platform::dialogs::DialogRecorder& Fixture::dialogs() const {
    // The unchecked cast relies on SetUp() having installed a DialogRecorder.
    return static_cast<platform::dialogs::DialogRecorder&>(*platform::services().dialogs);
}

platform::system::FakeSystemFacts& Fixture::system() const {
    return static_cast<platform::system::FakeSystemFacts&>(*platform::services().system);
}

} // namespace qo::test

#include "fixture.h"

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
}

void Fixture::TearDown() {
    qputenv("QUORENDO_HOME", savedHome_);
    qputenv("QUORENDO_REGISTRY", savedRegistry_);
    dir_.reset();
}

QString Fixture::programFolder() const { return dir_->path() + QStringLiteral("/home"); }
QString Fixture::settingsFile() const { return dir_->path() + QStringLiteral("/registry.json"); }
QString Fixture::serverFolder() const { return programFolder() + QStringLiteral("/Database"); }

} // namespace qo::test

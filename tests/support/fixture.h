#pragma once

#include "platform/core/services.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace qo::platform::dialogs {
class DialogRecorder;
}
namespace qo::platform::system {
class FakeSystemFacts;
}

namespace qo::test {

// Every test gets a fresh program folder, settings file and SQLite server folder (set through
// QUORENDO_HOME and QUORENDO_REGISTRY), a strict dialog recorder, settable system facts, a fixed clock,
// recorders for the opener, mail, starter and launcher, and a settings store on its own file.
class Fixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString programFolder() const;
    QString settingsFile() const;
    QString serverFolder() const; // <program folder>/Database

    platform::dialogs::DialogRecorder& dialogs() const;
    platform::system::FakeSystemFacts& system() const;

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QByteArray savedHome_, savedRegistry_;
    std::unique_ptr<platform::ScopedServices> scoped_;
};

} // namespace qo::test

#pragma once

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace qo::test {

// Every test gets a fresh program folder, settings file and SQLite server folder, set through
// QUORENDO_HOME and QUORENDO_REGISTRY.
class Fixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString programFolder() const;
    QString settingsFile() const;
    QString serverFolder() const; // <program folder>/Database

private:
    std::unique_ptr<QTemporaryDir> dir_;
    QByteArray savedHome_, savedRegistry_;
};

} // namespace qo::test

#pragma once

// For the window tests of the program's subsystems (their binaries link the program's core).
#include "core/shared_state.h"
#include "db_fixture.h"
#include "platform/db/connection.h"
#include "platform/forms/form_registry.h"

#include <QCoreApplication>
#include <QEvent>
#include <memory>

namespace qo::test {

// A fresh server with the program's shared state reset around each test; openSession() creates the
// common and the company database and opens them in the shared state, as a login leaves them. No window
// outlives the test.
class SessionFixture : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        core::resetShared();
    }
    void TearDown() override {
        platform::forms::registry().discardAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        core::resetShared();
        DbFixture::TearDown();
    }

    void openSession() {
        createDatabases();
        auto& s = core::shared();
        s.Common_Connection =
            std::make_shared<platform::db::Connection>(open(QLatin1String(platform::db::CommonDatabase)));
        s.Company_Connection = std::make_shared<platform::db::Connection>(open(QLatin1String(Company)));
    }
    static platform::db::Connection& common() { return *core::shared().Common_Connection; }
    static platform::db::Connection& company() { return *core::shared().Company_Connection; }
};

} // namespace qo::test

#pragma once

// Shared set-up of the window tests: a strict dialog recorder, stub windows, and a registry left empty.
#include "platform/dialogs/dialog_recorder.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/stub_form.h"
#include "support/window_wait.h"

#include <QApplication>
#include <QTest>
#include <gtest/gtest.h>

namespace qo::test {

class FormsTest : public ::testing::Test {
protected:
    void SetUp() override {
        recorder->setFailureHook([](const QString& f) { ADD_FAILURE() << f.toStdString(); });
        platform::forms::stubLog().clear();
        for (const char* name : {"Frm_A", "Frm_B", "Frm_C", "Frm_Main"})
            platform::forms::registerStubForm(QString::fromLatin1(name));
    }
    void TearDown() override { discardWindows(); }

    // The stub log since the last call, one line ("Frm_A:Load Frm_A:Activate").
    std::string takeLog() {
        const QString log = platform::forms::stubLog().join(QLatin1Char(' '));
        platform::forms::stubLog().clear();
        return log.toStdString();
    }

    platform::dialogs::RecorderScope recorder;
};

} // namespace qo::test

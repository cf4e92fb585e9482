// Starting a viewer with a file: where the file's path comes from. (The menu's notes commands cover the
// found flag, the quotes and a program that cannot start.)
#include "core/start_with_file.h"
#include "platform/core/paths.h"
#include "platform/core/services.h"
#include "platform/system/fakes.h"
#include "support/fixture.h"

namespace {

class StartWithFile : public qo::test::Fixture {};

TEST_F(StartWithFile, AbsoluteFileAsGivenAnyOtherBelowTheProgramFolder) {
    auto& starter = static_cast<qo::platform::system::RecordingStarter&>(*qo::platform::services().starter);
    const QString absolute = programFolder() + QStringLiteral("/System/Rapoarte/PDF/Taxare _05_01_2022.pdf");
    const struct {
        QString file;
        QString passed;
    } cases[] = {
        {absolute, absolute},
        {QStringLiteral("\\System\\Rapoarte\\HTML\\FE7_A.Htm"),
         programFolder() + QStringLiteral("/System/Rapoarte/HTML/FE7_A.Htm")},
        {QStringLiteral("System/HS/Explicativ.Pdf"),
         programFolder() + QStringLiteral("/System/HS/Explicativ.Pdf")},
    };
    for (const auto& c : cases) {
        starter.started.clear();
        qo::core::Start_With_File(true, QStringLiteral("/usr/bin/reader"), c.file);
        ASSERT_EQ(starter.started.size(), 1) << c.file.toStdString();
        EXPECT_EQ(starter.started[0].program, QStringLiteral("/usr/bin/reader"));
        EXPECT_EQ(starter.started[0].arguments, QStringList{c.passed}) << c.file.toStdString();
    }
}

} // namespace

#pragma once

#include "platform/system/desktop.h"
#include "platform/system/system_facts.h"

#include <QHash>
#include <QList>

// Settable facts and recording stand-ins for the system services, for tests: nothing here reaches a
// real program.
namespace qo::platform::system {

// Facts a test sets field by field. fileVersionOf() answers from `fileVersions` first and otherwise
// scans the file like the real facts.
class FakeSystemFacts : public SystemFacts {
public:
    std::optional<OsVersion> os = OsVersion{2, 6, 1, QString()};
    std::optional<QString> computer = QStringLiteral("STATIE1");
    QString user = QStringLiteral("utilizator");
    QString decimal = QStringLiteral(",");
    QString dateSep = QStringLiteral(".");
    QRect workArea = QRect(0, 0, 12000, 9000);
    QString documents; // the test fixture points it into its own folder
    QStringList drives;
    AppVersion version = compiledAppVersion();
    QHash<QString, QString> fileVersions;

    std::optional<OsVersion> osVersion() const override { return os; }
    std::optional<QString> computerName() const override { return computer; }
    QString userName() const override { return acceptedUserName(user); }
    QString decimalSeparator() const override { return decimal; }
    QString dateSeparator() const override { return dateSep; }
    QRect workAreaTwips() const override { return workArea; }
    QString documentsFolder() const override { return documents; }
    QStringList opticalDrives() const override { return drives; }
    AppVersion appVersion() const override { return version; }
    QString fileVersionOf(const QString& path) const override;
};

// Records what would have been opened; answers `result`.
class RecordingOpener : public Opener {
public:
    QStringList opened;
    bool result = true;
    QString opener = QStringLiteral("/usr/bin/xdg-open");

    bool open(const QString& pathOrUrl) override;
    QString openerPath() const override { return opener; }
};

struct ComposedMail {
    QString subject, body, attachmentPath, to;
};

// Records the messages; answers `result` (an attachment that does not exist still gives false).
class RecordingMailComposer : public MailComposer {
public:
    QList<ComposedMail> mails;
    bool result = true;

    bool compose(const QString& subject, const QString& body, const QString& attachmentPath,
                 const QString& to = {}) override;
};

struct StartedProgram {
    QString program;
    QStringList arguments;
};

class RecordingStarter : public ProgramStarter {
public:
    QList<StartedProgram> started;
    bool result = true;

    bool start(const QString& program, const QStringList& arguments = {}) override;
};

class RecordingLauncher : public ProcessLauncher {
public:
    QList<LaunchRequest> launched;
    bool result = true;

    bool launch(const LaunchRequest& request) override;
};

} // namespace qo::platform::system

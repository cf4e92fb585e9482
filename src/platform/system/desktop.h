#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

namespace qo::platform::system {

// Opens a document or address with the desktop's associated program.
class Opener {
public:
    virtual ~Opener() = default;
    // A local path (with "\" or "/") or an address with a scheme ("https://...", "mailto:...").
    virtual bool open(const QString& pathOrUrl) = 0;
    // The desktop opener program found on PATH; "" when there is none.
    virtual QString openerPath() const = 0;
};

// Prepares a new mail message in the user's mail program (never sends it).
class MailComposer {
public:
    virtual ~MailComposer() = default;
    // False when no mail tool is there, it cannot start, or a named attachment does not exist.
    virtual bool compose(const QString& subject, const QString& body, const QString& attachmentPath,
                         const QString& to = {}) = 0;
};

// Starts another program without waiting for it, its arguments passed as a list (never through a shell).
class ProgramStarter {
public:
    virtual ~ProgramStarter() = default;
    virtual bool start(const QString& program, const QStringList& arguments = {}) = 0;
};

// A program started with its own environment and working folder. Secrets (a password) travel in the
// environment only, never in the arguments.
struct LaunchRequest {
    QString program;
    QStringList arguments;
    QString workingFolder;
    QMap<QString, QString> environment; // added to (or replacing in) the inherited environment
    bool inheritEnvironment = true;
};

class ProcessLauncher {
public:
    virtual ~ProcessLauncher() = default;
    // Starts the program detached; false when it cannot start.
    virtual bool launch(const LaunchRequest& request) = 0;
};

// --- Linux implementations ---

class DesktopOpener : public Opener {
public:
    bool open(const QString& pathOrUrl) override;
    QString openerPath() const override;
};

// Runs "xdg-email --subject S --body B --attach F [to]" detached.
class XdgMailComposer : public MailComposer {
public:
    bool compose(const QString& subject, const QString& body, const QString& attachmentPath,
                 const QString& to = {}) override;
};

class DetachedStarter : public ProgramStarter {
public:
    bool start(const QString& program, const QStringList& arguments = {}) override;
};

class DetachedLauncher : public ProcessLauncher {
public:
    bool launch(const LaunchRequest& request) override;
};

// The arguments the mail composer hands to xdg-email.
QStringList mailArguments(const QString& subject, const QString& body, const QString& attachmentPath,
                          const QString& to);

} // namespace qo::platform::system

/*
 * Hands documents, mails and programs to other processes on a Linux desktop and returns without
 * waiting for them. Paths go through paths::normalizePath() before use, while addresses and
 * program arguments are passed on as given. A true result means that the hand-over worked, not
 * that the other program finished its task. Empty targets are refused before anything is started.
 */
#include "platform/system/desktop.h"

#include "platform/core/paths.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

namespace qo::platform::system {

namespace {

// "https://x", "mailto:x", "file:///x": an address with a scheme of two letters or more (so that a
// drive letter such as "C:" is not taken for one).
bool hasScheme(const QString& text) {
    // At least two characters must precede the colon: "mailto:x" matches, while "C:\a.txt" has
    // only one and is opened as a local file.
    static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.-]+:"));
    return scheme.match(text).hasMatch();
}

} // namespace

bool DesktopOpener::open(const QString& pathOrUrl) {
    if (pathOrUrl.isEmpty())
        return false;
    const QUrl url =
        hasScheme(pathOrUrl) ? QUrl(pathOrUrl) : QUrl::fromLocalFile(paths::normalizePath(pathOrUrl));
    return url.isValid() && QDesktopServices::openUrl(url);
}

QString DesktopOpener::openerPath() const {
    return QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
}

QStringList mailArguments(const QString& subject, const QString& body, const QString& attachmentPath,
                          const QString& to) {
    // Each value is its own list element, so spaces, quotes and line breaks in a subject or body
    // need no escaping.
    QStringList args{QStringLiteral("--subject"), subject, QStringLiteral("--body"), body};
    if (!attachmentPath.isEmpty())
        args << QStringLiteral("--attach") << paths::normalizePath(attachmentPath);
    // The recipient comes last as a bare argument with no option before it; without one the list
    // ends after the options.
    if (!to.isEmpty())
        args << to;
    return args;
}

bool XdgMailComposer::compose(const QString& subject, const QString& body, const QString& attachmentPath,
                              const QString& to) {
    // Checked here because a detached tool could not report a missing file back; a folder is
    // refused too.
    if (!attachmentPath.isEmpty() && !QFileInfo(paths::normalizePath(attachmentPath)).isFile())
        return false;
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (tool.isEmpty())
        return false;
    return QProcess::startDetached(tool, mailArguments(subject, body, attachmentPath, to));
}

bool DetachedStarter::start(const QString& program, const QStringList& arguments) {
    if (program.isEmpty())
        return false;
    return QProcess::startDetached(paths::normalizePath(program), arguments);
}

bool DetachedLauncher::launch(const LaunchRequest& request) {
    if (request.program.isEmpty())
        return false;
    // An instance is used rather than the static call so that the folder and environment can be
    // set before the start.
    QProcess process;
    process.setProgram(paths::normalizePath(request.program));
    process.setArguments(request.arguments);
    if (!request.workingFolder.isEmpty())
        process.setWorkingDirectory(paths::normalizePath(request.workingFolder));
    QProcessEnvironment env =
        request.inheritEnvironment ? QProcessEnvironment::systemEnvironment() : QProcessEnvironment();
    // Runs after the inherited values are in place, so a name present in both takes the request's
    // value.
    for (auto it = request.environment.cbegin(); it != request.environment.cend(); ++it)
        env.insert(it.key(), it.value());
    process.setProcessEnvironment(env);
    return process.startDetached();
}

} // namespace qo::platform::system

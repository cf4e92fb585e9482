/*
 * Answers the system interfaces from memory: each recorder appends the call to its list and
 * returns the preset result, so a test can check afterwards what was asked for and in which order.
 */
#include "platform/system/fakes.h"

#include "platform/core/paths.h"

#include <QFileInfo>

namespace qo::platform::system {

QString FakeSystemFacts::fileVersionOf(const QString& path) const {
    // The path must equal the key exactly; an entry holding "" still wins over the scan.
    const auto it = fileVersions.constFind(path);
    return it != fileVersions.cend() ? *it : scanFileVersion(path);
}

bool RecordingOpener::open(const QString& pathOrUrl) {
    opened.append(pathOrUrl);
    return result;
}

bool RecordingMailComposer::compose(const QString& subject, const QString& body,
                                    const QString& attachmentPath, const QString& to) {
    // Recorded before the attachment check, so a refused mail is in the list too.
    mails.append({subject, body, attachmentPath, to});
    if (!attachmentPath.isEmpty() && !QFileInfo(paths::normalizePath(attachmentPath)).isFile())
        return false;
    return result;
}

bool RecordingStarter::start(const QString& program, const QStringList& arguments) {
    started.append({program, arguments});
    return result;
}

bool RecordingLauncher::launch(const LaunchRequest& request) {
    launched.append(request);
    return result;
}

} // namespace qo::platform::system

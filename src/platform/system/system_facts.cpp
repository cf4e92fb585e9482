/*
 * Gathers facts about the machine, the user and the program, and turns raw system values into the
 * forms callers expect. The real facts object mostly asks Qt or the C library and passes the
 * answer to a free function that holds the rule, so the rules can be tested without the machine.
 * File versions work through a text marker compiled into the binary: the scan searches a file's
 * bytes for that marker and reads the four numbers after it.
 */
#include "platform/system/system_facts.h"

#include "platform/system/program_locale.h"

#include <QFile>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QStorageInfo>
#include <QSysInfo>
#include <algorithm>
#include <cmath>
#include <pwd.h>
#include <unistd.h>

// Two steps are needed because # does not expand its argument: QO_TEXT(QO_VERSION_MAJOR) must give
// the number's text, not the macro's name.
#define QO_TEXT_OF(x) #x
#define QO_TEXT(x) QO_TEXT_OF(x)

namespace qo::platform::system {

namespace {

// The version every binary linking this library carries, found again by fileVersionOf(). Kept out of
// the optimiser's reach so that it stays in the executable.
[[gnu::used]] volatile const char kFileVersionMarker[] = "QUORENDO_FILE_VERSION=" QO_TEXT(
    QO_VERSION_MAJOR) "." QO_TEXT(QO_VERSION_MINOR) ".0." QO_TEXT(QO_VERSION_PATCH);

constexpr char kMarkerPrefix[] = "QUORENDO_FILE_VERSION=";
constexpr int kMaxTwips = 32767;

bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads "a.b.c.d" at the start of `text`; "" when it is not there.
QString versionAt(QByteArrayView text) {
    qsizetype i = 0;
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            if (i >= text.size() || text[i] != '.')
                return {};
            ++i;
        }
        const qsizetype start = i;
        // A part takes at most ten digits. An eleventh fails the version, either at the dot check
        // of the next part or, for the last part, at the check after the loop.
        while (i < text.size() && isAsciiDigit(text[i]) && i - start < 10)
            ++i;
        if (i == start)
            return {};
    }
    if (i < text.size() && isAsciiDigit(text[i]))
        return {};
    return QString::fromLatin1(text.first(i));
}

int twipsOf(int pixels, double dpi) {
    // A twip is 1/1440 inch: at 96 DPI, 800 pixels become 12000, while 2560 pixels would be 38400
    // and are capped at 32767.
    const long value = std::lround(double(pixels) * 1440.0 / dpi);
    return int(std::clamp<long>(value, -kMaxTwips, kMaxTwips));
}

} // namespace

QString SystemFacts::applicationVersion() const {
    const AppVersion v = appVersion();
    return QStringLiteral("%1.%2.%3").arg(v.major).arg(v.minor).arg(v.revision);
}

QString acceptedUserName(const QString& name) {
    // A name that is too long is dropped whole, not shortened: 39 characters pass, 40 give "".
    return name.size() >= 40 ? QString() : name;
}

QString dateSeparatorOf(const QString& shortDateFormat) {
    // "dd.MM.yyyy" gives "." and "yyyy-MM-dd" gives "-"; only the first separator counts.
    for (const QChar c : shortDateFormat) {
        if (!c.isLetterOrNumber() && c != QLatin1Char('\''))
            return QString(c);
    }
    return QStringLiteral("/");
}

QStringList opticalRoots(const QList<MountedVolume>& volumes) {
    QStringList roots;
    for (const MountedVolume& v : volumes) {
        // Either sign is enough, so a mounted ISO image counts as optical although its device is
        // not /dev/sr*.
        const bool optical = v.device.startsWith(QLatin1String("/dev/sr")) ||
                             v.fsType.compare(QLatin1String("iso9660"), Qt::CaseInsensitive) == 0 ||
                             v.fsType.compare(QLatin1String("udf"), Qt::CaseInsensitive) == 0;
        if (!optical || v.mountPoint.isEmpty())
            continue;
        QString root = v.mountPoint;
        if (!root.endsWith(QLatin1Char('/')))
            root += QLatin1Char('/');
        roots.append(root);
    }
    return roots;
}

QRect pixelsRectToTwips(const QRect& pixels, double dpi) {
    // Avoids a division by zero, and mirrored values, when the screen reports no usable DPI.
    if (dpi <= 0)
        dpi = 96.0;
    return QRect(twipsOf(pixels.x(), dpi), twipsOf(pixels.y(), dpi), twipsOf(pixels.width(), dpi),
                 twipsOf(pixels.height(), dpi));
}

QString findFileVersion(QByteArrayView bytes) {
    const QByteArrayView prefix(kMarkerPrefix);
    qsizetype from = 0;
    while (true) {
        const qsizetype at = bytes.indexOf(prefix, from);
        if (at < 0)
            return {};
        const QString version = versionAt(bytes.sliced(at + prefix.size()));
        if (!version.isEmpty())
            return version;
        // A prefix without a version after it, such as the search constant itself inside an
        // executable, must not end the search. Moving on by one byte guarantees progress.
        from = at + 1;
    }
}

QString scanFileVersion(const QString& path) {
    QFile file(path);
    // An empty file has nothing to map and carries no version.
    if (!file.open(QIODevice::ReadOnly) || file.size() == 0)
        return {};
    // Mapping spares reading a large executable into memory; if it fails, the whole file is read
    // instead. The version is a QString with its own copy of the text, so it outlives the
    // unmapping.
    if (const uchar* mapped = file.map(0, file.size())) {
        const QString version =
            findFileVersion(QByteArrayView(reinterpret_cast<const char*>(mapped), file.size()));
        file.unmap(const_cast<uchar*>(mapped));
        return version;
    }
    return findFileVersion(file.readAll());
}

QByteArray ownFileVersionMarker() {
    QByteArray marker;
    // Copied character by character because the array is volatile; the terminating zero is left
    // out.
    for (char c : kFileVersionMarker) {
        if (c == '\0')
            break;
        marker.append(c);
    }
    return marker;
}

QString ownFileVersion() {
    return findFileVersion(ownFileVersionMarker());
}

AppVersion compiledAppVersion() {
    return {QO_VERSION_MAJOR, QO_VERSION_MINOR, QO_VERSION_PATCH};
}

// Volumes are not read here but on each opticalDrives() call, so a disc mounted later is still
// found. The locale, in contrast, stays as captured.
RealSystemFacts::RealSystemFacts(VolumeSource volumes)
    : volumes_(volumes ? std::move(volumes) : VolumeSource(&RealSystemFacts::systemVolumes)),
      locale_(programLocale(QLocale::system())) {}

std::optional<OsVersion> RealSystemFacts::osVersion() const {
    static const QRegularExpression numbers(QStringLiteral("^(\\d+)\\.(\\d+)"));
    // Only the leading two numbers are used: "6.1.0-13" gives major 6 and minor 1. A version
    // without them gives nullopt.
    const QRegularExpressionMatch m = numbers.match(QSysInfo::kernelVersion());
    if (!m.hasMatch())
        return std::nullopt;
    return OsVersion{2, m.captured(1).toInt(), m.captured(2).toInt(), QSysInfo::prettyProductName()};
}

std::optional<QString> RealSystemFacts::computerName() const {
    const QString name = QSysInfo::machineHostName();
    if (name.isEmpty())
        return std::nullopt;
    return name;
}

QString RealSystemFacts::userName() const {
    QString name;
    // The record belongs to the C library and a later lookup may overwrite it, so the name is
    // copied at once. USER is asked only when the account has no name there.
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name)
        name = QString::fromLocal8Bit(pw->pw_name);
    if (name.isEmpty())
        name = qEnvironmentVariable("USER");
    return acceptedUserName(name);
}

QString RealSystemFacts::decimalSeparator() const {
    return locale_.decimalPoint();
}

QString RealSystemFacts::dateSeparator() const {
    return dateSeparatorOf(locale_.dateFormat(QLocale::ShortFormat));
}

QRect RealSystemFacts::workAreaTwips() const {
    // The cast gives null without an application or with one that has no GUI; the fallback equals
    // 800 x 600 pixels at 96 DPI.
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    const QScreen* screen = app ? app->primaryScreen() : nullptr;
    if (!screen)
        return QRect(0, 0, 12000, 9000);
    return pixelsRectToTwips(screen->availableGeometry(), screen->logicalDotsPerInch());
}

QString RealSystemFacts::documentsFolder() const {
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QStringList RealSystemFacts::opticalDrives() const {
    return opticalRoots(volumes_());
}

AppVersion RealSystemFacts::appVersion() const {
    return compiledAppVersion();
}

QString RealSystemFacts::fileVersionOf(const QString& path) const {
    return scanFileVersion(path);
}

QList<MountedVolume> RealSystemFacts::systemVolumes() {
    QList<MountedVolume> volumes;
    for (const QStorageInfo& info : QStorageInfo::mountedVolumes()) {
        // Volumes that are not ready, such as a drive without a disc, are left out.
        if (!info.isValid() || !info.isReady())
            continue;
        volumes.append({QString::fromLocal8Bit(info.device()), info.rootPath(),
                        QString::fromLatin1(info.fileSystemType())});
    }
    return volumes;
}

} // namespace qo::platform::system

#pragma once

#include <QByteArray>
#include <QList>
#include <QLocale>
#include <QRect>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace qo::platform::system {

// The operating system as the version check reads it. Linux reports platform id 2 and the kernel's
// major and minor numbers; productName is the distribution's name ("" lets the caller name it).
struct OsVersion {
    qint32 platformId = 2;
    int major = 0;
    int minor = 0;
    QString productName;
};

// A mounted file system, as the drive list sees it.
struct MountedVolume {
    QString device;     // "/dev/sr0"
    QString mountPoint; // "/media/cdrom"
    QString fsType;     // "iso9660"
};

// The program's own version numbers.
struct AppVersion {
    int major = 0;
    int minor = 0;
    int revision = 0;
};

// Facts about the workstation and the program. Real values in the program, settable ones in tests.
class SystemFacts {
public:
    virtual ~SystemFacts() = default;

    // nullopt when the system cannot be asked.
    virtual std::optional<OsVersion> osVersion() const = 0;
    // nullopt when the name cannot be read (or is empty).
    virtual std::optional<QString> computerName() const = 0;
    // The login name; "" when it has 40 characters or more.
    virtual QString userName() const = 0;
    // Separators of the program's locale (programLocale()) as it was at start-up.
    virtual QString decimalSeparator() const = 0;
    virtual QString dateSeparator() const = 0;
    // The screen's work area in twips, each value capped at 32767.
    virtual QRect workAreaTwips() const = 0;
    // The user's documents folder (no final separator).
    virtual QString documentsFolder() const = 0;
    // Roots ("/media/cdrom/") of mounted optical volumes, in mount order.
    virtual QStringList opticalDrives() const = 0;
    virtual AppVersion appVersion() const = 0;
    // "major.minor.revision".
    QString applicationVersion() const;
    // The four-part version compiled into a file ("1.0.0.3"); "" when it carries none or cannot be read.
    virtual QString fileVersionOf(const QString& path) const = 0;
};

// --- rules shared by the real facts and their tests ---

// "" for names of 40 characters or more.
QString acceptedUserName(const QString& name);

// The first character of a short date format that is neither a letter nor a digit (quotes skipped),
// else "/".
QString dateSeparatorOf(const QString& shortDateFormat);

// Roots of the optical volumes among the given ones: devices /dev/sr*, or iso9660/udf file systems.
QStringList opticalRoots(const QList<MountedVolume>& volumes);

// A rectangle in pixels as twips at the given DPI, each value capped at 32767.
QRect pixelsRectToTwips(const QRect& pixels, double dpi);

// The version that follows the first well-formed marker "QUORENDO_FILE_VERSION=a.b.c.d" in the bytes;
// "" when there is none.
QString findFileVersion(QByteArrayView bytes);

// Scans a file for the marker; "" when it has none or cannot be read.
QString scanFileVersion(const QString& path);

// The marker this program carries, and its version part.
QString ownFileVersion();
QByteArray ownFileVersionMarker();

// The program's compiled-in version.
AppVersion compiledAppVersion();

// The facts of this workstation. The program's locale is captured when the object is made; the mounted
// volumes come from the given source (the system's list when none is given).
class RealSystemFacts : public SystemFacts {
public:
    using VolumeSource = std::function<QList<MountedVolume>()>;
    explicit RealSystemFacts(VolumeSource volumes = {});

    std::optional<OsVersion> osVersion() const override;
    std::optional<QString> computerName() const override;
    QString userName() const override;
    QString decimalSeparator() const override;
    QString dateSeparator() const override;
    QRect workAreaTwips() const override;
    QString documentsFolder() const override;
    QStringList opticalDrives() const override;
    AppVersion appVersion() const override;
    QString fileVersionOf(const QString& path) const override;

    // The mounted volumes the system reports.
    static QList<MountedVolume> systemVolumes();

private:
    VolumeSource volumes_;
    QLocale locale_;
};

} // namespace qo::platform::system

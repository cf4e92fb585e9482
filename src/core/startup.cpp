/*
 * Takes the program from launch to its first window. Main secures the instance lock, checks the
 * system version, lets the caller prepare the folder and writes the default settings, then fills
 * shared() from the settings, the system services and the application paths. Loading the first
 * form comes last, because windows read those variables. A held lock or a version answer of 0 ends
 * the start early; a missing system or opener service otherwise yields a fallback text.
 */
#include "core/startup.h"

#include "core/default_settings.h"
#include "core/registry_operations.h"
#include "core/settings_catalog.h"
#include "core/settings_readers.h"
#include "core/shared_state.h"
#include "core/value_tests.h"
#include "platform/core/services.h"
#include "platform/core/values.h"
#include "platform/dialogs/dialog_service.h"
#include "platform/forms/form_registry.h"
#include "platform/settings/store.h"
#include "platform/system/desktop.h"
#include "platform/system/instance_lock.h"
#include "platform/system/system_facts.h"

#include <QDir>

namespace qo::core {

namespace dialogs = qo::platform::dialogs;
using qo::platform::services;

namespace {

const QString LocalMachine = QStringLiteral("HKEY_LOCAL_MACHINE");

// Application-path entries of the browser and the PDF reader that other programs may have stored.
const QString BrowserAppPath =
    QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\IEXPLORE.EXE");
const QString PdfReaderAppPath =
    QStringLiteral("SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\AcroRd32.exe");

QString textOf(const QVariant& v) {
    return qo::platform::values::isEmptyOrNull(v) ? QString() : v.toString();
}

// The stored application path when there is one (quotes kept), else the desktop opener, else "".
QString applicationPath(const QString& keyPath) {
    const QVariant stored = Registry_Read_Value(Registry_Root(LocalMachine), keyPath, QString());
    // Only Empty leads to the opener. A stored Null counts as an answer and comes back as "".
    if (!qo::platform::values::isEmpty(stored))
        return textOf(stored);
    return services().opener ? services().opener->openerPath() : QString();
}

// "1" or any other non-zero number is True; "0", a missing value or a text that is no number False.
bool windowsAuthentication(const QVariant& stored) {
    if (qo::platform::values::isEmptyOrNull(stored))
        return false;
    // The number is read with a decimal point whatever the locale: "-1" and " 1 " give True, "1,5"
    // does not convert and gives False.
    bool ok = false;
    const double number = stored.toString().trimmed().toDouble(&ok);
    return ok && number != 0.0;
}

// A damaged settings file was moved aside by the first read and the defaults written again: the user
// learns where the old file was kept.
void tellDamagedSettings() {
    const std::shared_ptr<qo::platform::settings::Store> store = services().settings;
    const QString kept = store ? store->takeMovedAside() : QString();
    if (kept.isEmpty())
        return;
    dialogs::msgBox(QStringLiteral("Fisierul de setari era deteriorat si nu a putut fi citit. A fost pastrat "
                                   "ca\n%1\niar setarile au fost readuse la valorile implicite.")
                        .arg(QDir::toNativeSeparators(kept)),
                    dialogs::Buttons::Ok, dialogs::Icon::Exclamation);
}

} // namespace

QString windowsVersionName(qint32 platformId, int major, int minor) {
    switch (platformId) {
    case 0:
        return QStringLiteral("Windows 32s");
    case 1:
        // Only the minor number decides on this platform: 10 gives Windows 98, 90 Windows
        // Millennium, 85 the general Windows 9X.
        if (minor == 0)
            return QStringLiteral("Windows 95");
        if (minor >= 1 && minor <= 80)
            return QStringLiteral("Windows 98");
        if (minor == 90)
            return QStringLiteral("Windows Millennium");
        return QStringLiteral("Windows 9X");
    case 2:
        if (major <= 4)
            return QStringLiteral("Windows NT");
        if (minor == 0)
            return QStringLiteral("Windows 2000");
        if (minor == 1)
            return QStringLiteral("Windows XP");
        // An empty name is a valid result; for 5.2 the caller's text then begins with " version:
        // 5.2".
        return {};
    default:
        return {};
    }
}

qint32 Get_Windows_Version() {
    const auto version = services().system ? services().system->osVersion() : std::nullopt;
    if (!version) {
        dialogs::msgBox(QStringLiteral("Error Getting Version Information"), dialogs::Buttons::Ok);
        // Main takes this 0 as a refusal, so the user sees this message and then Main's own.
        return 0;
    }
    // On this platform the running system names itself; the table serves the platforms it lists.
    const QString name = version->productName.isEmpty()
                             ? windowsVersionName(version->platformId, version->major, version->minor)
                             : version->productName;
    shared().Windows_Version_Text = name + QStringLiteral(" version: ") + QString::number(version->major) +
                                    QLatin1Char('.') + QString::number(version->minor);
    return version->platformId;
}

QString Get_Computer_Name() {
    const auto name = services().system ? services().system->computerName() : std::nullopt;
    // The added NUL guarantees that Cut_At_Null finds an end; without it a plain name would come
    // back empty.
    return name ? Cut_At_Null(*name + QChar(0)) : QStringLiteral("?");
}

QString Get_Decimal_Separator() {
    // The locale answer arrives NUL-terminated, as in a fixed buffer.
    const QString separator = services().system ? services().system->decimalSeparator() : QString();
    // At most 99 characters are kept before the closing NUL is added.
    return Cut_At_Null(separator.left(99) + QChar(0));
}

// Gives the text before the first NUL, so "PC1", NUL, "xyz" becomes "PC1". Text without a NUL
// gives "", which is why callers append one.
QString Cut_At_Null(const QString& text) {
    const qsizetype at = text.indexOf(QChar(0));
    return at < 0 ? QString() : text.left(at);
}

StartupResult Main(qo::platform::system::InstanceLock& lock, const std::function<void()>& prepareFolder) {
    // The lock comes before everything else, so a second instance leaves settings, folder and
    // shared variables alone.
    if (!lock.tryLock()) {
        dialogs::msgBox(QStringLiteral("Aplicatia ruleaza deja !"), dialogs::Buttons::Ok,
                        dialogs::Icon::Critical);
        return StartupResult::AlreadyRunning;
    }
    // Platform id 0 is refused as well as a failed query, since both arrive here as 0.
    if (Get_Windows_Version() == 0) {
        dialogs::msgBox(QStringLiteral("ERROR"), dialogs::Buttons::Ok, dialogs::Icon::Critical,
                        QStringLiteral("EROARE"));
        return StartupResult::UnusableVersion;
    }
    if (prepareFolder)
        prepareFolder();

    // Defaults are written before the three readers run, so that the readers copy them into
    // shared() in this same start.
    Write_Default_Settings();
    Read_Color_Settings();
    Read_Decimal_Settings();
    Read_Misc_Settings();
    // This must follow the settings access above, because a damaged file is noticed and moved
    // aside only when it is first read.
    tellDamagedSettings();

    SharedState& s = shared();
    s.Server_Name = textOf(readSetting(settings_catalog::ServerName));
    s.Use_Windows_Authentication = windowsAuthentication(readSetting(settings_catalog::WinNTSecurity));
    // The common database's name is fixed; the stored DataBaseName is not consulted.
    s.Common_Database_Name = QStringLiteral("Rizor_Udirorore");

    s.Browser_Path = applicationPath(BrowserAppPath);
    s.Browser_Found = File_Exists(s.Browser_Path);
    s.Pdf_Reader_Path = applicationPath(PdfReaderAppPath);
    s.Pdf_Reader_Found = File_Exists(s.Pdf_Reader_Path);

    s.Computer_Name = Get_Computer_Name();
    // Anything but exactly "." sets the flag, including the empty answer given when there is no
    // system service.
    s.Decimal_Comma_Locale = Get_Decimal_Separator() != QLatin1String(".");
    s.Vendor_Name = textOf(readSetting(settings_catalog::NumeFirma));
    s.Vendor_Phone = textOf(readSetting(settings_catalog::Telefon));

    auto& forms = qo::platform::forms::registry();
    // With no server name stored there is nothing to log in to, so the server configuration window
    // opens instead of the login.
    const QString first = QString::fromLatin1(Is_Blank(s.Server_Name) ? ServerConfigurationForm : LoginForm);
    if (auto* form = forms.load(first))
        forms.show(form);
    return StartupResult::Started;
}

} // namespace qo::core

#pragma once

#include <QString>
#include <QtGlobal>
#include <functional>

namespace qo::platform::system {
class InstanceLock;
}

// The start-up routine and the workstation facts it reads.
namespace qo::core {

// The name the version table gives a platform identifier and version; "" when it names none.
QString windowsVersionName(qint32 platformId, int major, int minor);

// The platform identifier (2 for the NT family; 0 when the version cannot be read), setting
// Windows_Version_Text as a side effect.
qint32 Get_Windows_Version();

// The workstation's computer name, "?" when it cannot be read.
QString Get_Computer_Name();

// The decimal separator of the user's locale.
QString Get_Decimal_Separator();

// The part of the text before its first NUL character; "" when it holds none.
QString Cut_At_Null(const QString& text);

enum class StartupResult {
    AlreadyRunning,  // another instance holds the lock: the program ends
    UnusableVersion, // the platform version cannot be read: the program ends
    Started,         // the first window is loaded and shown
};

// The program's start: refuses a second instance (through `lock`, which the caller keeps for the
// program's lifetime), seeds and reads the settings, reads the workstation facts and opens the first
// window: the server configuration when no server name is set, otherwise the login. `prepareFolder`
// runs once the instance and version tests have passed, before the settings are touched; a refused start
// never reaches it.
StartupResult Main(qo::platform::system::InstanceLock& lock, const std::function<void()>& prepareFolder = {});

// Names of the two first windows.
inline constexpr const char* ServerConfigurationForm = "Frm_Configurare";
inline constexpr const char* LoginForm = "Frm_Selectie_Firma";

} // namespace qo::core

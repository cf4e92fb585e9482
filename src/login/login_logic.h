#pragma once

#include "platform/db/descriptor.h"

#include <QRect>
#include <QString>
#include <QtGlobal>
#include <memory>

namespace qo::platform::db {
class Connection;
class Recordset;
} // namespace qo::platform::db

namespace qo::core {
struct SharedState;
}

// What the login window does that needs no window: the operating-system user, the screen metrics,
// the descriptors of the two login connections and the company record read from Firme.
namespace qo::login {

// Names of the windows the login leads to.
inline constexpr const char* MainWindowForm = "Frm_Meniu_Principal";
inline constexpr const char* EngineSetupForm = "Frm_Instructiuni_MSSQL";

// The address written into the company record when the company has none.
inline constexpr const char* PlaceholderEmail = "office@firma.ro";

// The operating-system user running the program: "" when the name has 40 characters or more (or cannot
// be read), "N/A" when asking fails.
QString Get_User_Name();

// The work area (twips, each capped at 32767) and what windows with grids grow by: above 9200 twips of
// height, the height less 9000 and the width less 12000; otherwise nothing. Only the height is tested.
struct ScreenMetrics {
    qint16 workHeight = 0;
    qint16 workWidth = 0;
    qint16 extraHeight = 0;
    qint16 extraWidth = 0;
};
ScreenMetrics screenMetrics(const QRect& workAreaTwips);

// The descriptor of a login connection: the operating-system account, or the typed login and password.
platform::db::ConnectionDescriptor loginDescriptor(const QString& server, const QString& database,
                                                   bool osAccount, const QString& user,
                                                   const QString& password, int timeoutSeconds = 60);

// The companies offered at login: every Firme row but the template's ('0'), by name, with the eleven
// columns the list shows and keeps.
std::shared_ptr<platform::db::Recordset> readCompanyList(platform::db::Connection& common);

// The Firme row of a fiscal code (bound, never pasted into the query), with every column the company
// record takes.
std::shared_ptr<platform::db::Recordset> readCompanyRow(platform::db::Connection& common,
                                                        const QString& fiscalCode);

// Copies the current row of the company list into the part of the company record the list carries,
// each missing value replaced by its default.
void copyListedCompany(const platform::db::Recordset& list, core::SharedState& state);

// Copies the current row of a company row read into the whole company record, with the defaults.
void copyCompanyRow(const platform::db::Recordset& row, core::SharedState& state);

} // namespace qo::login

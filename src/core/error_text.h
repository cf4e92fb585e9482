#pragma once

#include <QString>
#include <QtGlobal>

namespace qo::platform::db {
class Connection;
}

// The text a data error of an editable grid is shown with, explained by the common database.
namespace qo::core {

// The text shown when the explanation cannot be asked for.
inline constexpr const char* UndeterminedErrorText = "EROARE NEDETERMINABILA";

// Asks the common database (Return_Error) for the explanation of `number` from `source` and builds
// - "Eroare nr: <number>" CR LF "Descriere Eroare: <explanation>" CR LF <description> when one is stored
//   (an empty explanation included);
// - "Sursa Eroare:<source>" CR LF "Descriere Eroare: <description>" when there is none (Null);
// - "EROARE NEDETERMINABILA" on any failure (no connection, closed, procedure missing). Never throws.
QString Build_Error_Message(platform::db::Connection* commonConnection, qint16 number, const QString& source,
                            const QString& description);
// The same through the login's Common_Connection.
QString Build_Error_Message(qint16 number, const QString& source, const QString& description);

// The data-error event every editable grid shares: the grid's own message is always suppressed
// (`response` is set to 0); a code other than 0 shows the text above for ("TDBGrid", code, the grid's
// text) with the critical icon, OK and the title "EROARE".
void Show_Grid_Data_Error(platform::db::Connection* commonConnection, int dataError, const QString& gridText,
                          int& response);
void Show_Grid_Data_Error(int dataError, const QString& gridText, int& response);

} // namespace qo::core

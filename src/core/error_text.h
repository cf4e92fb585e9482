#pragma once

#include <QString>
#include <QtGlobal>

namespace qo {
struct ErrorInfo;
}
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

// How a failed call, store or adjustment is shown: "Eroare : " <number> CR LF <description>.
QString Numbered_Error_Text(const ErrorInfo& error);

} // namespace qo::core

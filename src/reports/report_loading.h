#pragma once

#include <QLocale>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>

namespace qo::platform::db {
class Recordset;
}
namespace qo::core {
struct SharedState;
}

// What the report viewer asks of the catalogue and the data procedures, and the texts it builds from
// what they return.
namespace qo::reports {

// A whole number of a catalogue column (a yes/no value: -1 or 0); Null raises 94, a value that is no
// number 13.
int Catalogue_Number(const QVariant& value, const QString& source);

// The definition file of a catalogue row: empty when the file flag is 0; otherwise the path, with a
// leading "$App.Path$" standing for the program folder. Any other leading token, or a path without
// one, is used unchanged. Separators become "/".
QString Definition_Path(const QVariant& fileFlag, const QVariant& path);

// Runs a catalogue procedure (one input, the report number) on the common database.
std::shared_ptr<platform::db::Recordset> Run_Catalogue_Procedure(const QString& name, qint32 reportId);

// Runs a report's data procedure on the company database (flag 0) or the common one (any other flag),
// its inputs 1 to `parameterCount` bound to the request's elements 0 to count - 1. A count beyond the
// request raises 9 before anything runs.
std::shared_ptr<platform::db::Recordset> Run_Report_Procedure(const QVariant& connectionFlag,
                                                              const QString& name,
                                                              const QVariant& parameterCount,
                                                              const QVariantList& parameters);

// The company block of a report header: six lines, CR LF between them.
QString Company_Block(const core::SharedState& state);

// The vendor's line of a report's page footer: the name, and " - Tel: " and the telephone number
// when there is one.
QString Vendor_Footer_Line(const QString& name, const QString& phone);

// " : <number> / <date>" of the first row when the rows carry Document_Numar and Document_Data, the
// date as the locale writes it; raises when they do not.
QString Document_Caption_Part(const platform::db::Recordset& rows, const QLocale& locale);

// "<prefix><seconds as #.##> secunde": the time a rendering or an export took.
QString Elapsed_Text(const QString& prefix, double seconds, const QLocale& locale);

} // namespace qo::reports

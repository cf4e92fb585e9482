#pragma once

#include <QLocale>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <memory>

namespace qo::platform::db {
class Command;
class Recordset;
} // namespace qo::platform::db
namespace qo::core {
struct SharedState;
}

// What the report viewer asks of the catalogue and the data procedures, and the texts it builds from
// what they return.
namespace qo::reports {

// The error of a request or a catalogue that asks for more than there is ("Subscript out of range").
inline constexpr qint32 SubscriptOutOfRange = 9;

// A whole number of a catalogue column; Null raises 94, a value that is no number 13.
int Catalogue_Number(const QVariant& value, const QString& source);

// The definition file of a catalogue row: empty when the file flag is 0; otherwise the path, with a
// leading "$App.Path$" standing for the program folder. Any other leading token, or a path without
// one, is used unchanged. Separators become "/".
QString Definition_Path(const QVariant& fileFlag, const QVariant& path);

// Runs a catalogue procedure (one input, the report number) on the common database.
std::shared_ptr<platform::db::Recordset> Run_Catalogue_Procedure(const QString& name, qint32 reportId);

// A report's data procedure made ready to run: on the company database (flag 0) or the common one (any
// other flag), its inputs 1 to `parameterCount` bound to the request's elements 0 to count - 1. A count
// beyond the request (9), or beyond the procedure's inputs (3265), raises here, before anything runs.
class Report_Procedure {
public:
    Report_Procedure(const QVariant& connectionFlag, const QString& name, const QVariant& parameterCount,
                     const QVariantList& parameters);
    ~Report_Procedure();
    Report_Procedure(const Report_Procedure&) = delete;
    Report_Procedure& operator=(const Report_Procedure&) = delete;

    // Runs it: its rows.
    std::shared_ptr<platform::db::Recordset> run();

private:
    std::unique_ptr<platform::db::Command> command_;
};

// Prepares and runs a report's data procedure (Report_Procedure).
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

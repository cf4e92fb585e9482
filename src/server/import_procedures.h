#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace qo::platform::db {
class Connection;
class ProcedureRegistry;
} // namespace qo::platform::db

namespace qo::server {

// The take-over from the customs-management program, by the names the window calls.
namespace brend {
inline constexpr const char* IntrariPreluare = "Intrari_Preluare_In_Brend";
inline constexpr const char* IntrariPreluareContinut = "Intrari_Preluare_In_Brend_Continut";
inline constexpr const char* IesiriPreluare = "Iesiri_Preluare_In_Brend";
inline constexpr const char* IesiriPreluareContinut = "Iesiri_Preluare_In_Brend_Continut";
inline constexpr const char* FactPreluare = "Fact_Preluare_In_Brend";
inline constexpr const char* FactPreluareContinut = "Fact_Preluare_In_Brend_Continut";
inline constexpr const char* IntrariSetareUe = "Intrari_Setare_UE";
inline constexpr const char* IesiriSetareUe = "Iesiri_Setare_UE";
inline constexpr const char* HsSuplPreluateIn = "HS_Supl_Preluate_IN";
inline constexpr const char* HsSuplPreluateOut = "HS_Supl_Preluate_OUT";
// The fixed name under which a SQLite source database is attached for one call.
inline constexpr const char* SourceAlias = "brend_src";
} // namespace brend

// Registers the ten take-over procedures; each writes, in one transaction on the company connection.
// - The six copies (1 current server, 2 current company database, 3 source server, 4 source database,
//   5 period start, 6 period end, 7 reserved empty text): the documents whose Document_Data lies in the
//   period and whose key is not here yet (no suffix), or the lines not here yet of the period's documents
//   present here (_Continut), marked 'PRELUAT'; never into a validated purchase document or a closed
//   invoice. Deliveries (Iesiri_*) and export invoices (Fact_*) both land in the export-invoice tables.
//   The source is a database of the current server only, reached by its checked name.
// - Intrari_Setare_UE, Iesiri_Setare_UE (1 start, 2 end): the operation kind of the period's documents
//   that have none, then the value completion of those holding taken-over lines without a statistical
//   value.
// - HS_Supl_Preluate_IN (1 start, 2 end), HS_Supl_Preluate_OUT (1 start, 2 end, 3 company fiscal code):
//   the supplementary unit of the period's taken-over lines that have none.
void registerImportProcedures(platform::db::ProcedureRegistry& registry);

// The same on the program's registry.
void registerImportProcedures();

// Completes the supplementary unit of the 'PRELUAT' lines without one (UM_Supl Null or blank) of the
// purchase documents (purchases) or export invoices dated within [from, to] (no bound: every date),
// never of a validated document or a closed invoice: HS_UM_Supl and UM_Supl from the tariff of the
// document's year, Cantitate_Supl = Cantitate when the line has none and a unit exists. Runs on the
// caller's transaction. The number of lines changed.
qint64 completeTakenOverUnits(platform::db::Connection& company, bool purchases,
                              const std::optional<QDate>& from = std::nullopt,
                              const std::optional<QDate>& to = std::nullopt);

} // namespace qo::server

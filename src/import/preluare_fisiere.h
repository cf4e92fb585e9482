#pragma once

#include <QString>

#include <memory>

namespace qo::platform::db {
class Recordset;
}

// The readers of import sources by structure: the preparers of text sources, the whole-row readers that
// fill the import buffer, and the mapped readers of files that hold many documents. The structure is read
// from the company database (StructuraPreluare) with its name bound; the user's sort and query texts run
// on the source's rows alone, in a sandbox in memory. No routine shows a message or catches an error:
// every failure is raised (qo::Error, source "Preluare_Fisiere") for the caller to report.
namespace qo::import {

// Rewrites a delimited source into its normalised copy (readers::normalisedCopyPath) and writes the
// copy's Schema.ini section.
void Prepare_Delimited_Text(const QString& sourcePath, const QString& structureName);
// Writes the Schema.ini section of a fixed-width source; the source is read itself afterwards.
void Write_Fixed_Schema_Ini(const QString& sourcePath, const QString& structureName);

std::shared_ptr<platform::db::Recordset> Open_Text_Source(const QString& path, const QString& sortText);
std::shared_ptr<platform::db::Recordset> Open_Excel_Source(const QString& path, const QString& sheet,
                                                           const QString& sortText);
std::shared_ptr<platform::db::Recordset> Open_Access_Source(const QString& path, const QString& tableOrQuery,
                                                            const QString& sortText);
std::shared_ptr<platform::db::Recordset> Open_Isam_Source(const QString& path, const QString& databaseFormat,
                                                          const QString& sortText);

// The mapped readers: the sort text is not applied; columns come under their destination names.
std::shared_ptr<platform::db::Recordset> Open_Text_Header_Rows(const QString& path, const QString& sortText,
                                                               const QString& structureName);
std::shared_ptr<platform::db::Recordset> Open_Text_Detail_Rows(const QString& path, const QString& sortText,
                                                               const QString& structureName);
std::shared_ptr<platform::db::Recordset> Open_Excel_Header_Rows(const QString& path, const QString& sheet,
                                                                const QString& sortText,
                                                                const QString& structureName);
std::shared_ptr<platform::db::Recordset> Open_Excel_Detail_Rows(const QString& path, const QString& sheet,
                                                                const QString& sortText,
                                                                const QString& structureName);

} // namespace qo::import

#pragma once

#include "intrastat/declaration_file_text.h"

#include "platform/db/sql_filter.h"

#include <QStringList>

#include <memory>
#include <optional>

namespace qo::platform::db {
class Connection;
class Recordset;
} // namespace qo::platform::db

// What the declaration file reads from the databases: the code-list versions of the month (common
// database) and the month's rows of Intrastat_Sursa_Generare (company database).
namespace qo::intrastat {

// The ten versions of the month: the first row of InsCodeVersions whose period holds the month (an
// open row, both ends Null, holds every month from its start), else the first open row whatever its
// start; nothing when neither query gives a row or both fail.
std::optional<QStringList> chooseCodeVersions(platform::db::Connection& common, int year, int month);

// The month's rows of the view, ordered by Pozitia, in the columns of INTRASTAT less Probleme.
std::shared_ptr<platform::db::Recordset> openDeclarationRows(platform::db::Connection& company,
                                                             const platform::db::SqlFilter& month);

// Reads the items of rows opened by openDeclarationRows(), by field position.
class DeclarationRowReader {
public:
    explicit DeclarationRowReader(const platform::db::Recordset& rows);
    qsizetype count() const;
    DeclarationItem item(qsizetype position) const;
    // Pozitia of the row at the position, for messages.
    QString pozitia(qsizetype position) const;

private:
    const platform::db::Recordset& rows_;
};

} // namespace qo::intrastat

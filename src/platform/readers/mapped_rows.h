#pragma once

#include <QList>
#include <QString>

#include <memory>

namespace qo::platform::db {
class Recordset;
}

namespace qo::platform::readers {

// A source column as an import structure maps it: its position (from 1) and the destination name the
// mapped readers give it.
struct MappedColumn {
    int number = 0;
    QString destination;
};

// The rows of a source that holds many documents, projected in C++ (no source field name reaches SQL).
// Header rows: one row per distinct combination of the mapped columns' values, in order of first
// appearance; detail rows: one row per source row. Each mapped column comes back under its destination
// name (a column mapped twice appears twice) with its values' own types. Raises 0x80040E14 when no
// column is mapped and 0x80040E37 for a column outside the source's. `sourceName` names the file in
// the errors.
std::shared_ptr<db::Recordset>
mappedHeaderRows(const db::Recordset& source, const QList<MappedColumn>& columns, const QString& sourceName);
std::shared_ptr<db::Recordset>
mappedDetailRows(const db::Recordset& source, const QList<MappedColumn>& columns, const QString& sourceName);

} // namespace qo::platform::readers

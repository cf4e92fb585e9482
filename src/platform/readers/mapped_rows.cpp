/*
 * Projects a recordset onto the columns an import structure maps, once without repeats for
 * document headers and once row for row for details. Both ways first pass through mappedFields,
 * which checks the mapping and builds the field list, and then append values in the same column
 * order, so that fields and values line up.
 */
#include "platform/readers/mapped_rows.h"

#include "platform/db/recordset.h"
#include "platform/readers/source_error.h"

#include <QDataStream>
#include <QIODevice>
#include <QSet>

namespace qo::platform::readers {

namespace {

QList<db::FieldInfo> mappedFields(const db::Recordset& source, const QList<MappedColumn>& columns,
                                  const QString& sourceName, const char* level) {
    if (columns.isEmpty())
        fail(err::EngineError,
             QStringLiteral("The structure maps no %1 column of %2.").arg(QLatin1String(level), sourceName));
    QList<db::FieldInfo> fields;
    for (const MappedColumn& c : columns) {
        // Mapped positions count from 1 and the recordset's from 0. The row loops subtract one
        // without checking again and rely on this range.
        if (c.number < 1 || c.number > source.fieldCount())
            fail(err::SourceTableMissing, QStringLiteral("%1 has no column %2 (it has %3).")
                                              .arg(sourceName)
                                              .arg(c.number)
                                              .arg(source.fieldCount()));
        // Type and size come from the source field; origin and key mark are cleared, since a
        // projected row no longer stands for a row of a base table.
        db::FieldInfo f = source.field(c.number - 1);
        f.name = c.destination;
        f.baseTable.clear();
        f.baseColumn.clear();
        f.isKey = false;
        fields << f;
    }
    return fields;
}

// The distinct combinations of the header-level columns: the key of a row's values, their types
// included (the number 1 and the text "1" are two documents).
QByteArray keyOf(const db::Row& row, const QList<int>& positions) {
    // QDataStream writes each variant with its type and each text with its length, so ("ab", "c")
    // and ("a", "bc") give different keys.
    QByteArray key;
    QDataStream out(&key, QIODevice::WriteOnly);
    for (const int p : positions)
        out << row.value(p);
    return key;
}

} // namespace

std::shared_ptr<db::Recordset>
mappedHeaderRows(const db::Recordset& source, const QList<MappedColumn>& columns, const QString& sourceName) {
    db::RecordsetBuilder builder(mappedFields(source, columns, sourceName, "header-level"));
    // Each source column stands once in the grouping, however many destinations it has.
    QList<int> grouping;
    // Columns 3, 1, 3 give the positions 2 and 0; a repeat would only lengthen the key.
    for (const MappedColumn& c : columns)
        if (!grouping.contains(c.number - 1))
            grouping << c.number - 1;
    QSet<QByteArray> seen;
    for (qsizetype r = 0; r < source.recordCount(); ++r) {
        const db::Row row = source.rowAt(r);
        const QByteArray key = keyOf(row, grouping);
        // The first row of a combination stands for it; differences in unmapped columns do not
        // make a new one.
        if (seen.contains(key))
            continue;
        seen.insert(key);
        // Walks the mapping, not the grouping, so a column with two destinations is written twice.
        for (const MappedColumn& c : columns)
            builder.appendValue(row.value(c.number - 1));
        builder.endRow();
    }
    return builder.finish();
}

std::shared_ptr<db::Recordset>
mappedDetailRows(const db::Recordset& source, const QList<MappedColumn>& columns, const QString& sourceName) {
    db::RecordsetBuilder builder(mappedFields(source, columns, sourceName, "detail"));
    builder.reserve(source.recordCount());
    for (qsizetype r = 0; r < source.recordCount(); ++r) {
        const db::Row row = source.rowAt(r);
        for (const MappedColumn& c : columns)
            builder.appendValue(row.value(c.number - 1));
        builder.endRow();
    }
    return builder.finish();
}

} // namespace qo::platform::readers

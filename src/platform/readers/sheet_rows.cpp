/*
 * Turns loose worksheet cells into a recordset by sorting them into reading order and walking them
 * in several passes. The first row supplies the field names, the next passes count the data rows
 * and find each column's first value to type its field, and the last one appends the values. The
 * index left behind by the header pass marks where the data starts, and the later passes begin
 * from it, so the sort must come first and the header pass second.
 */
#include "platform/readers/sheet_rows.h"

#include "platform/db/recordset.h"
#include "platform/readers/source_error.h"

#include <algorithm>

namespace qo::platform::readers {

namespace {

// More cells than this (columns times rows) is no sheet an import reads.
constexpr qint64 MaxCells = 50'000'000;

// An invalid `first`, which is what a column with nothing under its header gives, matches no case
// and ends as a text field.
db::FieldInfo fieldOf(const QString& name, const QVariant& first) {
    db::FieldInfo f;
    f.name = name;
    switch (first.metaType().id()) {
    case QMetaType::Double:
        f.adoType = db::ado::Double;
        f.definedSize = 8;
        break;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        f.adoType = db::ado::Date;
        f.definedSize = 8;
        break;
    case QMetaType::Bool:
        f.adoType = db::ado::Boolean;
        f.definedSize = 2;
        break;
    default:
        f.adoType = db::ado::VarWChar;
        f.definedSize = 255;
    }
    return f;
}

} // namespace

std::shared_ptr<db::Recordset> sheetRows(std::vector<SheetCell> cells, const QString& sourceName) {
    // Stable, so two cells at one place stay in the order given and the earlier one is met first
    // below.
    std::stable_sort(cells.begin(), cells.end(), [](const SheetCell& a, const SheetCell& b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    });
    if (cells.empty())
        return db::RecordsetBuilder({fieldOf(QStringLiteral("F1"), {})}).finish();
    int first = cells.front().column, last = first;
    for (const SheetCell& c : cells) {
        first = std::min(first, c.column);
        last = std::max(last, c.column);
    }
    const int columns = last - first + 1;
    const qint64 headerRow = cells.front().row;
    std::size_t i = 0;
    QStringList names(columns);
    for (; i < cells.size() && cells[i].row == headerRow; ++i)
        names[cells[i].column - first] = cells[i].value.toString().trimmed();

    // A row is counted where the row number changes: data cells in rows 3, 3 and 7 make two rows.
    qint64 rows = 0;
    for (std::size_t k = i; k < cells.size(); ++k)
        if (k == i || cells[k].row != cells[k - 1].row)
            ++rows;
    if (rows * columns > MaxCells)
        fail(err::Unreachable, QStringLiteral("The sheet of %1 is too large to read (%2 rows by %3 columns).")
                                   .arg(sourceName)
                                   .arg(rows)
                                   .arg(columns));

    std::vector<QVariant> firstValue(static_cast<std::size_t>(columns));
    for (std::size_t k = i; k < cells.size(); ++k) {
        QVariant& v = firstValue[std::size_t(cells[k].column - first)];
        if (!v.isValid())
            v = cells[k].value;
    }
    QList<db::FieldInfo> fields;
    for (int c = 0; c < columns; ++c)
        fields << fieldOf(names[c].isEmpty() ? QStringLiteral("F%1").arg(c + 1) : names[c],
                          firstValue[std::size_t(c)]);

    db::RecordsetBuilder builder(fields);
    builder.reserve(rows);
    while (i < cells.size()) {
        // `next` is the column due: with columns 2 to 5 and cells at 2 and 4, the row appends
        // value, null, value. Column 5 gets nothing before endRow.
        const qint64 row = cells[i].row;
        int next = first;
        for (; i < cells.size() && cells[i].row == row; ++i) {
            if (cells[i].column < next)
                continue; // a second cell at the same place: the first one stands
            for (; next < cells[i].column; ++next)
                builder.appendNull();
            builder.appendValue(cells[i].value);
            ++next;
        }
        builder.endRow();
    }
    return builder.finish();
}

} // namespace qo::platform::readers

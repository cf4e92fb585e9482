#pragma once

#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

namespace qo::platform::db {
class Recordset;
}

namespace qo::platform::readers {

// One non-empty cell of a worksheet (0-based row and column), its value typed as the cell is: a
// number, a date, text or a flag.
struct SheetCell {
    qint64 row = 0;
    int column = 0;
    QVariant value;
};

// The rows of a worksheet as the Excel readers give them: the first row with a cell gives the field
// names (an empty one F<n>), the columns run from the first to the last column with a cell, rows without
// any cell are left out, and each cell keeps its own type (a field's type is that of its first value).
// Raises 0x80004005 when the sheet's range is too large to hold.
std::shared_ptr<db::Recordset> sheetRows(std::vector<SheetCell> cells, const QString& sourceName);

} // namespace qo::platform::readers

#pragma once

#include "platform/grid/grid_column.h"

#include <QList>
#include <QString>

#include <memory>

namespace qo::platform::db {
class Recordset;
}

// The eight nomenclatures the general editor maintains: what each shows and how it is saved.
namespace qo::reference {

// The drop-down list a column takes its codes from.
enum class ColumnList { None, Countries, Currencies, DeliveryTerms };

// How the editor shows one column of a nomenclature (columns are positions in the query's result).
struct KindColumn {
    int col = 0;
    QString caption; // "" keeps the field's own name
    int width = 0;   // twips; 0 keeps the grid's default
    bool blue = false;
    bool centred = false;
    bool checkBox = false;
    QString format;
    ColumnList list = ColumnList::None;
    bool listCheck = false; // a typed code must be the list's current entry
    bool button = false;
    bool locked = false;
    bool redBack = false;
    bool whiteBack = false;
    bool wrap = false;
};

struct NomenclatureKind {
    int kind = 0;
    QString setupRoutine;
    QString caption;
    bool onCommonDb = true; // the common database, else the company's
    QString query;
    QString sortTable;  // heading clicks re-read this table sorted ("" = heading clicks do nothing)
    int gridLeft = -1;  // twips from the window's left edge when loaded (-1 = as designed)
    int gridWidth = -1; // twips (-1 = as designed)
    int rowHeight = 0;  // twips (0 = the grid's default)
    bool allowAddDelete = true;
    QList<KindColumn> columns;
};

// The kind's description; null for a number that is not one of 1-7 and 13.
const NomenclatureKind* nomenclatureKind(int kind);

// The drop-down list's query on the common database ("" for None).
QString listQuery(ColumnList list);

// The grid columns for a recordset of the kind: one per field, the field's name and the grid's defaults
// unless the kind says otherwise; list columns get `lists(list)`.
QList<platform::grid::GridColumn>
kindGridColumns(const NomenclatureKind& kind, const platform::db::Recordset& rows,
                const std::function<std::shared_ptr<platform::db::Recordset>(ColumnList)>& lists);

// The values a row of the kind takes before it is saved: kind 1 and 7 flags 2 and 3 False when blank,
// kind 3 unit, mass and prices 0 when blank, kind 6 validity 1 when blank and its example number.
void applyKindDefaults(int kind, platform::db::Recordset& row);

// An invoice series' example number: the series and its first number padded with '0' to `length`
// characters (no padding for a length of 0 or less); "" without a series or first number.
QString invoiceExample(const QVariant& series, const QVariant& firstNumber, const QVariant& length);

} // namespace qo::reference

#pragma once

#include "platform/core/error.h"
#include "platform/db/field.h"
#include "platform/grid/grid_column.h"

#include <QLocale>
#include <QString>
#include <QVariant>

namespace qo::platform::grid {

// The grid's own data error codes, explained to the user through the ("TDBGrid", code) texts the common
// database holds. 0 means there is nothing to report.
namespace dataerr {
constexpr int None = 0;
constexpr int RowRefused = 6001;    // the database refused the row
constexpr int RowChanged = 6002;    // another user changed the row meanwhile
constexpr int CannotConvert = 6003; // the typed text is no value of the field
constexpr int TooLong = 6004;       // the typed text is longer than the field
constexpr int DeleteRefused = 6005; // the database refused the delete
constexpr int Other = 6099;         // any other database error
} // namespace dataerr

// What was being done when a database error arrived.
enum class DataOperation { WriteRow, DeleteRow, SetValue };

// The data error code of a failure of the layer below.
int dataErrorOf(const ErrorInfo& error, DataOperation operation);

// The text a cell shows: "" for Null and for check boxes; the column's number format for numbers;
// otherwise the value as CStr shows it (dates as short dates).
QString displayText(const QVariant& value, const GridColumn& column, const QLocale& locale);

// The text an editor starts with: the value as CStr shows it, "" for Null.
QString editText(const QVariant& value, const QLocale& locale);

// Typed text read as a value of the field.
struct TypedValue {
    QVariant value; // a typed Null for an emptied cell that stores Null
    int dataError = dataerr::None;
};
TypedValue valueFromTyped(const QString& text, const db::FieldInfo& field, bool emptyStoresNull,
                          const QLocale& locale);

// Does a flag read ticked (non-zero)?
bool isTicked(const QVariant& value);

} // namespace qo::platform::grid

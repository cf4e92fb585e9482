#pragma once

#include "platform/report/report_expression.h"

#include <QList>
#include <QLocale>
#include <QVariant>

namespace qo::platform::db {
class Recordset;
}

namespace qo::platform::report {

// What an expression is evaluated over: the current row (a visible position of the data, -1 for none),
// the rows a Sum adds up, and the page numbers of the page header and footer.
struct EvalContext {
    const db::Recordset* data = nullptr;
    qsizetype row = -1;
    const QList<qsizetype>* sumRows = nullptr;
    int page = 0;
    int pages = 0;
    QLocale locale;
};

// The value of an expression: a column of the current row (Null without a row; 3265 when the data has
// no such column), texts joined with `&` as the old runtime shows values, Format through vbFormat, Sum
// as an exact decimal (Nulls left out; 13 for a value that is no number).
QVariant evaluate(const Expression& expression, const EvalContext& context);

// A value as a field shows it: through the pattern when there is one, else as the old runtime shows it.
QString showValue(const QVariant& value, const QString& format, const QLocale& locale);

// Does a value of the sub-report's row match the link's value (equal values, or equal as text)?
bool linkMatches(const QVariant& subValue, const QVariant& mainValue, const QLocale& locale);

} // namespace qo::platform::report

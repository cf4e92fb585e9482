/*
 * Builds the rows of a printed document report with one query plus totals worked out in memory.
 * documentRows joins the header to its lines, filters by the key that boundKey takes from the
 * procedure's parameters, then sums columns of the fetched rows and has withAdded copy them with
 * the totals appended. Table and column names go into the SQL as text; only key values are bound.
 */
#include "server/report_rows.h"

#include "platform/core/values.h"
#include "platform/db/connection.h"
#include "platform/db/procedures.h"
#include "platform/db/recordset.h"
#include "platform/numbers/decimal.h"
#include "server/procedure_values.h"

namespace qo::server::reportrows {

using namespace platform::db;
using namespace procvalues;
using namespace documents;

namespace {

// "<alias>.<column>, ..." of a list of names.
QString qualified(const char* alias, const char* names) {
    QStringList out;
    for (const QString& c : columnList(names))
        out << QLatin1String(alias) + QLatin1Char('.') + c;
    return out.join(QStringLiteral(", "));
}

// " ON L.<key 1> = H.<key 1> AND ..." joining a document's lines to its header.
QString linesJoin(const DocumentKind& kind) {
    QStringList parts;
    for (const KeyColumn& k : kind.key)
        parts << QStringLiteral("L.") + k.name + QStringLiteral(" = H.") + k.name;
    return QStringLiteral(" ON ") + parts.join(QStringLiteral(" AND "));
}

// Header columns are read from the first row only, since the join repeats them: lines of 100 and
// 50 with a header sum of 10 give 160, not 170. The Null line columns of a document without lines
// add 0.
Decimal totalOf(const Recordset& rows, const Total& total) {
    Decimal sum;
    const qsizetype count = rows.recordCount();
    const QStringList lineColumns = columnList(total.lineColumns);
    for (qsizetype r = 0; r < count; ++r)
        for (const QString& column : lineColumns)
            sum = sum + orZero(numberOf(rows.rowAt(r).value(column)));
    if (count > 0)
        for (const QString& column : columnList(total.headerColumns))
            sum = sum + orZero(numberOf(rows.rowAt(0).value(column)));
    return sum;
}

} // namespace

QStringList columnList(const char* names) {
    QStringList out;
    // Skipping empty parts makes "" an empty list, so a total without header columns adds nothing.
    for (const QString& name : QString::fromLatin1(names).split(QLatin1Char(','), Qt::SkipEmptyParts))
        out << name.trimmed();
    return out;
}

FieldInfo numberField(const QString& name, int scale) {
    FieldInfo f;
    f.name = name;
    f.adoType = ado::Numeric;
    f.precision = 18;
    f.scale = scale;
    return f;
}

FieldInfo textField(const QString& name, int size) {
    FieldInfo f;
    f.name = name;
    f.adoType = ado::VarChar;
    f.definedSize = size;
    return f;
}

void AddedColumns::add(const FieldInfo& field, const QVariant& value) {
    fields << field;
    values << value;
}

std::shared_ptr<Recordset> withAdded(const Recordset& rows, const AddedColumns& added) {
    // Values are appended by position, so they must follow the field order given here: the row's
    // own columns, then the added ones.
    RecordsetBuilder out(rows.fields() + added.fields);
    const qsizetype count = rows.recordCount();
    out.reserve(count);
    for (qsizetype r = 0; r < count; ++r) {
        const Row row = rows.rowAt(r);
        for (int i = 0; i < row.fieldCount(); ++i)
            out.appendValue(row.value(i));
        for (const QVariant& v : added.values)
            out.appendValue(v);
        out.endRow();
    }
    return out.finish();
}

QVariantList boundKey(const ProcedureContext& ctx, const DocumentKind& kind) {
    QVariantList values = readKey(ctx, kind).values;
    // In SQL a comparison with Null is not true, so a key with a missing date matches no header.
    for (QVariant& v : values)
        if (!v.isValid())
            v = platform::values::null(QMetaType::fromType<QDate>());
    return values;
}

QString headerKeyWhere(const DocumentKind& kind) {
    QStringList parts;
    // The placeholders follow the order of kind.key, the order in which boundKey's values must
    // come.
    for (const KeyColumn& k : kind.key)
        parts << QStringLiteral("H.") + k.name + QStringLiteral(" = ?");
    return QStringLiteral(" WHERE ") + parts.join(QStringLiteral(" AND "));
}

std::shared_ptr<Recordset> documentRows(ProcedureContext& ctx, const DocumentReport& report) {
    const DocumentKind& kind = report.kind;
    // The LEFT JOIN keeps a header without lines, and the WHERE tests only H columns so as not to
    // drop that row. moreColumns and moreJoins are appended as they are, so they bring their own
    // leading comma or space. A further join must match at most one row per line, or that line's
    // values count twice in the totals.
    const QString select = QStringLiteral("SELECT ") + qualified("H", report.headerColumns) +
                           QStringLiteral(", ") + qualified("L", report.lineColumns) + report.moreColumns +
                           QStringLiteral(" FROM ") + kind.headerTable + QStringLiteral(" H LEFT JOIN ") +
                           kind.linesTable + QStringLiteral(" L") + linesJoin(kind) + report.moreJoins +
                           headerKeyWhere(kind) + QStringLiteral(" ORDER BY L.") + kind.positionColumn;
    const auto rows = ctx.connection().query(select, boundKey(ctx, kind));
    AddedColumns totals;
    for (const Total& t : report.totals)
        totals.add(numberField(QString::fromLatin1(t.name), t.scale), stored(totalOf(*rows, t), t.scale));
    return withAdded(*rows, totals);
}

} // namespace qo::server::reportrows

#pragma once

#include "platform/db/field.h"
#include "server/document_procedures.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <memory>

namespace qo::platform::db {
class ProcedureContext;
class Recordset;
} // namespace qo::platform::db

// How the report data procedures shape their rows: one document's lines with its header repeated on
// each, and columns of one value for all rows (totals, texts) added after the selected ones.
namespace qo::server::reportrows {

// The names of a comma-separated list ("Pozitia, Cantitate").
QStringList columnList(const char* names);

platform::db::FieldInfo numberField(const QString& name, int scale);
platform::db::FieldInfo textField(const QString& name, int size);

// Columns with the same value on every row.
struct AddedColumns {
    QList<platform::db::FieldInfo> fields;
    QVariantList values;

    void add(const platform::db::FieldInfo& field, const QVariant& value);
};

// A copy of the rows with the added columns after their own.
std::shared_ptr<platform::db::Recordset> withAdded(const platform::db::Recordset& rows,
                                                   const AddedColumns& added);

// A document's total: the line columns added up over all its rows, then the header columns once (they
// are repeated on every row); a missing value counts as 0. Stored to `scale` decimals.
struct Total {
    const char* name;
    const char* lineColumns;
    const char* headerColumns = "";
    int scale = 4;
};

// What a single-document report reads: header columns (table alias H), line columns (alias L), further
// select items after them (", F.Nume, ...") with the joins they need, and the totals.
struct DocumentReport {
    const documents::DocumentKind& kind;
    const char* headerColumns;
    const char* lineColumns;
    QString moreColumns;
    QString moreJoins;
    QList<Total> totals;
};

// The key the procedure was given (parameters 1 to the key's size), a date not given bound as Null, so
// that it names no document.
QVariantList boundKey(const platform::db::ProcedureContext& ctx, const documents::DocumentKind& kind);

// " WHERE H.<key 1> = ? AND ...", bound by boundKey().
QString headerKeyWhere(const documents::DocumentKind& kind);

// The document's lines in position order, each with the header columns, then the totals; a document
// without lines gives one row with Null line columns, an unknown document no rows.
std::shared_ptr<platform::db::Recordset> documentRows(platform::db::ProcedureContext& ctx,
                                                      const DocumentReport& report);

} // namespace qo::server::reportrows

/*
 * Loads the column descriptions kept in qo_columns and uses them to describe the columns of query
 * results. Each lookup first goes through ensureLoaded(), which reads the common catalogue and
 * then the connection's own into one hash keyed by case-folded object name. resolveFields()
 * combines these entries with what the driver reports for each result column. reset() empties the
 * hash, and the next lookup on an open connection fills it again.
 */
#include "platform/db/catalogue.h"

#include "platform/db/connection_impl.h"
#include "platform/db/type_text.h"

#include <QRegularExpression>
#include <QSet>

namespace qo::platform::db {

namespace {

QString fold(const QString& s) {
    return s.toCaseFolded();
}

// Tells whether qo_columns exists before it is selected from, so that a database without a
// catalogue simply adds nothing. SQLite lists its tables in the sqlite_master of each attached
// database, the other dialect in pg_tables by schema.
bool catalogueExists(ConnectionImpl& c, bool common) {
    if (c.dialect.isSqlite()) {
        const QString master =
            common ? QStringLiteral("Rizor_Udirorore.sqlite_master") : QStringLiteral("sqlite_master");
        return !rawRows(c, QStringLiteral("SELECT 1 FROM ") + master +
                               QStringLiteral(" WHERE type = 'table' AND name = 'qo_columns'"))
                    .isEmpty();
    }
    const QString schema = common ? QStringLiteral("rizor_udirorore") : c.schema;
    return !rawRows(
                c,
                QStringLiteral("SELECT 1 FROM pg_tables WHERE schemaname = ? AND tablename = 'qo_columns'"),
                {schema})
                .isEmpty();
}

} // namespace

void ColumnCatalogue::reset() {
    // The number grows even when nothing was loaded, so holders of derived data can compare it
    // with the one they noted.
    ++generation_;
    loaded_ = false;
    objects_.clear();
}

void ColumnCatalogue::ensureLoaded() {
    // With no owner or a closed connection loaded_ stays false, so a lookup made after opening
    // still reads the catalogue.
    if (loaded_ || !owner_ || !owner_->open)
        return;
    loaded_ = true;
    static const QString select = QStringLiteral(
        "SELECT object_name, column_name, ado_type, defined_size, precision, scale, base_table, base_column, "
        "is_key FROM %1 ORDER BY object_name, ordinal");
    // The common catalogue must come first: load() replaces objects already present, and it is the
    // connection's own that should win.
    if (owner_->company && catalogueExists(*owner_, true))
        load(rawRows(*owner_, select.arg(QStringLiteral("Rizor_Udirorore.qo_columns"))));
    if (catalogueExists(*owner_, false))
        load(rawRows(*owner_, select.arg(QStringLiteral("qo_columns"))));
}

void ColumnCatalogue::load(const QList<QList<QVariant>>& rows) {
    // This set lives for one call. The first row of an object removes what an earlier load left,
    // and its further rows append. If the common catalogue gives an object three columns and the
    // own one gives it two, the two remain, not five.
    QSet<QString> replaced;
    for (const QVariantList& r : rows) {
        const QString object = r.value(0).toString();
        const QString key = fold(object);
        if (!replaced.contains(key)) {
            // Objects of the connection's own database take the place of common ones of that name.
            replaced.insert(key);
            objects_.remove(key);
        }
        Object& o = objects_[key];
        o.name = object;
        FieldInfo f;
        // Cells are read by position and must follow the order of the SELECT list in
        // ensureLoaded(); value() gives an invalid variant for a missing cell, which reads as ""
        // or 0.
        f.name = r.value(1).toString();
        f.adoType = r.value(2).toInt();
        f.definedSize = r.value(3).toInt();
        f.precision = r.value(4).toInt();
        f.scale = r.value(5).toInt();
        f.baseTable = r.value(6).toString();
        f.baseColumn = r.value(7).toString();
        f.isKey = r.value(8).toInt() != 0;
        o.columns.append(f);
    }
}

QList<FieldInfo> ColumnCatalogue::columns(const QString& object) {
    ensureLoaded();
    return objects_.value(fold(object)).columns;
}

// The pointer leads into objects_, so it must not be kept across reset(). A caller that needs the
// field for longer copies it, as resolveFields() does.
const FieldInfo* ColumnCatalogue::find(const QString& object, const QString& column) {
    ensureLoaded();
    const auto it = objects_.constFind(fold(object));
    if (it == objects_.constEnd())
        return nullptr;
    for (const FieldInfo& f : it->columns)
        if (f.name.compare(column, Qt::CaseInsensitive) == 0)
            return &f;
    return nullptr;
}

bool ColumnCatalogue::hasObject(const QString& object) {
    ensureLoaded();
    return objects_.contains(fold(object));
}

QString ColumnCatalogue::objectName(const QString& object) {
    ensureLoaded();
    return objects_.value(fold(object)).name;
}

namespace {

// Names of catalogue objects the text mentions, in order of first mention (literals skipped).
QStringList mentionedObjects(ColumnCatalogue& catalogue, const QString& sql) {
    QStringList found;
    QSet<QString> seen;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar ch = sql[i];
        if (ch == QLatin1Char('\'')) {
            ++i;
            // A doubled quote needs no special case: 'it''s' is skipped as two literals standing
            // side by side.
            while (i < n && sql[i] != QLatin1Char('\''))
                ++i;
            // Steps over the closing quote. For an unclosed literal this goes one past the end,
            // which the loop condition tolerates.
            ++i;
            continue;
        }
        if (ch.isLetter() || ch == QLatin1Char('_')) {
            const qsizetype start = i;
            // A dot ends a word, so "a.b" is looked up as "a" and then as "b".
            while (i < n && (sql[i].isLetterOrNumber() || sql[i] == QLatin1Char('_')))
                ++i;
            const QString word = sql.mid(start, i - start);
            const QString key = word.toCaseFolded();
            if (!seen.contains(key)) {
                // Words that are not objects are remembered too, so a keyword used many times is
                // looked up once.
                seen.insert(key);
                if (catalogue.hasObject(word))
                    found.append(word);
            }
            continue;
        }
        ++i;
    }
    return found;
}

} // namespace

// Finds the best description for each result column in turn: a mentioned object's column with the
// same label, then the table column the driver names as the origin, and last the driver's own
// type. The result has one field for each driver column, in the same order.
QList<FieldInfo> resolveFields(ColumnCatalogue& catalogue, const QString& sql,
                               const QList<DriverColumn>& columns) {
    const QStringList objects = mentionedObjects(catalogue, sql);
    QList<FieldInfo> fields;
    fields.reserve(columns.size());
    for (const DriverColumn& dc : columns) {
        const FieldInfo* entry = nullptr;
        const FieldInfo* origin = dc.table.isEmpty() ? nullptr : catalogue.find(dc.table, dc.column);
        // A named object with a column of that label; one that maps to the driver's origin wins.
        for (const QString& object : objects) {
            const FieldInfo* f = catalogue.find(object, dc.label);
            if (!f)
                continue;
            // Without an origin the first mentioned object that has the label wins. With one, the
            // search goes on for an entry with the same base column, and the first match is kept
            // only provisionally.
            if (!origin || (f->baseTable.compare(dc.table, Qt::CaseInsensitive) == 0 &&
                            f->baseColumn.compare(dc.column, Qt::CaseInsensitive) == 0)) {
                entry = f;
                break;
            }
            if (!entry)
                entry = f;
        }
        if (origin && entry &&
            (entry->baseTable.compare(dc.table, Qt::CaseInsensitive) != 0 ||
             entry->baseColumn.compare(dc.column, Qt::CaseInsensitive) != 0))
            entry = origin; // the label matched an unrelated column of another object
        // No object has a column of that label, as with an alias. For price AS p, the entry of
        // price gives type and size, and the name set below is p.
        if (!entry)
            entry = origin;
        FieldInfo f = entry ? *entry : dc.type;
        // The catalogue's spelling is used only when it differs from the label in nothing but
        // case; otherwise the label stands, so callers find the field under the name the query
        // gave it.
        f.name = entry && entry->name.compare(dc.label, Qt::CaseInsensitive) == 0 ? entry->name : dc.label;
        // A copied entry already carries its base table and column; a field made from the driver's
        // type takes them from the driver.
        if (!entry) {
            f.baseTable = dc.table;
            f.baseColumn = dc.column;
        }
        fields.append(f);
    }
    return fields;
}

} // namespace qo::platform::db

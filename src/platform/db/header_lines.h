#pragma once

#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/numbers/decimal.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariantList>

#include <memory>
#include <optional>
#include <vector>

namespace qo::platform::db {

// A document and its lines: a parent recordset and a child recordset holding the lines of the
// parent's current row, with totals over the lines as parent fields.
class HeaderLines {
public:
    struct ParentQuery {
        QString sql;
        QVariantList params;
    };
    struct ChildQuery {
        QString sql; // a SELECT of the lines, without ORDER BY
        QVariantList params;
        QString orderBy; // "" = the engine's order; a list of plain field names otherwise
    };
    // Parent field -> child field, for each column the lines share with their document.
    using Relation = QList<QPair<QString, QString>>;
    // Parent field to add -> child field it sums.
    using Totals = QList<QPair<QString, QString>>;

    // Opens both recordsets on the connection. Totals are parent fields summed exactly over the
    // lines (Null when the document has no line) and kept current after every line insert, update
    // and delete. A new line takes the relation columns from the parent; a new parent row starts
    // with no lines. readOnly recordsets take no edits.
    // Nothing is dropped silently: leaving a document (a parent move, sort, filter, requery or addNew)
    // first saves its pending lines, and a line the database refuses raises from that call with the
    // document still current and the line's values pending. When the lines of the new current
    // document cannot be loaded, the lines are left empty and the error raises from the move.
    static std::unique_ptr<HeaderLines> open(Connection connection, ParentQuery parent, ChildQuery child,
                                             Relation relation, Totals totals = {}, bool readOnly = false);
    ~HeaderLines();
    HeaderLines(const HeaderLines&) = delete;
    HeaderLines& operator=(const HeaderLines&) = delete;

    const std::shared_ptr<Recordset>& parent() const { return parent_; }
    // The lines of the parent's current row. The same object for the life of this one: moves and
    // requery() load new rows into it.
    const std::shared_ptr<Recordset>& child() const { return child_; }

    // Runs both queries again (the parent keeps its sort and filter; the lines follow its first row).
    void requery();

private:
    HeaderLines() = default;
    // The parent's rows with one decimal field per total, the sums of each document's lines in them.
    std::shared_ptr<Recordset> loadParent();
    // The totals of every document at once, by the text key of its relation values.
    QHash<QString, QVariantList> totalsByDocument();
    // A copy of the parent's rows with the total fields added, still empty.
    std::shared_ptr<Recordset> withTotalFields(const Recordset& rows) const;
    // Writes the totals of each of the parent's `rows` into the total fields of its copy in `parent`.
    void fillTotals(const Recordset& rows, const QHash<QString, QVariantList>& sums, Recordset& parent) const;
    std::shared_ptr<Recordset> loadLines(const QVariantList& keys);
    QVariantList parentKeys() const;
    void followParent(); // loads the lines of the parent's current row
    void recomputeTotals();
    // Adjusts the totals by one line's change; a full recompute when the running sums are not known.
    void adjustTotals(qsizetype position);
    std::optional<Decimal> lineShare(qsizetype row, int field) const;
    void showTotals();
    void onParent(RecordsetEvent event);
    void onChild(RecordsetEvent event, qsizetype position);

    Connection connection_;
    ParentQuery parentQuery_;
    ChildQuery childQuery_;
    Relation relation_;
    Totals totals_;
    QList<int> totalScale_;
    bool readOnly_ = false;
    std::shared_ptr<Recordset> parent_;
    std::shared_ptr<Recordset> child_;
    QVariantList shownKeys_; // the parent values the lines were loaded for
    int parentListener_ = 0;
    int childListener_ = 0;
    bool busy_ = false; // guards against the events of its own changes

    // Running totals of the shown lines: what each line (by ordinal) adds to each total, and the sums.
    struct RunningTotal {
        int field = -1;  // in the lines
        int target = -1; // in the parent
        std::vector<std::optional<Decimal>> shares;
        std::optional<Decimal> sum;
        qsizetype counted = 0; // lines adding a value
    };
    std::vector<RunningTotal> running_;
    bool runningKnown_ = false;
};

} // namespace qo::platform::db

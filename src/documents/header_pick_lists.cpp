/*
 * Fills the header's combos from a table of pick lists. For each list it opens one read-only
 * recordset on the chosen database, derives the column layout from the recordset's fields, and
 * gives both to every named combo that is found. Bound combos are taken off their field for the
 * change and bound again at the end.
 */
#include "documents/header_pick_lists.h"

#include "core/grid_behaviours.h"
#include "core/shared_state.h"
#include "platform/binding/binder.h"
#include "platform/core/error.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/grid/multi_column_combo.h"

namespace qo::documents {

using platform::grid::GridColumn;
using platform::grid::MultiColumnCombo;

namespace {

// The list columns over the snapshot's fields: the leading ones captioned, any further one hidden.
QList<GridColumn> listColumns(const HeaderPickList& pick, const platform::db::Recordset& list) {
    QList<GridColumn> columns;
    // With CodeAndName and a query of three fields, fields 0 and 1 get the captions and widths
    // 1000 and 3500, and field 2 is hidden.
    for (int f = 0; f < list.fieldCount(); ++f) {
        GridColumn c = GridColumn::forField(list.field(f).name);
        if (f < int(pick.shown.size())) {
            c.caption = QLatin1String(pick.shown[size_t(f)].caption);
            c.widthTwips = pick.shown[size_t(f)].widthTwips;
        } else {
            c.visible = false;
        }
        // Counts query fields from 0 and is independent of the captions: a flag column without an
        // entry in `shown` stays hidden. The default of -1 means no check boxes.
        if (pick.checkBoxesFrom >= 0 && f >= pick.checkBoxesFrom) {
            c.checkBox = true;
            c.alignment = Qt::AlignCenter;
        }
        columns << c;
    }
    return columns;
}

std::shared_ptr<platform::db::Recordset> readList(const HeaderPickList& pick) {
    const core::SharedState& s = core::shared();
    const auto& connection = pick.onCompany ? s.Company_Connection : s.Common_Connection;
    // Raised before this list's combos are touched; lists earlier in the table have already been
    // filled by then.
    if (!connection)
        throw Error::standard(err::ObjectClosed, QStringLiteral("Bind_Header_Fields"));
    auto list = connection->query(pick.sql);
    list->setReadOnly();
    return list;
}

} // namespace

void Fill_Header_Pick_Lists(const std::vector<HeaderPickList>& lists,
                            const std::function<MultiColumnCombo*(const char*)>& combo,
                            platform::binding::Binder* binder) {
    for (const HeaderPickList& pick : lists) {
        const auto list = readList(pick);
        const QList<GridColumn> columns = listColumns(pick, *list);
        for (const char* name : pick.combos) {
            MultiColumnCombo* c = combo(name);
            if (!c)
                continue;
            // Empty when there is no binder or the combo is unbound; such a combo is neither
            // unbound nor bound below.
            const QString field = binder ? binder->fieldOf(c) : QString();
            if (!field.isEmpty())
                binder->unbind(c);
            c->setList(list);
            // The combo's value is the query's first field, so each query must select the code
            // first.
            c->setBoundColumn(0);
            c->setListColumns(columns);
            c->setHeadingsBold(true);
            c->setListWidthTwips(pick.listWidthTwips);
            core::Apply_Grid_Colors(*c);
            if (!field.isEmpty())
                binder->bind(c, field);
        }
    }
}

} // namespace qo::documents

/*
 * Opens the list of import structures and lays it out in the chooser combo. The list is opened
 * first and then handed to the combo set-up, which finds its columns by field name, so the names
 * in the query and in the set-up must stay the same.
 */
#include "import/structure_list.h"

#include "core/grid_behaviours.h"
#include "core/shared_state.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/grid/multi_column_combo.h"

namespace qo::import {

using platform::grid::GridColumn;

std::shared_ptr<platform::db::Recordset> Open_Structure_List() {
    const core::SharedState& s = core::shared();
    if (!s.Company_Connection)
        return {};
    const platform::db::SqlFilter& filter = s.Import_Model_Filter;
    // SQL text and parameters come from the same filter object, which keeps the placeholders and
    // the bound values in step.
    auto list = s.Company_Connection->query(
        QStringLiteral("SELECT Nume_Structura, Destinatia, Tip_Fisier, Locatie_Implicita, Work_Sheet_Name, "
                       "Sort_Order, Structura, DataBase_Format, DataBase_Name, TableName, Extensie_Fisier "
                       "FROM StructuraFisiereAntet") +
            filter.sql(),
        filter.params());
    list->setReadOnly();
    return list;
}

void Set_Up_Structure_Combo(platform::grid::MultiColumnCombo& combo,
                            const std::shared_ptr<platform::db::Recordset>& list) {
    QList<GridColumn> columns{
        GridColumn::forField(QStringLiteral("Nume_Structura"), QStringLiteral("Nume"), 1500),
        GridColumn::forField(QStringLiteral("Destinatia"), QStringLiteral("Destinatia"), 3300)};
    // Nine hidden fields and the two shown ones make up the eleven of the query; a field added
    // there for the windows to read needs an entry here too.
    for (const char* hidden :
         {"Tip_Fisier", "Locatie_Implicita", "Work_Sheet_Name", "Sort_Order", "Structura", "DataBase_Format",
          "DataBase_Name", "TableName", "Extensie_Fisier"}) {
        GridColumn c = GridColumn::forField(QLatin1String(hidden), {}, 0);
        c.visible = false;
        columns.append(c);
    }
    combo.setListColumns(columns);
    combo.setHeadingsBold(true);
    // Slightly wider than the shown columns together, 1500 + 3300 = 4800.
    combo.setListWidthTwips(5000);
    core::Apply_Grid_Colors(combo);
    combo.setList(list);
}

} // namespace qo::import

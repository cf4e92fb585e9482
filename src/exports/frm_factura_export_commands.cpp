// The export invoice editor's buttons beside its header: the two redistributions with the refresh after
// them, and the lines to Excel.
#include "core/excel_export.h"
#include "core/grid_behaviours.h"
#include "core/shared_state.h"
#include "core/window_helpers.h"
#include "documents/document_totals.h"
#include "documents/frm_redistribuire.h"
#include "exports/export_document.h"
#include "exports/frm_factura_export.h"
#include "exports/frm_redistribuire_materiale.h"
#include "platform/binding/binder.h"
#include "platform/core/go_on.h"
#include "platform/db/header_lines.h"
#include "platform/db/recordset.h"
#include "platform/forms/action_button.h"
#include "platform/forms/run_guard.h"
#include "platform/grid/cell_text.h"
#include "platform/grid/grid.h"

#include <optional>

namespace qo::exports {

namespace {} // namespace

void Frm_Factura_Export::redistributeNet() {
    if (core::shared().Document_Mode == 0)
        return;
    goOn([this] { documents::openNetMassDialog(*this, false); });
    platform::forms::yieldOnce();
    Refresh_After_Redistribution(line_column::Net);
}

void Frm_Factura_Export::redistributeMaterials() {
    if (core::shared().Document_Mode == 0)
        return;
    // The dialog yields once after it has closed and then asks for the refresh.
    goOn([this] { openMaterialsDialog(*this); });
}

void Frm_Factura_Export::refreshAfterMaterials() {
    Refresh_After_Redistribution(line_column::Valoare_2);
}

void Frm_Factura_Export::Refresh_After_Redistribution(int footerColumn) {
    if (!Document_Recordset)
        return;
    const auto& header = Document_Recordset->parent();
    bool stored = false;
    goOn([&] {
        header->commitPending();
        stored = true;
    });
    // Read again under the key the stored header row has: an invoice first stored here (or stored under
    // a new key) is not found by the query the window opened with. A header the database refused keeps
    // what the user typed: only its lines are read again.
    std::optional<platform::db::SqlFilter> key;
    goOn([&] {
        if (!stored)
            return;
        const QString number = header->value(QStringLiteral("Document_Numar")).toString();
        const QDate date = header->value(QStringLiteral("Document_Data")).toDate();
        if (!number.isEmpty() && date.isValid())
            key = Export_Key_Filter(number, date);
    });
    // Reading again first stores the line being typed; a line the database refuses is told as the grid
    // tells it and keeps its values (nothing is read again).
    const auto storingLine = [this](const std::function<void()>& step) {
        try {
            step();
            return true;
        } catch (const Error& e) {
            if (Document_Recordset->child()->rowHasPendingChanges())
                goOn([&] {
                    int response = platform::grid::dataresponse::Display;
                    core::Report_Grid_Error(
                        this, *GridFactCon,
                        platform::grid::dataErrorOf(e.info(), platform::grid::DataOperation::WriteRow),
                        e.description(), response);
                });
            return false;
        }
    };
    if (!stored) {
        storingLine([this] { Document_Recordset->child()->requery(); });
    } else if (key && !(*key == openedFilter_)) {
        if (storingLine([this] { Document_Recordset->child()->commitPending(); })) {
            core::shared().Export_Document_Filter = *key;
            reopenOnSavedKey();
        }
    } else {
        storingLine([this] { Document_Recordset->requery(); });
    }
    goOn([this] { GridFactCon->setRecordset(Document_Recordset->child()); });
    goOn([this] { Format_Lines_Grid(*GridFactCon, core::shared().Document_Mode); });
    Set_Footers({footerColumn});
}

void Frm_Factura_Export::exportLines() {
    if (core::Button_Reset(Cmd_Excel))
        return;
    if (!Document_Recordset)
        return;
    auto copy = Document_Recordset->child()->clone();
    core::Export_To_Excel(copy);
}

} // namespace qo::exports

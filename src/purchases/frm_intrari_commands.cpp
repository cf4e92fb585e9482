// The commands of the purchase document editor: save, re-key, net-mass redistribution, Excel and print.
#include "core/error_text.h"
#include "core/excel_export.h"
#include "core/grid_behaviours.h"
#include "core/shared_state.h"
#include "core/value_tests.h"
#include "documents/frm_redistribuire.h"
#include "platform/core/go_on.h"
#include "platform/db/header_lines.h"
#include "platform/db/recordset.h"
#include "platform/dialogs/dialog_service.h"
#include "platform/forms/action_button.h"
#include "platform/forms/control_values.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/run_guard.h"
#include "platform/grid/grid.h"
#include "purchases/frm_intrari.h"
#include "purchases/lines_grid_format.h"
#include "purchases/purchase_document.h"
#include "purchases/purchase_header.h"

namespace qo::purchases {

namespace dialogs = platform::dialogs;
using platform::forms::registry;

namespace {} // namespace

bool Frm_INTRARI::refusedInViewMode() const {
    if (core::shared().Document_Mode != 0)
        return false;
    dialogs::msgBox(QStringLiteral("Doar Vizualizare"), dialogs::Buttons::Ok, dialogs::Icon::Critical,
                    QStringLiteral("MESAJ"));
    return true;
}

bool Frm_INTRARI::saveDocument() {
    if (refusedInViewMode())
        return false;
    try {
        for (QWidget* control : header_->mandatoryControls())
            if (control && core::Is_Blank(platform::forms::controlValue(control),
                                          Mandatory_Label(control->objectName()), true))
                return false;
        if (!Document_Recordset)
            throw Error::standard(err::ObjectClosed, QLatin1String(Name));
        Document_Recordset->parent()->commitPending();
        Format_Lines_Grid(*GridContinut, core::shared().Document_Mode);
        return true;
    } catch (const Error& e) {
        dialogs::msgBox(core::Numbered_Error_Text(e.info()));
        return false;
    }
}

void Frm_INTRARI::rekeyDocument() {
    if (refusedInViewMode())
        return;
    const auto answer =
        dialogs::msgBox(QStringLiteral("Doar daca ati modificat: Numar, Data, Cod furnizor\r\nContinuati ?"),
                        dialogs::Buttons::YesNoCancel, dialogs::Icon::Question, QStringLiteral("MESAJ"));
    if (answer == dialogs::Answer::Yes) {
        // The header is stored under its new key first: its lines follow it in the database, and the
        // document is then found again, lines included, under the key the boxes show. When it cannot be
        // stored nothing is re-read, and the save below reports why.
        bool stored = true;
        if (Document_Recordset) {
            try {
                Document_Recordset->parent()->commitPending();
            } catch (const Error&) {
                stored = false;
            }
        }
        if (stored) {
            core::shared().Purchase_Document_Filter = Typed_Document_Filter(
                documentNumberText(), documentDateText(), receptionDateText(), partnerCodeText());
            goOn([this] { openDocument(); });
            bindLines();
        }
    }
    goOn(
        [this] { header_->Bind_Header_Fields(Document_Recordset ? Document_Recordset->parent() : nullptr); });
    saveDocument();
    Set_Footers({line_column::Cantitate, line_column::Valoare_Valuta, line_column::Net});
}

void Frm_INTRARI::redistributeNet() {
    if (refusedInViewMode())
        return;
    goOn([this] { documents::openNetMassDialog(*this, true); });
    platform::forms::yieldOnce();
    // Reading again would leave the line being typed: it goes through the grid's row gate first, as when
    // the user leaves it, so that a refusal is told; a refused line keeps its values and nothing is read.
    if (Document_Recordset) {
        goOn([this] { Document_Recordset->parent()->commitPending(); });
        if (GridContinut->commitRow())
            goOn([this] { Document_Recordset->requery(); });
    }
    bindLines();
    goOn([this] { Format_Lines_Grid(*GridContinut, core::shared().Document_Mode); });
    Set_Footers({line_column::Net});
}

void Frm_INTRARI::exportLines() {
    if (!Document_Recordset)
        return;
    auto copy = Document_Recordset->child()->clone();
    core::Export_To_Excel(copy);
}

void Frm_INTRARI::printLines() {
    core::Grid_Print_Setup setup;
    setup.pageHeader = core::Document_Print_Heading(QStringLiteral("Document: "), documentNumberText(),
                                                    documentDateText(), partnerCodeText());
    setup.orientation = QPageLayout::Landscape;
    setup.leftMargin = 400;
    setup.rightMargin = 100;
    setup.initialPreview = 68;
    core::Grid_Print_Preview(this, CmdPrint, *GridContinut, setup);
}

} // namespace qo::purchases

#include "intrastat/declaration_actions.h"

#include "core/excel_export.h"
#include "core/shared_state.h"
#include "core/window_helpers.h"
#include "intrastat/declaration_months.h"
#include "intrastat/frm_intrastat.h"
#include "platform/core/error.h"
#include "platform/core/go_on.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/dialogs/dialog_service.h"
#include "platform/forms/action_button.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/run_guard.h"
#include "reports/open_report.h"

#include <QComboBox>

namespace qo::intrastat {

namespace dialogs = platform::dialogs;

QVariantList Declaration_Report_Parameters(const DeclarationMonth& month, const QString& kind) {
    return {month.tip, month.codFiscal, month.anul, month.luna, kind.left(1)};
}

// "Verifica Date": the server flags the month's lines with problems, and the grid shows only those; a
// month without problems says so and shows all its lines again. The footers keep the month's totals.
void Frm_INTRASTAT::Cmd_Verifica_Click() {
    if (core::Button_Reset(Cmd_Verifica))
        return;
    const DeclarationMonth m = month();
    goOn([&m] {
        const auto& company = core::shared().Company_Connection;
        if (!company)
            return;
        Run_Month_Procedure(*company, QStringLiteral("Intrastat_Verifica"), m);
    });
    int flagged = 0;
    goOn([this, &flagged] { flagged = Reopen_Lines(true); });
    if (flagged > 0) {
        dialogs::msgBox(QStringLiteral("POZITII CU PROBLEME : ") + QString::number(flagged),
                        dialogs::Buttons::Ok, dialogs::Icon::Critical);
        return;
    }
    dialogs::msgBox(QStringLiteral("NU SUNT PROBLEME"), dialogs::Buttons::Ok, dialogs::Icon::Information);
    goOn([this] { Reopen_Lines(); });
}

// "Tipareste": the declaration's report for the month, through the report viewer. What it prints is read
// from the database, whatever the grid shows.
void Frm_INTRASTAT::Cmd_Print_Click() {
    if (core::Button_Reset(Cmd_Print))
        return;
    reports::Open_Report(DeclarationReportId,
                         Declaration_Report_Parameters(month(), Combo_Tip->currentText()), this);
}

// "Excel": the lines the grid shows, in its order, with every field of the lines query.
void Frm_INTRASTAT::Cmd_Excel_Click() {
    if (core::Button_Reset(Cmd_Excel))
        return;
    if (!lines_)
        return;
    auto copy = lines_->clone();
    core::Export_To_Excel(copy);
}

} // namespace qo::intrastat

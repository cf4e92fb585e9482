// The report viewer's menu commands: views and zoom, printing, the HTML, PDF
// and Excel exports and the invoice e-mail.
#include "core/excel_export.h"
#include "core/registry_operations.h"
#include "core/settings_catalog.h"
#include "core/shared_state.h"
#include "core/start_with_file.h"
#include "platform/core/error.h"
#include "platform/core/go_on.h"
#include "platform/core/paths.h"
#include "platform/core/services.h"
#include "platform/core/values.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/dialogs/dialog_service.h"
#include "platform/forms/form.h"
#include "platform/forms/run_guard.h"
#include "platform/numbers/number_format.h"
#include "platform/report/preview_pane.h"
#include "platform/report/report_engine.h"
#include "platform/system/clock.h"
#include "reports/frm_report.h"
#include "reports/report_file_names.h"
#include "reports/report_loading.h"

#include <QCoreApplication>
#include <QFile>

namespace qo::reports {

namespace dialogs = platform::dialogs;
using platform::report::ReportFileFormat;
using platform::report::ViewMode;

namespace {

const QString CrLf = QStringLiteral("\r\n");
const QString PdfFolder = QStringLiteral("System/Rapoarte/PDF/");

double nowSeconds() {
    return platform::services().clock->now().time().msecsSinceStartOfDay() / 1000.0;
}

// The value a field of the report header showed in the last rendering, as text;
// raises when the header has no such field.
QString headerValue(platform::report::ReportEngine& engine, const QString& name) {
    engine.section(QStringLiteral("Header")).field(name);
    return platform::numbers::vbStr(engine.fieldValue(name), QLocale());
}

} // namespace

struct Frm_Report::ExportKind {
    QString folder;
    QString extension;
    ReportFileFormat format;
    bool programFound;
    QString program;
    QString prefix;
};

void Frm_Report::WholePage_Click() {
    Report->setViewMode(ViewMode::WholePage);
}
void Frm_Report::PageWith_Click() {
    Report->setViewMode(ViewMode::PageWidth);
}
void Frm_Report::TwoPage_Click() {
    Report->setViewMode(ViewMode::TwoPages);
}
void Frm_Report::ThumbnailPage_Click() {
    Report->setViewMode(ViewMode::AllPages);
}
void Frm_Report::Zoom_Click(int percent) {
    Report->setZoomPercent(percent);
}

void Frm_Report::Print_Click() {
    Report->print();
}

void Frm_Report::ExportaHTML_Click() {
    const core::SharedState& s = core::shared();
    platform::forms::BusyCursor busy;
    exportReport({QStringLiteral("System/Rapoarte/HTML/"), QStringLiteral(".Htm"), ReportFileFormat::Html,
                  s.Browser_Found, s.Browser_Path, QStringLiteral("HTML - Raport generat in: ")});
}

void Frm_Report::ExportaPDF_Click() {
    const core::SharedState& s = core::shared();
    platform::forms::BusyCursor busy;
    exportReport({PdfFolder, QStringLiteral(".pdf"), ReportFileFormat::Pdf, s.Pdf_Reader_Found,
                  s.Pdf_Reader_Path, QStringLiteral("PDF - Raport generat in: ")});
}

// The rendered report to a file below the program folder, named after the
// document in the caption (or the title and today's date), then the offer to
// open it in the program the workstation found for it. The folders are not
// created: a missing one fails the writing. The file is written whole or not at
// all, so a failure leaves an earlier file of that name as it was.
void Frm_Report::exportReport(const ExportKind& kind) {
    const double start = nowSeconds();
    if (SursaReport->busy())
        return;
    const QString base =
        Clean_File_Name(Export_Base_Name(windowTitle(), Report_Title, platform::services().clock->today()));
    const QString path = platform::paths::progPath(kind.folder + base + kind.extension);
    try {
        SursaReport->renderToFile(path, int(kind.format));
        const dialogs::Answer answer =
            dialogs::msgBox(QStringLiteral("A FOST GENERAT FISIERUL: ") + CrLf + path + CrLf +
                                QStringLiteral("DESCHID FISIERUL ?"),
                            dialogs::Buttons::YesNoCancel, dialogs::Icon::None, QStringLiteral("MESAJ"));
        if (answer == dialogs::Answer::Yes)
            core::Start_With_File(kind.programFound, kind.program, path);
    } catch (const Error& e) {
        dialogs::msgBox(QStringLiteral("Error ") + QString::number(e.number()) + CrLf + e.description());
    }
    unsetCursor();
    Report->setNavigationText(Elapsed_Text(kind.prefix, nowSeconds() - start, QLocale()));
}

// The report's rows to a new workbook, through a second cursor so that the
// report's own keep their place.
void Frm_Report::Excel_Click() {
    if (core::shared().Report_Mode != QStringLiteral("0") || !Report_Data)
        return;
    auto copy = Report_Data->clone();
    core::Export_To_Excel(copy);
}

// The invoice as a PDF attached to a new e-mail to the buyer: the address from
// the partners by the buyer's VAT number, the number and date from the report
// header. Each step that fails is skipped.
void Frm_Report::email_Click() {
    if (SursaReport->busy())
        return;
    const core::SharedState& s = core::shared();
    QString vatNo, to, number, date;
    goOn([&] { vatNo = headerValue(*SursaReport, QStringLiteral("TXT_VAT_No_Cumparator")); });
    goOn([&] {
        if (!s.Company_Connection)
            return;
        auto rows = s.Company_Connection->query(
            QStringLiteral("SELECT Email FROM Furnizori WHERE Vat_No = ?"), {vatNo});
        if (rows && !rows->eof() && !platform::values::isEmptyOrNull(rows->value(0)))
            to = rows->value(0).toString();
    });
    goOn([&] { number = headerValue(*SursaReport, QStringLiteral("TXT_FacturaNumar")); });
    goOn([&] { date = headerValue(*SursaReport, QStringLiteral("TXT_FacturaData")); });
    const QString base = Invoice_Mail_Base_Name(number, date);
    const QString path = platform::paths::progPath(PdfFolder + base + QStringLiteral(".pdf"));
    goOn([&] { SursaReport->renderToFile(path, int(ReportFileFormat::Pdf)); });
    platform::forms::yieldOnce();
    if (!QFile::exists(path))
        return;
    QString signature;
    goOn([&] {
        const QVariant stored = core::readSetting(core::settings_catalog::Email_Signature);
        signature = platform::values::isEmptyOrNull(stored) ? QString() : stored.toString();
    });
    const QString body = QStringList{QStringLiteral("Buna ziua,"),
                                     QStringLiteral("Atastat este factura : ") + base,
                                     QStringLiteral("Va rugam sa o platiti. "),
                                     QString(),
                                     QString(),
                                     QStringLiteral("Va multumim"),
                                     QString(52, u'_'),
                                     QString(),
                                     QStringLiteral("Cu stima,"),
                                     signature}
                             .join(CrLf);
    core::Send_Email(QStringLiteral("Factura: ") + base, to, body, path);
}

} // namespace qo::reports

#pragma once

#include "platform/forms/form.h"

#include <QString>
#include <array>
#include <memory>

class QAction;
class QMenuBar;

namespace qo::platform::db {
class Recordset;
}
namespace qo::platform::report {
class PreviewPane;
class ReportEngine;
} // namespace qo::platform::report

namespace qo::reports {

// The report viewer: one catalogue report, asked for through the report
// request, loaded from its definition file with its data and up to three
// sub-reports, rendered into a print preview. Its menu bar changes the view,
// prints, exports the report to HTML, PDF or Excel and e-mails an invoice. A
// request it cannot load abandons the opening: the window unloads itself while
// it loads.
class Frm_Report : public platform::forms::Form {
    Q_OBJECT
public:
    static constexpr const char* Name = "Frm_Report";
    static constexpr int MaxSubReports = 3;

    Frm_Report();
    ~Frm_Report() override;

    void onLoad() override;
    void onActivate() override;
    void onUnload() override;

    // The menu commands.
    void WholePage_Click();
    void PageWith_Click();
    void TwoPage_Click();
    void ThumbnailPage_Click();
    void Zoom_Click(int percent);
    void Print_Click();
    void ExportaHTML_Click();
    void ExportaPDF_Click();
    void Excel_Click();
    void email_Click();

    platform::report::PreviewPane* preview() const { return Report; }
    platform::report::ReportEngine& engine() const { return *SursaReport; }
    platform::report::ReportEngine& subReportEngine(int index) const { return *SUB_SursaReport.at(index); }
    std::shared_ptr<platform::db::Recordset> reportData() const { return Report_Data; }
    const QString& reportTitle() const { return Report_Title; }
    QMenuBar* menuBar() const { return menuBar_; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    struct ExportKind;

    void buildMenuBar();
    // Loading steps 5 to 11; false when the catalogue has no such report (the
    // message is shown). Raises when the opening must be abandoned.
    bool loadReport(const std::shared_ptr<platform::db::Recordset>& catalogue);
    void attachSubReports(const QString& definitionPath);
    void fillHeader(const std::shared_ptr<platform::db::Recordset>& catalogue);
    void showRendering();
    void exportReport(const ExportKind& kind);
    void fitPreview();

    QMenuBar* menuBar_ = nullptr;
    QWidget* body_ = nullptr;
    platform::report::PreviewPane* Report = nullptr;
    std::unique_ptr<platform::report::ReportEngine> SursaReport;
    std::array<std::unique_ptr<platform::report::ReportEngine>, MaxSubReports> SUB_SursaReport;
    std::shared_ptr<platform::db::Recordset> Report_Data;
    QString Report_Title;
};

} // namespace qo::reports

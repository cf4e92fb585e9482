/*
 * Turns the report request in the shared state into a rendered preview. onLoad fetches the
 * catalogue row, loadReport loads the definition and runs the data procedures, fillHeader writes
 * the heading texts, and showRendering hands the rows to the engine and the rendered model to the
 * pane. Heading texts must be in place before the rendering. Report_Data stays on the form
 * afterwards, where the Excel export clones it. Steps wrapped in goOn may fail without stopping
 * the rest, while a failure in loadReport unloads the window.
 */
#include "reports/frm_report.h"

#include "core/letterhead.h"
#include "core/menu_color.h"
#include "core/shared_state.h"
#include "platform/core/error.h"
#include "platform/core/go_on.h"
#include "platform/core/services.h"
#include "platform/core/values.h"
#include "platform/db/recordset.h"
#include "platform/dialogs/dialog_service.h"
#include "platform/forms/control_look.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/run_guard.h"
#include "platform/report/preview_pane.h"
#include "platform/report/report_engine.h"
#include "platform/system/clock.h"
#include "platform/ui/twips.h"
#include "reports/report_loading.h"

#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

namespace qo::reports {

namespace db = platform::db;
namespace dialogs = platform::dialogs;
using platform::report::PreviewPane;
using platform::report::ReportEngine;
using platform::report::ViewMode;

namespace {

constexpr quint32 MenuColor = 0xC6FFFF;
const QString EmptyCaption = QStringLiteral("Tipariri");
const QString Header = QStringLiteral("Header");

// Seconds since midnight, with fractions, by the program's clock.
double secondsOfDay() {
    // Dividing by 1000.0 rather than 1000 keeps the milliseconds: 10:00:00.250 is 36000250 ms and
    // gives 36000.25.
    return platform::services().clock->now().time().msecsSinceStartOfDay() / 1000.0;
}

} // namespace

Frm_Report::Frm_Report() {
    setObjectName(QLatin1String(Name));
    setWindowTitle(EmptyCaption);
    platform::forms::look::place(this, 0, 0, 10560, 7785);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    menuBar_ = new QMenuBar(this);
    menuBar_->setObjectName(QStringLiteral("MenuBar"));
    layout->setMenuBar(menuBar_);
    body_ = new QWidget(this);
    body_->setObjectName(QStringLiteral("Body"));
    layout->addWidget(body_, 1);

    // The pane is a child of body_ but sits in no layout, so its size is set by hand here and
    // later by fitPreview.
    Report = new PreviewPane(platform::report::PageModel{}, platform::report::PrintSettings{}, body_);
    Report->setObjectName(QStringLiteral("Report"));
    Report->setGeometry(platform::ui::twipsToPixels(QRect(0, 0, 11925, 7500)));
    connect(Report, &PreviewPane::closeRequested, this, [this] { platform::forms::registry().unload(this); });

    SursaReport = std::make_unique<ReportEngine>();
    // The sub-report engines exist from the start, so attachSubReports can dereference an entry
    // without a null test.
    for (auto& engine : SUB_SursaReport)
        engine = std::make_unique<ReportEngine>();
    buildMenuBar();
}

// Defined here because the header only forward-declares ReportEngine, and unique_ptr needs the
// complete type to delete it.
Frm_Report::~Frm_Report() = default;

void Frm_Report::buildMenuBar() {
    auto item = [this](QMenu* menu, const char* name, const char* caption, auto handler) {
        QAction* a = menu->addAction(QLatin1String(caption));
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    auto menu = [this](QMenu* parent, const char* name, const char* caption) {
        QMenu* m =
            parent ? parent->addMenu(QLatin1String(caption)) : menuBar_->addMenu(QLatin1String(caption));
        m->setObjectName(QLatin1String(name));
        m->menuAction()->setObjectName(QLatin1String(name));
        return m;
    };

    QMenu* tiparire = menu(nullptr, "Tiparire", "Tiparire");
    item(tiparire, "Print", "Tipareste", [this] { Print_Click(); });

    QMenu* exporta = menu(nullptr, "Exporta", "Exporta");
    item(exporta, "ExportaHTML", "Exporta HTML", [this] { ExportaHTML_Click(); });
    item(exporta, "ExportaPDF", "Exporta PDF", [this] { ExportaPDF_Click(); });
    item(exporta, "Excel", "Exporta Excel", [this] { Excel_Click(); });

    QMenu* views = menu(nullptr, "Vizualizare", "Vizualizare");
    item(views, "WholePage", "Toata Pagina", [this] { WholePage_Click(); });
    item(views, "PageWith", "Latime Pagina", [this] { PageWith_Click(); });
    item(views, "TwoPage", "Doua Pagini", [this] { TwoPage_Click(); });
    item(views, "ThumbnailPage", "Toate Paginile", [this] { ThumbnailPage_Click(); });
    views->addSeparator()->setObjectName(QStringLiteral("des"));
    QMenu* zoom = menu(views, "Zoom", "Marire-Micsorare");
    for (int percent : platform::report::zoomSteps()) {
        // Named locals keep the constData pointers valid through the call, in which item copies
        // the text. A step of 75 would give the name Zoom_75 and the caption "75 %".
        const QByteArray name = "Zoom_" + QByteArray::number(percent);
        const QByteArray caption = QByteArray::number(percent) + " %";
        item(zoom, name.constData(), caption.constData(), [this, percent] { Zoom_Click(percent); });
    }

    QAction* email = menuBar_->addAction(QStringLiteral("email"));
    email->setObjectName(QStringLiteral("email"));
    connect(email, &QAction::triggered, this, [this] { email_Click(); });
}

void Frm_Report::onLoad() {
    setWindowState(windowState() | Qt::WindowMaximized);
    goOn([this] { core::Set_Menu_Color(menuBar_, MenuColor, true); });
    goOn([this] { core::Set_System_Menu_Color(this, MenuColor); });
    const core::SharedState& s = core::shared();
    // Any mode but "0" leaves the viewer empty, with no catalogue lookup and no rendering;
    // Open_Report writes "0".
    if (s.Report_Mode != QStringLiteral("0"))
        return;

    std::shared_ptr<db::Recordset> catalogue;
    bool found = false;
    try {
        catalogue = Run_Catalogue_Procedure(QStringLiteral("Return_Report"), s.Report_Id);
        found = loadReport(catalogue);
    } catch (const std::exception&) {
        // The opening is abandoned without a message of the viewer's own.
        catalogue.reset();
        // The return below keeps the header and rendering steps from running on a form that has
        // been unloaded.
        platform::forms::registry().unload(this);
        return;
    }
    // When the catalogue has no row, loadReport has already shown its message; the title and
    // header are skipped, but showRendering still runs, with Report_Data null.
    if (found) {
        // An empty or null title raises inside goOn, so the caption stays at EmptyCaption and
        // Report_Title stays empty.
        goOn([&] {
            const QVariant title = catalogue->value(13);
            if (platform::values::isEmptyOrNull(title))
                throw Error::standard(err::InvalidNull, QLatin1String(Name));
            setWindowTitle(title.toString());
            Report_Title = title.toString();
        });
        fillHeader(catalogue);
    }
    catalogue.reset();
    showRendering();
}

// Fills the main engine from the catalogue row, which is read mostly by position, so the column
// order of Return_Report must stay as it is. Exceptions are left to onLoad, which abandons the
// opening; false is returned only for a null or empty catalogue.
bool Frm_Report::loadReport(const std::shared_ptr<db::Recordset>& catalogue) {
    const core::SharedState& s = core::shared();
    if (!catalogue || catalogue->eof()) {
        dialogs::msgBox(QStringLiteral("Eroare la determinare numar Report "), dialogs::Buttons::Ok,
                        dialogs::Icon::Critical, QStringLiteral("EROARE TIPARIRE"));
        return false;
    }
    const QString path = Definition_Path(catalogue->value(3), catalogue->value(4));
    SursaReport->load(path, catalogue->value(1).toString());
    // The data procedure is bound before the sub-reports are attached, and runs after their procedures.
    Report_Procedure data(catalogue->value(10), catalogue->value(6).toString(), catalogue->value(7),
                          s.Report_Parameters);
    if (platform::values::flag(catalogue->value(QStringLiteral("Exista_SUB_Reports"))))
        attachSubReports(path);
    Report_Data = data.run();
    SursaReport->setPageLayout(Catalogue_Number(catalogue->value(11), QLatin1String(Name)),
                               Catalogue_Number(catalogue->value(12), QLatin1String(Name)));
    return true;
}

// For each row of Return_Report_SUB, runs that sub-report's procedure, fills the next engine and
// hangs it on the field SUB_NAME of the section SUB_LOCATIE. The field gets a plain pointer while
// SUB_SursaReport keeps ownership, so an engine must not be replaced while the main report may
// still render it.
void Frm_Report::attachSubReports(const QString& definitionPath) {
    const core::SharedState& s = core::shared();
    auto rows = Run_Catalogue_Procedure(QStringLiteral("Return_Report_SUB"), s.Report_Id);
    if (!rows)
        return;
    for (int index = 0; !rows->eof(); rows->moveNext(), ++index) {
        // Indexes 0 to 2 are valid, so a fourth row raises here and, through onLoad, closes the
        // window instead of indexing past the array.
        if (index >= MaxSubReports)
            throw Error::standard(SubscriptOutOfRange, QStringLiteral("Return_Report_SUB"));
        auto data = Run_Report_Procedure(rows->value(11), rows->value(7).toString(), rows->value(8),
                                         s.Report_Parameters);
        ReportEngine& sub = *SUB_SursaReport.at(index);
        sub.load(definitionPath, rows->value(2).toString());
        sub.setData(data);
        const QString host = rows->value(QStringLiteral("SUB_NAME")).toString();
        SursaReport->section(rows->value(QStringLiteral("SUB_LOCATIE")).toString())
            .field(host)
            .setSubReport(&sub);
        platform::report::ReportField& field = SursaReport->field(host);
        field.setCanGrow(true);
        field.setText(rows->value(QStringLiteral("Link_TEXT")).toString());
    }
}

// Each text has its own goOn because a definition may lack some of these fields: a missing Logo
// costs the logo only, and the Antet text is still written.
void Frm_Report::fillHeader(const std::shared_ptr<db::Recordset>& catalogue) {
    const core::SharedState& s = core::shared();
    goOn([&] {
        SursaReport->section(Header)
            .field(QStringLiteral("Rep_ID"))
            .setText(QStringLiteral("Rep ID: ") + catalogue->value(0).toString());
    });
    goOn([&] {
        SursaReport->section(Header)
            .field(QStringLiteral("USER"))
            .setText(s.Login_User_Name + QStringLiteral(" / ") + s.Computer_Name);
    });
    goOn([&] {
        SursaReport->section(QStringLiteral("Footer"))
            .field(QStringLiteral("UserName"))
            .setText(s.Login_User_Name);
    });
    goOn([&] {
        platform::report::ReportField& logo = SursaReport->section(Header).field(QStringLiteral("Logo"));
        logo.setPicture(core::Load_Letterhead(s.Company_Fiscal_Code));
    });
    goOn([&] { SursaReport->section(Header).field(QStringLiteral("Antet")).setText(Company_Block(s)); });
    goOn([&] {
        SursaReport->section(QStringLiteral("Page Footer"))
            .field(QStringLiteral("Producator"))
            .setText(Vendor_Footer_Line(s.Vendor_Name, s.Vendor_Phone));
    });
}

void Frm_Report::showRendering() {
    // The clock starts before the rows are handed over, so the time shown covers the rendering but
    // not the data procedures, which loadReport has already run.
    const double start = secondsOfDay();
    if (SursaReport->busy())
        return;
    goOn([this] { SursaReport->setData(Report_Data); });
    goOn([this] { Report->setModel(SursaReport->render()); });
    goOn([this] {
        // Without rows the dereference below must not happen, and the raise ends this step alone.
        // The caption built here also feeds the names of exported files, which are taken from
        // windowTitle.
        if (!Report_Data)
            throw Error::standard(err::ObjectClosed, QLatin1String(Name));
        setWindowTitle(windowTitle() + Document_Caption_Part(*Report_Data, QLocale()));
    });
    unsetCursor();
    Report->setNavigationText(
        Elapsed_Text(QStringLiteral("Raport generat in: "), secondsOfDay() - start, QLocale()));
    Report->setViewMode(ViewMode::PageWidth);
}

void Frm_Report::onActivate() {
    fitPreview();
    platform::forms::resetCursor();
}

void Frm_Report::resizeEvent(QResizeEvent* event) {
    Form::resizeEvent(event);
    fitPreview();
}

// A preview lower than the window takes the window's height less 700 twips and
// its width less 200.
void Frm_Report::fitPreview() {
    // Report is null until the constructor has made the pane. A pane as high as the window, or
    // higher, keeps its size.
    if (!Report || Report->height() >= height())
        return;
    Report->resize(std::max(0, width() - platform::ui::twipsToPixels(200)),
                   std::max(0, height() - platform::ui::twipsToPixels(700)));
}

// Drops the form's hold on the rows and empties the pane while the form object still exists; a
// pointer obtained earlier from reportData keeps the recordset alive beyond this.
void Frm_Report::onUnload() {
    Report_Data.reset();
    Report->clear();
}

} // namespace qo::reports

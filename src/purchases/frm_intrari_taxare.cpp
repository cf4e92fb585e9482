/*
 * Shows one purchase document with its header in disabled boxes and its lines in a grid, and fills
 * in the computed tax amounts as the user edits a line. The constructor only builds the controls
 * and hooks the grid's events; data arrives in onLoad, which opens the document from the shared
 * connection and filter, gives the child recordset to the grid and binds the parent recordset to
 * the boxes. From then on grid events drive the work: a changed cell leads to computeTaxes, a
 * stored or deleted row to showTotals. Closing first commits the row being edited, then releases
 * the recordsets.
 */
#include "purchases/frm_intrari_taxare.h"

#include "core/excel_export.h"
#include "core/grid_behaviours.h"
#include "core/shared_state.h"
#include "platform/binding/binder.h"
#include "platform/core/go_on.h"
#include "platform/db/connection.h"
#include "platform/db/header_lines.h"
#include "platform/db/recordset.h"
#include "platform/forms/action_button.h"
#include "platform/forms/control_look.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/run_guard.h"
#include "platform/grid/grid.h"
#include "platform/ui/twips.h"
#include "purchases/tax_computation.h"
#include "purchases/taxation_document.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>

namespace qo::purchases {

namespace look = platform::forms::look;
namespace ui = platform::ui;
using platform::forms::ActionButton;
using platform::grid::Grid;

namespace {

// A header box: its label, its place and the header field it shows.
struct HeaderBox {
    // Object name of the box, which printGrid also uses to find it. It needs a four-character
    // prefix, because buildControls cuts that off to name the label: TXT_Furnizor gives
    // Lbl_Furnizor.
    const char* name;
    const char* label; // nullptr: the box has no label of its own
    const char* field;
    const char* toolTip;
    bool amount; // shown at the right
    int labelX;
    int boxX;
    int y;
    int width;
};

constexpr int RowHeight = 285;
// The order matters: buildControls appends one box per row and Bind_Header_Fields pairs box i with
// row i again to find its field. A new row here is therefore both created and bound without
// further code.
const HeaderBox HeaderBoxes[] = {
    {"TXT_DocumentNumar", "Document Numar", "Document_Numar", "Furnizor Document Numar ", false, 240, 1920,
     165, 2055},
    {"TXT_DocumentData", "Document Data", "Document_Data", "Furnizor Document Data", false, 240, 1920, 525,
     2055},
    {"TXT_ReceptieNumar", "Receptie Numar", "Document_Intern_Numar", "Numar receptie sau alt numar intern ",
     false, 240, 1920, 885, 2055},
    {"TXT_ReceptieData", "Receptie Data", "Document_Intern_Data", nullptr, false, 240, 1920, 1245, 2055},
    {"TXT_Furnizor", "Furnizor", "Cod_Furnizor", nullptr, false, 4200, 5880, 165, 2295},
    {"TXT_DVNumar", "D.V. Numar", "DV_Numar", "Declaratie vamala - Doar daca este o operatiune vamala", false,
     4200, 5880, 525, 2295},
    {"TXT_DVData", "D.V. Data", "DV_Data", "Declaratie vamala - Doar daca este o operatiune vamala", false,
     4200, 5880, 885, 2295},
    {"TXT_DescSuma_1", nullptr, "Val_Desc_1", nullptr, false, 0, 8400, 885, 1995},
    {"TXT_DescSuma_2", nullptr, "Val_Desc_2", nullptr, false, 0, 8400, 1245, 1995},
    {"TXT_DescSuma_3", nullptr, "Val_Desc_3", nullptr, false, 0, 8400, 1605, 1995},
    {"TXT_Suma_1", nullptr, "Val_1", nullptr, true, 0, 10440, 885, 1215},
    {"TXT_Suma_2", nullptr, "Val_2", nullptr, true, 0, 10440, 1245, 1215},
    {"TXT_Suma_3", nullptr, "Val_3", nullptr, true, 0, 10440, 1605, 1215},
};

} // namespace

Frm_INTRARI_Taxare::Frm_INTRARI_Taxare() {
    setObjectName(QLatin1String(Name));
    buildControls();
    hookGrid();
}

// Defined here because the header only forward-declares HeaderLines and Binder, and unique_ptr
// needs the complete types to delete them. Members go in reverse order of declaration, so the
// binder is destroyed before the document it was built on.
Frm_INTRARI_Taxare::~Frm_INTRARI_Taxare() = default;

void Frm_INTRARI_Taxare::buildControls() {
    look::place(this, 0, 0, 11880, 8580);
    // The frame is a sibling of the boxes, not their parent, so their positions are relative to
    // the window. It is created before them to stay beneath them in the stacking order.
    Frame1 = new QFrame(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setFrameShape(QFrame::Box);
    Frame1->setLineWidth(5);
    look::place(Frame1, 120, 40, 11640, 1960);

    for (const HeaderBox& b : HeaderBoxes) {
        if (b.label) {
            const QByteArray labelName = QByteArray("Lbl_") + QByteArray(b.name).mid(4);
            QLabel* l = look::label(this, labelName.constData(), QLatin1String(b.label));
            l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            // The label ends 60 units before its box: for the first column 1920 - 240 - 60 gives a
            // width of 1620.
            look::place(l, b.labelX, b.y, b.boxX - b.labelX - 60, RowHeight);
        }
        auto* box = new QLineEdit(this);
        box->setObjectName(QLatin1String(b.name));
        // The header is for reference only, so its boxes stay disabled in both modes.
        box->setEnabled(false);
        if (b.toolTip)
            box->setToolTip(QLatin1String(b.toolTip));
        if (b.amount)
            box->setAlignment(Qt::AlignRight);
        look::place(box, b.boxX, b.y, b.width, RowHeight);
        headerBoxes_.append(box);
    }
    QLabel* sums =
        look::label(this, "Lbl_SumeAditionale", QStringLiteral("Sume adtionale facturate de furnizor"));
    sums->setWordWrap(true);
    look::place(sums, 8400, 165, 1995, 600);
    QLabel* amount = look::label(this, "Lbl_Suma", QStringLiteral("SUMA"));
    amount->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    look::place(amount, 10440, 165, 1215, 600);

    Cmd_Excel = new ActionButton(QStringLiteral("Excel"), this);
    Cmd_Excel->setObjectName(QStringLiteral("Cmd_Excel"));
    Cmd_Excel->setAction([this] { exportToExcel(); });
    look::place(Cmd_Excel, 5280, 1245, 945, 375);
    CmdPrint = new ActionButton(QStringLiteral("Tipareste"), this);
    CmdPrint->setObjectName(QStringLiteral("CmdPrint"));
    CmdPrint->setAction([this] { printGrid(); });
    look::place(CmdPrint, 6240, 1245, 945, 375);

    GridContinut = new Grid(this);
    GridContinut->setObjectName(QStringLiteral("GridContinut"));
    look::place(GridContinut, 120, 2280, 11655, 5655);
    Lbl_Mesaj = look::label(this, "Lbl_Mesaj", QString());
    Lbl_Mesaj->setEnabled(false);
    look::place(Lbl_Mesaj, 120, 7920, 11655, 255);

    declareControls(
        {QStringLiteral("GridContinut"), QStringLiteral("Cmd_Excel"), QStringLiteral("CmdPrint")});
}

void Frm_INTRARI_Taxare::hookGrid() {
    auto& e = GridContinut->events();
    // The amounts are computed before the message label is refreshed, so the label reads the row
    // after the computed cells were written.
    e.afterColUpdate = [this](int col) {
        goOn([&] { computeTaxes(col); });
        core::Show_Stored_Cell(*GridContinut, Lbl_Mesaj, col);
    };
    e.afterColEdit = [this](int) { GridContinut->setFocus(Qt::OtherFocusReason); };
    // The footers follow stored rows, not single cells: an amount just computed triggers no new
    // totals until its row is updated.
    e.afterUpdate = [this] { showTotals(); };
    e.afterDelete = [this] { showTotals(); };
    e.rowColChange = [this](int, int) { core::Show_Current_Cell(*GridContinut, Lbl_Mesaj); };
    e.keyDown = [this](int& keyCode, int) {
        core::Grid_Escape_Key(*GridContinut,
                              Document_Recordset ? Document_Recordset->parent().get() : nullptr, keyCode);
    };
    e.error = [this](int dataError, const QString& text, int& response) {
        core::Report_Grid_Error(this, *GridContinut, dataError, text, response);
    };
}

void Frm_INTRARI_Taxare::onLoad() {
    // Read before anything else, since openDocument, the grid's format and viewOnly depend on it.
    // Later changes of the shared mode do not affect this window.
    documentMode_ = core::shared().Document_Mode;
    setWindowState(windowState() | Qt::WindowMaximized);
    // The opening has no handling of its own: a failure is reported and the window goes without showing.
    try {
        openDocument();
        GridContinut->setRecordset(Document_Recordset->child());
        platform::forms::yieldOnce();
        Bind_Header_Fields();
        Format_Taxation_Grid(*GridContinut, documentMode_);
        showTotals();
        Resize_To_Screen();
    } catch (const Error& error) {
        platform::forms::reportHandlerError(this, error.info());
        // Return at once after unloading: the steps below would work on a window that has been
        // given up.
        platform::forms::registry().unload(this);
        return;
    }
    // Covers the title the window already has; one set later by the opener is caught in
    // changeEvent.
    if (viewOnly())
        markViewOnly();
}

// Throws when there is no open company connection, which leaves Document_Recordset null; onLoad
// catches it. The last argument is true only for mode 0.
void Frm_INTRARI_Taxare::openDocument() {
    const auto& connection = core::shared().Company_Connection;
    if (!connection || !connection->isOpen())
        throw Error::standard(err::ObjectClosed, QLatin1String(Name));
    Document_Recordset =
        Open_Taxation_Document(*connection, core::shared().Purchase_Document_Filter, documentMode_ == 0);
}

// Needs an open document, as it uses Document_Recordset without a test. Calling it again replaces
// the previous binder.
void Frm_INTRARI_Taxare::Bind_Header_Fields() {
    binder_ = std::make_unique<platform::binding::Binder>(Document_Recordset->parent());
    for (int i = 0; i < headerBoxes_.size(); ++i)
        binder_->bind(headerBoxes_[i], QLatin1String(HeaderBoxes[i].field));
}

// Adds the shared extra size to the current geometry, so it must run once per load; a second call
// would enlarge the grid again. The message label moves down and widens by the same amounts, which
// keeps it under the grid.
void Frm_INTRARI_Taxare::Resize_To_Screen() {
    const int down = ui::twipsToPixels(core::shared().Extra_Height);
    const int across = ui::twipsToPixels(core::shared().Extra_Width);
    GridContinut->resize(GridContinut->width() + across, GridContinut->height() + down);
    Lbl_Mesaj->move(Lbl_Mesaj->x(), Lbl_Mesaj->y() + down);
    Lbl_Mesaj->resize(Lbl_Mesaj->width() + across, Lbl_Mesaj->height());
}

void Frm_INTRARI_Taxare::showTotals() {
    goOn([this] {
        Show_Taxation_Totals(*GridContinut,
                             Document_Recordset ? Document_Recordset->parent().get() : nullptr);
    });
}

void Frm_INTRARI_Taxare::computeTaxes(int column) {
    // The cells are read through the callback and the results collected first; writing starts only
    // afterwards, so no amount is computed from a half-updated row.
    const auto cells = Compute_Line_Taxes(column, [this](int c) { return GridContinut->cellValue(c); });
    // Each computed amount goes into the row like a typed value; one that is refused leaves the others.
    for (const TaxCell& cell : cells)
        GridContinut->setCellValue(cell.column, QVariant::fromValue(cell.value));
}

void Frm_INTRARI_Taxare::exportToExcel() {
    if (!Document_Recordset)
        return;
    // The export gets a clone, not the recordset the grid is bound to.
    auto copy = Document_Recordset->child()->clone();
    core::Export_To_Excel(copy);
}

void Frm_INTRARI_Taxare::printGrid() {
    auto text = [this](const char* box) {
        // A name that matches no box yields an empty text in the heading.
        const auto* b = findChild<QLineEdit*>(QLatin1String(box));
        return b ? b->text() : QString();
    };
    core::Grid_Print_Setup setup;
    setup.pageHeader =
        core::Document_Print_Heading(QStringLiteral("TAXARE  Document: "), text("TXT_DocumentNumar"),
                                     text("TXT_DocumentData"), text("TXT_Furnizor"));
    setup.orientation = QPageLayout::Portrait;
    setup.leftMargin = 400;
    setup.rightMargin = 100;
    setup.initialPreview = 68;
    core::Grid_Print_Preview(this, CmdPrint, *GridContinut, setup);
}

void Frm_INTRARI_Taxare::onQueryUnload(bool& cancel) {
    // A line still being edited is written as leaving it would write it; one the database refuses keeps
    // the window open with the line's values and the grid's message.
    if (!GridContinut->commitRow())
        cancel = true;
}

void Frm_INTRARI_Taxare::onUnload() {
    // Emptied outside goOn and before the release, so a failure while releasing cannot leave the
    // filter set for the next window.
    core::shared().Purchase_Document_Filter = platform::db::SqlFilter();
    goOn([this] {
        // The grid and the binder let go first, because both were given recordsets that belong to
        // the document dropped last.
        GridContinut->setRecordset(nullptr);
        binder_.reset();
        Document_Recordset.reset();
    });
}

void Frm_INTRARI_Taxare::changeEvent(QEvent* event) {
    Form::changeEvent(event);
    // A validated document is only viewed: whatever title the window is given says so.
    if (event->type() != QEvent::WindowTitleChange || !viewOnly() || titling_)
        return;
    markViewOnly();
}

// Appends the suffix once: "Taxare" becomes "Taxare - DOAR VIZUALIZARE", and a title that already
// ends so is left alone.
void Frm_INTRARI_Taxare::markViewOnly() {
    const QString suffix = QLatin1String(ViewOnlySuffix);
    if (windowTitle().endsWith(suffix))
        return;
    // setWindowTitle raises WindowTitleChange again while it runs; the flag makes changeEvent
    // ignore that nested event, and the rollback resets it on every way out.
    QScopedValueRollback<bool> guard(titling_, true);
    setWindowTitle(windowTitle() + suffix);
}

void registerTaxationForm() {
    platform::forms::registry().registerForm<Frm_INTRARI_Taxare>(QLatin1String(Frm_INTRARI_Taxare::Name));
}

} // namespace qo::purchases

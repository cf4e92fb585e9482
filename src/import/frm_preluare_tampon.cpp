/*
 * Lets the user choose an import structure, reads a source file into the shared Import_Buffer,
 * shows it in a grid and opens the import window for it. Validating the combo copies ten columns
 * of the chosen row into hidden boxes; the later steps take kind, destination and read options
 * from there through col(). The structure must therefore be validated before browsing or reading.
 * The take-over button appears only after a read that gave at least one row, and both a new read
 * and the unloading of the window drop the buffer.
 */
#include "import/frm_preluare_tampon.h"

#include "core/grid_behaviours.h"
#include "core/shared_state.h"
#include "core/value_tests.h"
#include "import/buffer_read.h"
#include "import/structure_list.h"
#include "platform/core/go_on.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/dialogs/dialog_service.h"
#include "platform/forms/control_look.h"
#include "platform/forms/form_registry.h"
#include "platform/grid/grid.h"
#include "platform/grid/multi_column_combo.h"
#include "platform/ui/colors.h"
#include "platform/ui/twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qo::import {

namespace dialogs = platform::dialogs;
namespace look = platform::forms::look;
namespace ole = platform::ui::ole;
using platform::forms::registry;
using platform::grid::GridColumn;

namespace {

// Designed sizes, used again in onLoad with the extra room added. The grid ends at 2040 + 4215 =
// 6255 and the button starts at 6480; both grow by the same Extra_Height, so the gap of 225 stays.
constexpr int GridWidth = 11655;
constexpr int GridHeight = 4215;
constexpr int TakeOverTop = 6480;

QString structureValue(const QVariant& value) {
    return core::Value_Or_Default(value, QString()).toString();
}

} // namespace

Frm_Preluare_Tampon::Frm_Preluare_Tampon() {
    setObjectName(QLatin1String(Name));
    setWindowTitle(QStringLiteral("Preluare Date Externe"));
    buildControls();
}

Frm_Preluare_Tampon::~Frm_Preluare_Tampon() = default;

void Frm_Preluare_Tampon::buildControls() {
    look::place(this, 0, 0, 14025, 8520);
    Label1 = look::label(this, "Label1", QStringLiteral("Mod preluare :"), true);
    look::place(Label1, 240, 360, 1335, 255);
    TDBSelectieModPreluare = new platform::grid::MultiColumnCombo(this);
    TDBSelectieModPreluare->setObjectName(QStringLiteral("TDBSelectieModPreluare"));
    TDBSelectieModPreluare->setTypingAllowed(false);
    look::place(TDBSelectieModPreluare, 1680, 360, 2295, 315);
    Label2 = look::label(this, "Label2", QStringLiteral("Fisierul sursa :"), true);
    look::place(Label2, 240, 720, 1335, 255);
    Txt_Fisier = new QLineEdit(this);
    Txt_Fisier->setObjectName(QStringLiteral("Txt_Fisier"));
    look::place(Txt_Fisier, 1680, 720, 5895, 285);
    Cmd_Browse = new QPushButton(QStringLiteral(">>>"), this);
    Cmd_Browse->setObjectName(QStringLiteral("Cmd_Browse"));
    Cmd_Browse->setToolTip(QStringLiteral("Rasfoire Fisiere"));
    look::setBold(Cmd_Browse);
    look::setColors(Cmd_Browse, ole::Yellow);
    look::place(Cmd_Browse, 7560, 720, 495, 255);
    Label3 = look::label(this, "Label3", QStringLiteral("Sheet Name :"), true);
    look::place(Label3, 240, 1080, 1335, 255);
    Txt_Sheet = new QLineEdit(QStringLiteral("Sheet1"), this);
    Txt_Sheet->setObjectName(QStringLiteral("Txt_Sheet"));
    look::place(Txt_Sheet, 1680, 1080, 1935, 285);
    // The sheet name matters only for EXCEL structures, so label and box stay hidden until one is
    // validated.
    Label3->hide();
    Txt_Sheet->hide();
    CmdCiteste = new QPushButton(QStringLiteral("Citeste Date"), this);
    CmdCiteste->setObjectName(QStringLiteral("CmdCiteste"));
    look::place(CmdCiteste, 4200, 1440, 2055, 375);
    GridSursa = new platform::grid::Grid(this);
    GridSursa->setObjectName(QStringLiteral("GridSursa"));
    look::place(GridSursa, 120, 2040, GridWidth, GridHeight);
    GridSursa->hide();
    CmdPreluare = new QPushButton(QStringLiteral("Preluare Date"), this);
    CmdPreluare->setObjectName(QStringLiteral("CmdPreluare"));
    look::place(CmdPreluare, 4320, TakeOverTop, 2055, 375);
    CmdPreluare->hide();
    for (QPushButton* b : {CmdCiteste, CmdPreluare}) {
        look::setBold(b);
        look::setColors(b, ole::Aqua);
    }
    // Box i holds combo column i. The fifth is named col5 with a small c, and Qt object names are
    // case sensitive, so a lookup by name must keep that spelling.
    for (int i = 1; i <= 10; ++i) {
        auto* box = new QLineEdit(this);
        box->setObjectName(i == 5 ? QStringLiteral("col5") : QStringLiteral("Col%1").arg(i));
        look::place(box, 8280, 240 * i, 1815, 285);
        box->hide();
        Cols.append(box);
    }
    declareControls({QStringLiteral("TDBSelectieModPreluare"), QStringLiteral("Txt_Fisier"),
                     QStringLiteral("Cmd_Browse"), QStringLiteral("Txt_Sheet"), QStringLiteral("CmdCiteste"),
                     QStringLiteral("GridSursa"), QStringLiteral("CmdPreluare")});
    setValidator(TDBSelectieModPreluare, [this](bool&) { TDBSelectieModPreluare_Validate(); });
    // The inner lambda copies the handler pointer, because it lives on in the connection after
    // wire has gone out of scope.
    auto wire = [this](QPushButton* button, void (Frm_Preluare_Tampon::*handler)()) {
        connect(button, &QPushButton::clicked, this, [this, handler] {
            guarded([this, handler] { (this->*handler)(); },
                    [this](const ErrorInfo& e) { onHandlerError(e); });
        });
    };
    wire(Cmd_Browse, &Frm_Preluare_Tampon::Cmd_Browse_Click);
    wire(CmdCiteste, &Frm_Preluare_Tampon::CmdCiteste_Click);
    wire(CmdPreluare, &Frm_Preluare_Tampon::CmdPreluare_Click);
}

void Frm_Preluare_Tampon::onLoad() {
    setWindowState(windowState() | Qt::WindowMaximized);
    const core::SharedState& s = core::shared();
    // The list is opened once per load, so Import_Model_Filter must be set before this window is
    // loaded.
    Structure_List = Open_Structure_List();
    Set_Up_Structure_Combo(*TDBSelectieModPreluare, Structure_List);
    // The grid takes the room the screen has beyond the designed size; "Preluare Date" moves down by it.
    look::place(GridSursa, 120, 2040, GridWidth + s.Extra_Width, GridHeight + s.Extra_Height);
    look::place(CmdPreluare, 4320, TakeOverTop + s.Extra_Height, 2055, 375);
}

// Grid and combo let go of their recordsets before the references are dropped. Clearing
// Import_Buffer keeps rows of this file from reaching a later opening of the window.
void Frm_Preluare_Tampon::onUnload() {
    GridSursa->setRecordset(nullptr);
    TDBSelectieModPreluare->setList(nullptr);
    Structure_List.reset();
    core::shared().Import_Buffer.reset();
}

// index runs from 1 to 10 while the list counts from 0, so hiddenBox(1) is Cols.at(0); other
// values are out of range.
QLineEdit* Frm_Preluare_Tampon::hiddenBox(int index) const {
    return Cols.at(index - 1);
}

QString Frm_Preluare_Tampon::col(int index) const {
    return hiddenBox(index)->text();
}

void Frm_Preluare_Tampon::TDBSelectieModPreluare_Validate() {
    // Starts at 1 because column 0 is not kept in a box; CmdCiteste_Click takes the structure's
    // name from the combo's text.
    for (int i = 1; i <= 10; ++i)
        hiddenBox(i)->setText(structureValue(TDBSelectieModPreluare->column(i)));
    // A path already typed or browsed is kept; the structure's own path in col(3) only fills an
    // empty box.
    if (core::Is_Blank(Txt_Fisier->text()))
        Txt_Fisier->setText(col(3));
    // The comparison is exact, so a kind stored as "Excel" would take the branch without a sheet.
    if (col(2) != QLatin1String("EXCEL")) {
        Label3->hide();
        Txt_Sheet->hide();
        // Emptied so that the next EXCEL structure can put its own sheet name from col(4) there.
        Txt_Sheet->clear();
    } else {
        Label3->show();
        Txt_Sheet->show();
        if (core::Is_Blank(Txt_Sheet->text()))
            Txt_Sheet->setText(col(4));
    }
}

void Frm_Preluare_Tampon::Cmd_Browse_Click() {
    goOn([this] {
        platform::dialogs::OpenFileRequest request;
        request.vbFilter =
            buffer::fileDialogFilter(col(2), col(10), core::Is_Blank(col(7)) ? QString() : col(7));
        request.filterIndex = 2;
        if (!core::Is_Blank(Txt_Fisier->text()))
            request.initialPath = Txt_Fisier->text();
        // Closing the dialog without a choice gives no value, and the box keeps its text.
        if (const auto chosen = dialogs::openFile(request))
            Txt_Fisier->setText(*chosen);
    });
}

void Frm_Preluare_Tampon::CmdCiteste_Click() {
    const QString file = Txt_Fisier->text();
    // Tested before anything is released, so a wrong path leaves the buffer and grid of the
    // previous read as they were.
    if (!core::File_Exists(file)) {
        dialogs::msgBox(QStringLiteral("Nu exista fisierul: ") + file, dialogs::Buttons::Ok,
                        dialogs::Icon::Critical, QStringLiteral("Mesaj"));
        return;
    }
    // The buffer is new and unopened until the read gives it rows.
    core::SharedState& s = core::shared();
    // The grid drops the old buffer before the shared reference goes, and the button is hidden, so
    // a failed read leaves nothing that could be taken over.
    GridSursa->setRecordset(nullptr);
    s.Import_Buffer.reset();
    CmdPreluare->hide();
    // Filled by position and not in column order: after the structure's name come col(2), col(6),
    // the sheet, col(5), col(7) and col(9).
    const buffer::ReadRequest request{
        file, TDBSelectieModPreluare->text(), col(2), col(6), Txt_Sheet->text(), col(5), col(7), col(9)};
    try {
        if (core::Is_Blank(request.structure))
            throw Error(err::EngineError, QStringLiteral("No structure chosen."), QLatin1String(Name));
        s.Import_Buffer = buffer::readSource(request);
    } catch (const std::exception&) {
        // The message is the same whatever went wrong; the exception's own text is not shown.
        dialogs::msgBox(QStringLiteral("EROARE Citire date"), dialogs::Buttons::Ok, dialogs::Icon::Critical);
        return;
    }
    // Rows of a TEXT source can only be looked at; for other kinds they can be added, changed and
    // deleted in the grid before the take-over.
    const bool text = request.kind == QLatin1String("TEXT");
    GridSursa->setAllowAddNew(!text);
    GridSursa->setAllowDelete(!text);
    GridSursa->setAllowUpdate(!text);
    GridSursa->setRecordset(s.Import_Buffer);
    core::Apply_Grid_Colors(*GridSursa);
    GridSursa->setAlternatingRows(true);
    look::setColors(GridSursa, ole::PaleYellow);
    QFont bold = GridSursa->font();
    bold.setBold(true);
    GridSursa->setFont(bold);
    GridSursa->show();
    // The pointer is tested before the count. A read without rows still shows the grid but offers
    // no take-over.
    CmdPreluare->setVisible(s.Import_Buffer && s.Import_Buffer->recordCount() >= 1);
}

void Frm_Preluare_Tampon::CmdPreluare_Click() {
    // Upper-cased first, so "Achizitie" and "ACHIZITIE" open the same window; a destination other
    // than these two opens none.
    const QString destination = col(1).toUpper();
    const char* window = destination == QLatin1String("ACHIZITIE") ? PurchaseImport
                         : destination == QLatin1String("LIVRARE") ? ExportImport
                                                                   : nullptr;
    if (!window)
        return;
    if (platform::forms::Form* f = registry().load(QLatin1String(window)))
        registry().showModal(f, this);
}

} // namespace qo::import

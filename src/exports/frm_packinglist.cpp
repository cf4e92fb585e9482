/*
 * Loads the package rows picked by Export_Document_Filter into an editable grid and switches that
 * grid between a normal and a per-package view. onLoad ties a PackageRows helper to the grid, with
 * this form as its context, then runs the query, binds the result and lays out the columns. The
 * filter decides which rows are read, while the two document boxes supply the invoice key for rows
 * through fillRowKey. Both views work on the same recordset and change just the grid's settings,
 * so switching does not query again.
 */
#include "exports/frm_packinglist.h"

#include "core/excel_export.h"
#include "core/shared_state.h"
#include "documents/lines_grid_steps.h"
#include "exports/frm_ambalare_export.h"
#include "platform/core/go_on.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/forms/control_look.h"
#include "platform/forms/form_registry.h"
#include "platform/grid/grid.h"
#include "platform/numbers/date_text.h"
#include "platform/ui/colors.h"
#include "platform/ui/twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

namespace qo::exports {

namespace look = qo::platform::forms::look;
namespace lines = documents::lines;
namespace ui = qo::platform::ui;
namespace col = packing_column;
using platform::forms::registry;
using platform::grid::Grid;
using platform::grid::GridColumn;

namespace {

using qo::platform::ui::ole::Blue;
using qo::platform::ui::ole::LightCyan;
constexpr auto Left = Qt::AlignLeft | Qt::AlignVCenter;
constexpr auto Centre = Qt::AlignHCenter | Qt::AlignVCenter;
constexpr auto Right = Qt::AlignRight | Qt::AlignVCenter;

// The fields stand in the order of the packing_column numbers, which also index Columns; a field
// added or moved here must be changed in both. The text ends without a space because the filter's
// SQL is appended directly.
const QString PackingSql = QStringLiteral(
    "SELECT Pachet_Principal,Eticheta_Pachet,Cod_Ambalaj,Nr_Pachete,Cod_MA_PF,Lungime,Latime,Inaltime,"
    "Greutate_Ambalaj,Document_Numar,Document_Data,Pozitia FROM Factura_Export_Ambalare");
// The label has to lead the sort, since the package view merges neighbouring rows of one label.
// Pozitia settles the order of rows with equal label and article.
const QString PackingOrder = QStringLiteral(" ORDER BY Eticheta_Pachet, Cod_MA_PF, Pozitia");

// Entry n describes column n of packing_column. The array size is fixed by Count, so a forgotten
// entry would still compile and leave an empty one at the end.
const PackageColumnDesign Columns[col::Count] = {
    {"Pachet_Principal", "Pachet Principal", 1200, Centre, false},
    {"Eticheta_Pachet", "Eticheta (Marcaj) Pachet Principal", 1600, Centre, false},
    {"Cod_Ambalaj", "Cod Ambalaj", 1200, Left, false},
    {"Nr_Pachete", "Numar pachete", 1200, Centre, false},
    {"Cod_MA_PF", "Cod Articol", 1300, Left, false},
    {"Lungime", "Lungime [cm]", 1300, Right, true},
    {"Latime", "Latime [cm]", 1200, Right, true},
    {"Inaltime", "Inaltime [cm]", 1300, Right, true},
    {"Greutate_Ambalaj", "Greutate Ambalaj [Kg]", 1400, Right, true},
    {"Document_Numar", nullptr, 0, Left, false},
    {"Document_Data", nullptr, 0, Left, false},
    {"Pozitia", nullptr, 0, Left, false},
};

// Tells PackageRows which column plays which part. The first eight values follow the member order
// of PackageColumns, not the grid's order, and being plain numbers a swapped pair would still
// compile.
PackageColumns packingColumns() {
    PackageColumns c{col::Cod_Ambalaj, col::Pachet_Principal, col::Eticheta_Pachet, col::Nr_Pachete,
                     col::Lungime,     col::Latime,           col::Inaltime,        col::Greutate_Ambalaj};
    c.article = col::Cod_MA_PF;
    c.position = col::Pozitia;
    return c;
}

} // namespace

void Format_Packing_List_Grid(Grid& grid) {
    Package_Grid_Looks(grid);
    QList<GridColumn> columns = Package_Grid_Columns(Columns, col::Count);
    columns[col::Pachet_Principal].checkBox = true;
    // These three columns are the ones onLoad names to PackageRows with their titles, so the two
    // lists belong together.
    for (int c : {int(col::Eticheta_Pachet), int(col::Cod_Ambalaj), int(col::Cod_MA_PF)})
        columns[c].button = true;
    grid.setColumns(columns);
    grid.refresh();
}

Frm_PackingList::Frm_PackingList() {
    setObjectName(QLatin1String(Name));
    setWindowTitle(QStringLiteral("PackingList"));
    look::place(this, 0, 0, 12195, 8580);

    QLabel* number = look::label(this, "Label1", QStringLiteral("Document Numar"), true);
    look::place(number, 120, 150, 1500, 255);
    TXT_DocumentNumar = Package_Read_Only_Box(this, "TXT_DocumentNumar");
    look::place(TXT_DocumentNumar, 1680, 120, 2000, 285);
    QLabel* date = look::label(this, "Label2", QStringLiteral("Document Data"), true);
    look::place(date, 120, 510, 1500, 255);
    TXT_DocumentData = Package_Read_Only_Box(this, "TXT_DocumentData");
    look::place(TXT_DocumentData, 1680, 480, 1500, 285);

    auto button = [this](const char* name, const char* caption) {
        auto* b = new QPushButton(QString::fromUtf8(caption), this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    CmdExcel = button("CmdExcel", "Excel");
    look::place(CmdExcel, 4200, 120, 1455, 375);
    CmdPachet = button("CmdPachet", "Vizualizare pe pachet");
    look::place(CmdPachet, 5880, 120, 2295, 375);
    CmdPachet_Edit = button("CmdPachet_Edit", "Vizualizare Normala");
    // Same rectangle as CmdPachet: the two buttons take turns in one place, and the views show one
    // while hiding the other.
    look::place(CmdPachet_Edit, 5880, 120, 2295, 375);
    CmdPachet_Edit->setVisible(false);

    GridPackingList = new Grid(this);
    GridPackingList->setObjectName(QStringLiteral("GridPackingList"));
    look::place(GridPackingList, 120, 960, 11640, 7020);
    Lbl_Mesaj = look::label(this, "Lbl_Mesaj", QString(), true);
    look::setColors(Lbl_Mesaj, LightCyan, Blue);
    look::place(Lbl_Mesaj, 120, 8100, 11640, 285);
    declareControls({QStringLiteral("CmdExcel"), QStringLiteral("CmdPachet"),
                     QStringLiteral("CmdPachet_Edit"), QStringLiteral("GridPackingList")});

    connect(CmdExcel, &QPushButton::clicked, this, [this] { exportToExcel(); });
    connect(CmdPachet, &QPushButton::clicked, this, [this] { packageView(); });
    connect(CmdPachet_Edit, &QPushButton::clicked, this, [this] { normalView(); });
}

Frm_PackingList::~Frm_PackingList() = default;

void Frm_PackingList::onLoad() {
    setWindowState(windowState() | Qt::WindowMaximized);
    rows_ = std::make_unique<PackageRows>(
        *GridPackingList, packingColumns(), static_cast<PackageRowsContext&>(*this),
        QList<QPair<int, QString>>{
            {col::Cod_Ambalaj, QStringLiteral("Cod Ambalaj")},
            {col::Cod_MA_PF, QStringLiteral("Cod Articol")},
            {col::Eticheta_Pachet, QStringLiteral("Eticheta (Marcaj) Pachet Principal")}});
    resizeToScreen();
    const core::SharedState& s = core::shared();
    const auto& company = s.Company_Connection;
    // A closed connection raises here instead of leaving an empty list that could pass for an
    // invoice without packages.
    if (!company || !company->isOpen())
        throw Error::standard(err::ObjectClosed, QLatin1String(Name));
    const auto& filter = s.Export_Document_Filter;
    Packing_Recordset = company->query(PackingSql + filter.sql() + PackingOrder, filter.params());
    GridPackingList->setRecordset(Packing_Recordset);
    Format_Packing_List_Grid(*GridPackingList);
}

// Adds the extra screen space, held in twips, to the designed sizes. At 96 dpi an Extra_Height of
// 1500 is 100 pixels: the grid grows by 100 and the message line moves down by 100, keeping its
// height and the gap. Sizes grow from their current values, so a second call would add the space
// again.
void Frm_PackingList::resizeToScreen() {
    const auto& s = core::shared();
    const int wider = ui::twipsToPixels(s.Extra_Width), taller = ui::twipsToPixels(s.Extra_Height);
    GridPackingList->resize(GridPackingList->width() + wider, GridPackingList->height() + taller);
    Lbl_Mesaj->setGeometry(Lbl_Mesaj->x(), Lbl_Mesaj->y() + taller, Lbl_Mesaj->width() + wider,
                           Lbl_Mesaj->height());
}

void Frm_PackingList::onUnload() {
    goOn([this] {
        // The grid lets go of the recordset before the form drops its own reference.
        GridPackingList->setRecordset(nullptr);
        Packing_Recordset.reset();
    });
    // Stands outside goOn, so the clearing does not depend on the steps that detach the grid.
    core::shared().Export_Document_Filter = {};
}

void Frm_PackingList::exportToExcel() {
    goOn([this] {
        if (!Packing_Recordset)
            return;
        // The export works on a clone so that walking through the rows does not move the current
        // row the grid is showing.
        auto copy = Packing_Recordset->clone();
        core::Export_To_Excel(copy);
    });
}

void Frm_PackingList::packageView() {
    Grid& g = *GridPackingList;
    goOn([&] { g.setAllowAddNew(false); });
    goOn([&] { g.setAllowUpdate(false); });
    goOn([&] { g.setAllowDelete(false); });
    goOn([&] { g.changeColumn(col::Pachet_Principal, [](GridColumn& c) { c.visible = false; }); });
    // The rows of one label, which the order keeps together, stand under one cell, centred both ways.
    goOn([&] {
        g.changeColumn(col::Eticheta_Pachet, [](GridColumn& c) {
            c.merge = GridColumn::MergeRestricted;
            c.alignment = Qt::AlignCenter;
        });
    });
    // The other button is shown first because Qt gives focus to visible widgets, and CmdPachet is
    // hidden last so that focus does not jump to some other control.
    CmdPachet_Edit->setVisible(true);
    CmdPachet_Edit->setFocus(Qt::OtherFocusReason);
    CmdPachet->setVisible(false);
}

void Frm_PackingList::normalView() {
    Grid& g = *GridPackingList;
    goOn([&] { g.changeColumn(col::Pachet_Principal, [](GridColumn& c) { c.visible = true; }); });
    goOn([&] {
        g.changeColumn(col::Eticheta_Pachet, [](GridColumn& c) { c.merge = GridColumn::MergeNone; });
    });
    // Builds the columns afresh from Columns and allows editing again, which undoes the three
    // locks set by packageView. The label's alignment needs no step of its own: Centre holds the
    // same flags as Qt::AlignCenter.
    goOn([&] { Format_Packing_List_Grid(g); });
    CmdPachet->setVisible(true);
    CmdPachet->setFocus(Qt::OtherFocusReason);
    CmdPachet_Edit->setVisible(false);
}

QString Frm_PackingList::invoiceNumberText() const {
    return TXT_DocumentNumar->text();
}

// Reads the box on each call, since the opener fills it after onLoad. Text that is no date in the
// user's locale gives a null QDate.
QDate Frm_PackingList::invoiceDate() const {
    return platform::numbers::parseUserDate(TXT_DocumentData->text().trimmed(), QLocale()).value_or(QDate());
}

// Writes the invoice key into the current row's hidden columns, which the user cannot fill in;
// without it the row would not be tied to its invoice.
void Frm_PackingList::fillRowKey() {
    Grid& g = *GridPackingList;
    goOn([&] { g.setCellValueOrRaise(col::Document_Numar, TXT_DocumentNumar->text()); });
    goOn([&] { g.setCellValueOrRaise(col::Document_Data, invoiceDate()); });
}

void registerPackingList() {
    registry().registerForm<Frm_PackingList>(QLatin1String(Frm_PackingList::Name));
}

} // namespace qo::exports

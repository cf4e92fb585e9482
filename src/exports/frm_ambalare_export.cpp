/*
 * Shows and edits the packages of one invoice line in a modal window. Loading queries the rows
 * through the shared line filter, binds them to the grid and then lays out the columns. The opener
 * fills the read-only boxes after that, and each stored row takes its key from those boxes rather
 * than from the user. The row handling itself is in PackageRows, which calls back through the
 * context that this window implements. Unloading releases the rows and clears the filter.
 */
#include "exports/frm_ambalare_export.h"

#include "core/grid_behaviours.h"
#include "core/shared_state.h"
#include "documents/lines_grid_steps.h"
#include "platform/core/go_on.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/forms/control_look.h"
#include "platform/forms/form_registry.h"
#include "platform/grid/grid.h"
#include "platform/numbers/date_text.h"
#include "platform/numbers/number_text.h"
#include "platform/ui/colors.h"

#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

namespace qo::exports {

namespace look = qo::platform::forms::look;
namespace lines = documents::lines;
namespace col = package_column;
using platform::forms::registry;
using platform::grid::Grid;
using platform::grid::GridColumn;

namespace {

using qo::platform::ui::ole::Blue;
using qo::platform::ui::ole::LightCyan;
constexpr auto Left = Qt::AlignLeft | Qt::AlignVCenter;
constexpr auto Centre = Qt::AlignHCenter | Qt::AlignVCenter;
constexpr auto Right = Qt::AlignRight | Qt::AlignVCenter;

const QString SizeFormat = QStringLiteral("##,##0.00");

// The order has to match package_column, because the layout and the row handling address columns
// by those numbers. A null caption marks a key column that is hidden, and the last value gives a
// column the size format.
const PackageColumnDesign Columns[col::Count] = {
    {"Document_Numar", nullptr, 0, Left, false},
    {"Document_Data", nullptr, 0, Left, false},
    {"Pozitia", nullptr, 0, Left, false},
    {"Cod_MA_PF", nullptr, 0, Left, false},
    {"Cod_Ambalaj", "Cod Ambalaj", 1200, Left, false},
    {"Pachet_Principal", "Pachet Principal", 1200, Centre, false},
    {"Eticheta_Pachet", "Eticheta (Marcaj) Pachet Principal", 1600, Centre, false},
    {"Nr_Pachete", "Numar pachete", 1200, Centre, false},
    {"Lungime", "Lungime [cm]", 1300, Right, true},
    {"Latime", "Latime [cm]", 1200, Right, true},
    {"Inaltime", "Inaltime [cm]", 1300, Right, true},
    {"Greutate_Ambalaj", "Greutate Ambalaj [Kg]", 1400, Right, true},
};

// Tells the shared row handling where this table keeps its package fields, so that it need not
// know the four key columns in front of them.
const PackageColumns LineColumns{col::Cod_Ambalaj, col::Pachet_Principal, col::Eticheta_Pachet,
                                 col::Nr_Pachete,  col::Lungime,          col::Latime,
                                 col::Inaltime,    col::Greutate_Ambalaj};

} // namespace

void Package_Grid_Looks(Grid& grid) {
    grid.setAllowAddNew(true);
    grid.setAllowUpdate(true);
    grid.setAllowDelete(true);
    core::Apply_Grid_Colors(grid);
    grid.setHeadingsBold(true);
    // The long captions take two lines.
    grid.setHeadingLines(2);
}

// Reads exactly `count` entries, so the count must not exceed the array. For example,
// Document_Numar has no caption and becomes a locked column of width 0, while Lungime becomes a
// visible one of 1300 twips, aligned right, with two decimals.
QList<GridColumn> Package_Grid_Columns(const PackageColumnDesign* designs, int count) {
    QList<GridColumn> columns;
    for (int i = 0; i < count; ++i) {
        const PackageColumnDesign& design = designs[i];
        // The column is bound by field name, while the rest of the window addresses it by its
        // place in this list.
        GridColumn c = GridColumn::forField(QLatin1String(design.field));
        if (!design.caption) {
            c.widthTwips = 0;
            c.visible = false;
            c.locked = true;
        } else {
            c.caption = QString::fromUtf8(design.caption);
            c.widthTwips = design.width;
            c.alignment = design.alignment;
            c.foreColor = Blue;
            if (design.sized)
                c.numberFormat = SizeFormat;
        }
        columns << c;
    }
    return columns;
}

void Format_Packages_Grid(Grid& grid) {
    Package_Grid_Looks(grid);
    QList<GridColumn> columns = Package_Grid_Columns(Columns, col::Count);
    // The buttons and the check box are set on the list before it is handed to the grid, since the
    // design table has no entry for them.
    columns[col::Cod_Ambalaj].button = true;
    columns[col::Eticheta_Pachet].button = true;
    columns[col::Pachet_Principal].checkBox = true;
    grid.setColumns(columns);
    grid.refresh();
}

// The parent widget owns the box. Being disabled as well as read-only, it cannot take the focus,
// yet code can still set and read its text.
QLineEdit* Package_Read_Only_Box(QWidget* parent, const char* name) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QLatin1String(name));
    box->setReadOnly(true);
    box->setEnabled(false);
    return box;
}

// Builds only the controls; the rows are queried in onLoad, as they depend on the filter of the
// line.
Frm_Ambalare_Export::Frm_Ambalare_Export() {
    setObjectName(QLatin1String(Name));
    setWindowTitle(QStringLiteral("Ambalare pe pozitie factura export"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    look::place(this, 0, 0, 11745, 7860);

    // Each entry holds the address of the member pointer, so the loop both creates the box and
    // stores it in its member. The object names must stay as they are, because the opener fills
    // the boxes by name.
    const struct {
        const char* label;
        const char* caption;
        QLineEdit** box;
        const char* name;
        int width;
    } boxes[] = {
        {"Label1", "Document Numar", &TXT_DocumentNumar, "TXT_DocumentNumar", 2000},
        {"Label2", "Document Data", &TXT_DocumentData, "TXT_DocumentData", 1500},
        {"Label3", "Document Pozitia", &TXT_DocumentPozitia, "TXT_DocumentPozitia", 900},
        {"Label4", "Cod Articol", &TXT_Cod_MAPF, "TXT_Cod_MAPF", 2400},
        {"Label5", "Denumire", &TXT_Denumire, "TXT_Denumire", 6000},
    };
    // The boxes stand 345 apart, at 120, 465, 810, 1155 and 1500. The last one ends at 1785, just
    // above the grid at 1920, so a sixth row would need the grid moved down.
    int top = 120;
    for (const auto& b : boxes) {
        QLabel* label = look::label(this, b.label, QString::fromUtf8(b.caption), true);
        look::place(label, 120, top + 30, 1800, 255);
        *b.box = Package_Read_Only_Box(this, b.name);
        look::place(*b.box, 2040, top, b.width, 285);
        top += 345;
    }

    Grid_Ambalare = new Grid(this);
    Grid_Ambalare->setObjectName(QStringLiteral("Grid_Ambalare"));
    look::place(Grid_Ambalare, 120, 1920, 11505, 4920);
    Lbl_Mesaj = look::label(this, "Lbl_Mesaj", QString(), true);
    look::setColors(Lbl_Mesaj, LightCyan, Blue);
    look::place(Lbl_Mesaj, 120, 6900, 11505, 285);
    CmdOK = new QPushButton(QStringLiteral("OK"), this);
    CmdOK->setObjectName(QStringLiteral("CmdOK"));
    look::place(CmdOK, 5265, 7320, 1215, 375);
    declareControls({QStringLiteral("Grid_Ambalare"), QStringLiteral("CmdOK")});

    connect(CmdOK, &QPushButton::clicked, this, [this] { registry().unload(this); });
}

Frm_Ambalare_Export::~Frm_Ambalare_Export() = default;

void Frm_Ambalare_Export::onLoad() {
    // The context is a private base, so the conversion has to be made here inside the class;
    // make_unique could not do it itself.
    rows_ = std::make_unique<PackageRows>(
        *Grid_Ambalare, LineColumns, static_cast<PackageRowsContext&>(*this),
        QList<QPair<int, QString>>{
            {col::Cod_Ambalaj, QStringLiteral("Cod Ambalaj")},
            {col::Eticheta_Pachet, QStringLiteral("Eticheta (Marcaj) Pachet Principal")}});
    const core::SharedState& s = core::shared();
    const auto& company = s.Company_Connection;
    // Without an open company connection the load ends with an error before anything is queried or
    // bound to the grid.
    if (!company || !company->isOpen())
        throw Error::standard(err::ObjectClosed, QLatin1String(Name));
    const auto& filter = s.Export_Line_Filter;
    // The column numbers rely on the table's own field order, so a field inserted before the last
    // one would shift the cells that code addresses by number.
    Packages_Recordset = company->query(
        QStringLiteral("SELECT * FROM Factura_Export_Ambalare") + filter.sql(), filter.params());
    Grid_Ambalare->setRecordset(Packages_Recordset);
    Format_Packages_Grid(*Grid_Ambalare);
}

void Frm_Ambalare_Export::onUnload() {
    // The grid lets go of the recordset before the window drops its own reference. The guard
    // ensures that an error here does not keep the line filter from being cleared below.
    goOn([this] {
        Grid_Ambalare->setRecordset(nullptr);
        Packages_Recordset.reset();
    });
    core::shared().Export_Line_Filter = {};
}

QString Frm_Ambalare_Export::invoiceNumberText() const {
    return TXT_DocumentNumar->text();
}

// Text that is not a date in the user's locale gives a null date instead of an error.
QDate Frm_Ambalare_Export::invoiceDate() const {
    return platform::numbers::parseUserDate(TXT_DocumentData->text().trimmed(), QLocale()).value_or(QDate());
}

// The user cannot type into these four columns, as they are hidden and locked, so the key must be
// written here for the row to belong to its line. Each cell is guarded separately, so one that
// fails does not stop the others.
void Frm_Ambalare_Export::fillRowKey() {
    Grid& g = *Grid_Ambalare;
    goOn([&] { g.setCellValueOrRaise(col::Document_Numar, TXT_DocumentNumar->text()); });
    goOn([&] { g.setCellValueOrRaise(col::Document_Data, invoiceDate()); });
    goOn([&] {
        // The position box holds text while the column takes a whole number: "3" is stored as 3.
        g.setCellValueOrRaise(col::Pozitia, qint64(platform::numbers::vbVal(TXT_DocumentPozitia->text())));
    });
    goOn([&] { g.setCellValueOrRaise(col::Cod_MA_PF, TXT_Cod_MAPF->text()); });
}

// The opener loads the window by this name, so the registration has to run before the first
// packages window is asked for.
void registerPackagesDialog() {
    registry().registerForm<Frm_Ambalare_Export>(QLatin1String(Frm_Ambalare_Export::Name));
}

} // namespace qo::exports

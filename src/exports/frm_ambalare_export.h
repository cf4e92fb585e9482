#pragma once

#include "exports/package_rows.h"
#include "platform/forms/form.h"

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;

namespace qo::platform::db {
class Recordset;
}
namespace qo::platform::grid {
class Grid;
struct GridColumn;
} // namespace qo::platform::grid

namespace qo::exports {

// Column numbers of a package row (the table's own order, which the window reads with SELECT *).
namespace package_column {
enum : int {
    Document_Numar = 0,
    Document_Data = 1,
    Pozitia = 2,
    Cod_MA_PF = 3,
    Cod_Ambalaj = 4,
    Pachet_Principal = 5,
    Eticheta_Pachet = 6,
    Nr_Pachete = 7,
    Lungime = 8,
    Latime = 9,
    Inaltime = 10,
    Greutate_Ambalaj = 11,
    Count = 12
};
} // namespace package_column

// The packages of one export invoice line, modal over the invoice editor. Its opener sets
// Export_Line_Filter, loads it, writes the five read-only boxes (TXT_DocumentNumar, TXT_DocumentData
// as the lines grid shows the date, TXT_DocumentPozitia, TXT_Cod_MAPF, TXT_Denumire) and the caption,
// and shows it modal. Each row is stored when the user leaves it, with the line's key and article;
// closing clears Export_Line_Filter.
class Frm_Ambalare_Export : public platform::forms::Form, private PackageRowsContext {
    Q_OBJECT
public:
    static constexpr const char* Name = "Frm_Ambalare_Export";

    Frm_Ambalare_Export();
    ~Frm_Ambalare_Export() override;

    void onLoad() override;
    void onUnload() override;

    platform::grid::Grid* grid() const { return Grid_Ambalare; }
    PackageRows* packageRows() const { return rows_.get(); }

private:
    QString invoiceNumberText() const override;
    QDate invoiceDate() const override;
    void fillRowKey() override;
    QLabel* messageLabel() const override { return Lbl_Mesaj; }
    platform::forms::Form* ownerForm() const override { return const_cast<Frm_Ambalare_Export*>(this); }

    QLineEdit* TXT_DocumentNumar = nullptr;
    QLineEdit* TXT_DocumentData = nullptr;
    QLineEdit* TXT_DocumentPozitia = nullptr;
    QLineEdit* TXT_Cod_MAPF = nullptr;
    QLineEdit* TXT_Denumire = nullptr;
    platform::grid::Grid* Grid_Ambalare = nullptr;
    QLabel* Lbl_Mesaj = nullptr;
    QPushButton* CmdOK = nullptr;

    std::shared_ptr<platform::db::Recordset> Packages_Recordset;
    std::unique_ptr<PackageRows> rows_;
};

// Lays out the package grid over its twelve columns: the line's key and article hidden and locked, the
// package columns blue, the codes' cell buttons, the main flag as a check box; rows may be added,
// changed and deleted.
void Format_Packages_Grid(platform::grid::Grid& grid);

// One column of a package grid as designed: hidden and locked without a caption, else blue with its
// width and alignment; `sized` gives the dimensions' number format.
struct PackageColumnDesign {
    const char* field;
    const char* caption;
    int width;
    Qt::Alignment alignment;
    bool sized;
};

// The grid columns of a package grid's design, in its order.
QList<platform::grid::GridColumn> Package_Grid_Columns(const PackageColumnDesign* designs, int count);

// The package grids' common looks: alternate row colours and the highlight of the settings, bold
// headings; rows may be added, changed and deleted.
void Package_Grid_Looks(platform::grid::Grid& grid);

// A box of the package windows that shows one value and takes none.
QLineEdit* Package_Read_Only_Box(QWidget* parent, const char* name);

void registerPackagesDialog();

} // namespace qo::exports

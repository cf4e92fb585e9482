#pragma once

#include "documents/lines_grid_behaviour.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <optional>

namespace qo::platform::grid {
class Grid;
}

namespace qo::exports {

// Where a grid of package rows (Factura_Export_Ambalare) shows each of its fields.
struct PackageColumns {
    int code;   // Cod_Ambalaj
    int main;   // Pachet_Principal
    int label;  // Eticheta_Pachet
    int count;  // Nr_Pachete
    int length; // Lungime
    int width;  // Latime
    int height; // Inaltime
    int weight; // Greutate_Ambalaj
    // The article of the row, looked up among the invoice's lines (the packing list), and where the
    // found line's position goes; -1 where the window fills both from its own line.
    int article = -1;
    int position = -1;
};

// What the package grids read of, and ask of, the window around them. Their main rows are their own.
class PackageRowsContext : public documents::LinesGridHost {
public:
    // The invoice the rows belong to, as the window shows it.
    virtual QString invoiceNumberText() const = 0;
    virtual QDate invoiceDate() const = 0;
    // Writes the row's invoice key (and, in the one-line window, the line) into the current row: the
    // first step of storing it.
    virtual void fillRowKey() = 0;
};

// The behaviour of a grid of package rows: the package-code look-up (which brings the package's weight
// and dimensions), the label of a non-main row looked up among the invoice's saved main packages (a
// main row's label is free), the article looked up among the invoice's lines where the grid has one,
// the pick lists of these columns and the completion and checks of a row when it is stored, over the
// behaviour every lines grid shares (its status line shows the look-ups' results only).
class PackageRows : public documents::LinesGridBehaviour {
public:
    // `mandatory`: the columns a row may not leave blank, in the order they are tested, with the
    // captions their message names.
    PackageRows(platform::grid::Grid& grid, const PackageColumns& columns, PackageRowsContext& context,
                QList<QPair<int, QString>> mandatory);

    void BeforeColUpdate(int col, const QVariant& oldValue, bool& cancel);
    void ButtonClick(int col) override;
    void BeforeUpdate(bool& cancel);

    // The row is a main package: its flag, blank counting as 0, is not zero.
    bool mainRow() const;

private:
    enum class Kind { Package, Label, Article };
    // The look-up of a column; none for a column without one, and for the label of a main row, which
    // is its own and compared with nothing.
    std::optional<Kind> lookUpOf(int col) const;
    // Fills the look-up request for a column; `typed` set: the typed value's row only.
    void prepare(Kind kind, const QString& start, bool typed);

    PackageColumns columns_;
    PackageRowsContext& context_;
    QList<QPair<int, QString>> mandatory_;
};

} // namespace qo::exports

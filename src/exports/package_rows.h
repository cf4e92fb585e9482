#pragma once

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

class QLabel;

namespace qo::platform::forms {
class Form;
}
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

// What the package grids read of, and ask of, the window around them.
class PackageRowsContext {
public:
    virtual ~PackageRowsContext() = default;
    // The invoice the rows belong to, as the window shows it.
    virtual QString invoiceNumberText() const = 0;
    virtual QDate invoiceDate() const = 0;
    // Writes the row's invoice key (and, in the one-line window, the line) into the current row: the
    // first step of storing it.
    virtual void fillRowKey() = 0;
    virtual QLabel* messageLabel() const = 0;
    virtual platform::forms::Form* ownerForm() const = 0;
};

// The behaviour of a grid of package rows: the package-code look-up (which brings the package's weight
// and dimensions), the label of a non-main row looked up among the invoice's saved main packages (a
// main row's label is free), the article looked up among the invoice's lines where the grid has one,
// the pick lists of these columns, the completion and checks of a row when it is stored, the delete
// question, Esc and data errors. It attaches its handlers to the grid for its own lifetime.
class PackageRows {
public:
    // `mandatory`: the columns a row may not leave blank, in the order they are tested, with the
    // captions their message names.
    PackageRows(platform::grid::Grid& grid, const PackageColumns& columns, PackageRowsContext& context,
                QList<QPair<int, QString>> mandatory);
    ~PackageRows();
    PackageRows(const PackageRows&) = delete;
    PackageRows& operator=(const PackageRows&) = delete;

    void BeforeColUpdate(int col, const QVariant& oldValue, bool& cancel);
    void ButtonClick(int col);
    void BeforeUpdate(bool& cancel);
    void BeforeDelete(bool& cancel);

    // The row is a main package: its flag, blank counting as 0, is not zero.
    bool mainRow() const;

private:
    enum class Kind { Package, Label, Article };
    // Fills the look-up request for a column; `typed` set: the typed value's row only.
    void prepare(Kind kind, const QString& start, bool typed);
    void showMessage(const QString& text);
    QString cellText(int col) const;

    platform::grid::Grid& grid_;
    PackageColumns columns_;
    PackageRowsContext& context_;
    QList<QPair<int, QString>> mandatory_;
};

} // namespace qo::exports

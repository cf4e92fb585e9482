#pragma once

// Where the editing rules of the period line views find a row's cells: the grid's column positions,
// which follow the view's columns, and the field names of the columns read by name.
#include <QString>

namespace qo::line_views {

// Which view a window shows: the purchase lines (Intrari_Toate) or the export-invoice lines
// (FactExp_Toate).
enum class ViewKind { Purchases, Exports };

// The positions of the columns the editing reads and writes; -1 where the view has none.
struct ViewColumns {
    int article = 10;
    int name = 11;
    int unit = 12;
    int quantity = 13;
    int value = 14;
    int materials = -1;
    int lei = 0;
    int origin = 0;
    int net = 0;
    int customsCode = 0;
    int supplementaryFlag = 0;
    int supplementaryUnit = 0;
    int supplementaryQuantity = 0;
    int unitNet = 0;
    int unitPrice = 0;
    // Columns 0 up to this one must be filled before a row is stored.
    int lastMandatory = 0;

    // Read by name.
    QString rate = QStringLiteral("Curs_Schimb");
    QString lockedFlag;      // Validat, INCHISA: the document can no longer be changed
    QString dispatchCountry; // the default of an empty origin; "" where a fixed code stands
    QString fixedOrigin;     // the default of an empty origin where no dispatch country is read
    QString calculationMode; // the export line's value calculation mode; "" for purchases
    QString baseValue;       // the export line's value under its mode; "" for purchases
};

const ViewColumns& viewColumns(ViewKind kind);

} // namespace qo::line_views

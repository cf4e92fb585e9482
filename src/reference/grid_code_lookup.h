#pragma once

// What the lines grids of the document editors share when a typed code is looked up: the look-up
// request filled for one code column, the silent look-up with its failure reported, the pick list over
// the same request, and the customs-code query of one tariff year.
#include "reference/search_query.h"

#include <QString>
#include <QVariantList>
#include <QtGlobal>

#include <array>
#include <optional>

class QLabel;

namespace qo::platform::forms {
class Form;
}
namespace qo::platform::grid {
class Grid;
}

namespace qo::reference {

// The cells one look-up fills: pair k writes the source field at position sources[k] into the grid
// column targets[k]; the first `count` pairs are used.
struct LookupPairs {
    int count = 0;
    std::array<int, 8> targets{};
    std::array<int, 8> sources{};
};

// Fills the look-up request of the shared state for `grid`'s current row.
void Set_Lookup_Request(platform::grid::Grid& grid, const QString& sql, const QVariantList& params,
                        bool onCompany, const QString& startText, bool valueChanged,
                        const LookupPairs& pairs);

// Lookup_Fill_Grid over the request; a statement that cannot run is shown as "Eroare : <number>" CR LF
// and its description, leaves "VALOARE NEGASITA : <typed text>" as the result message and counts as not
// found; `failed`, when given, tells that case from a code not found.
bool Lookup_Fill_Grid_Reported(bool* failed = nullptr);

// The pick list over the request, reported as above when it cannot open. With `customsCodes` its second
// column (the description) is 6500 twips wide and wrapped and its rows 400 twips high.
void Open_Lookup_Pick_List(platform::forms::Form* owner, bool customsCodes);

// The text a look-up starts from: the editor's text while the cell is in edit, else the cell's value as
// plain text ("" for a blank cell, a number without its display format).
QString Lookup_Cell_Text(const platform::grid::Grid& grid, int col);

// The window's status line (a StatusLabel or a plain label; none is skipped) shows `text`.
void Show_Status_Text(QLabel* label, const QString& text);

// Unloads the pick list when it is still loaded after the cell edit that opened it has ended.
void Close_Leftover_Pick_List();

// The customs codes of one tariff year, one row per code and supplementary unit: HS8_COD, DESCRIERE,
// UM_SUPL and EXISTA_UM (1 when the code has a supplementary unit, else 0). The text still holds the
// place of the code condition; the year is bound.
QString Tariff_Query_Template();
// The template for `year`: with a code, the rows of that code only (bound after the year); without,
// every code of the year. An empty template stands for Tariff_Query_Template().
BoundQuery Tariff_Code_Query(const QString& queryTemplate, qint16 year, const std::optional<QString>& code);

} // namespace qo::reference

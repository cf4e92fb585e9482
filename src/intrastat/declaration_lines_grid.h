#pragma once

#include "documents/lines_grid_behaviour.h"
#include "intrastat/declaration_month.h"
#include "reference/grid_code_lookup.h"

#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <memory>
#include <optional>

namespace qo::platform::grid {
class Grid;
}

namespace qo::intrastat {

// What the declaration lines grid reads of, and asks of, the declaration editor around it. Its main rows
// are the grid's own; after a line changes it shows the totals of the whole month under the three value
// columns.
class DeclarationLinesContext : public documents::LinesGridHost {
public:
    // The month the editor shows (TXT_Tip, TXT_CodFiscal, TXT_Anul, TXT_Luna as they stand).
    virtual DeclarationMonth month() const = 0;
    // Closes the lines, opens every line of the month again ordered by `order` (plain column names,
    // comma separated), binds them to the grid and lays the grid out again. Raises what fails.
    virtual void reopenLines(const QString& order) = 0;
    // The window's loading steps again (lines in position order, declarant data read again).
    virtual void reloadWindow() = 0;
};

// The behaviour of the declaration editor's lines grid (GridIntrastat, laid out by
// Format_Declaration_Grid, one column per INTRASTAT column in table order): every typed code checked against
// the reference lists of the common database (the declaration year's tariff, countries, supplementary units,
// natures of transaction, delivery terms, transport modes) with the pick list when it is not found or the
// cell's button is pressed; the month's key, "RO" and the mandatory values as a line is stored; the totals
// after a store or a delete; the heading sort; over the behaviour every lines grid shares (its status line
// shows the look-ups' results only).
class DeclarationLinesGrid : public documents::LinesGridBehaviour {
public:
    DeclarationLinesGrid(platform::grid::Grid& grid, DeclarationLinesContext& context);
    // The same over a context it keeps for its lifetime.
    DeclarationLinesGrid(platform::grid::Grid& grid, std::unique_ptr<DeclarationLinesContext> context);

    // The year of the declaration (0 until TXT_Anul held a year; a box that holds none keeps the last
    // one) and the customs codes of that year, read again at grid entry, at every code look-up and at
    // every pick list of codes.
    qint16 Declaration_Year() const { return year_; }
    void Refresh_Tariff_Query();
    reference::BoundQuery tariffQuery(const std::optional<QString>& code) const;

    // The order of the heading sort on a column showing `field`: the field then the position, or the
    // position alone; nullopt for a name that is not a plain column name.
    static std::optional<QString> Sort_Order(const QString& field);

    // The grid's handlers.
    void GotFocus();
    void BeforeColUpdate(int col, const QVariant& oldValue, bool& cancel);
    void ButtonClick(int col) override;
    void BeforeUpdate(bool& cancel);
    void HeadClick(int col);

private:
    void attach();
    // Fills the look-up request of a code column: restricted to `code`, or the whole list for the pick
    // list. False for a column without a look-up.
    bool setRequest(int col, const QString& startText, const std::optional<QString>& code);
    bool checkMandatory(bool& cancel);

    std::unique_ptr<DeclarationLinesContext> ownContext_;
    DeclarationLinesContext& context_;
    qint16 year_ = 0;
    QString tariffQuery_;
};

class Frm_INTRASTAT;

// The lines grid's behaviour attached to the declaration editor's GridIntrastat, the editor serving as its
// context.
std::unique_ptr<DeclarationLinesGrid> Attach_Declaration_Lines_Grid(Frm_INTRASTAT& editor);

} // namespace qo::intrastat

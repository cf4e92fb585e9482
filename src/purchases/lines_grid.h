#pragma once

#include "documents/lines_grid_behaviour.h"
#include "reference/grid_code_lookup.h"

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtGlobal>

#include <memory>
#include <optional>

namespace qo::platform::grid {
class Grid;
}

namespace qo::purchases {

// What the lines grid reads of, and asks of, the document window around it. Its main rows are the
// document's header; after a line changes it puts the four totals under the lines.
class LinesContext : public documents::LinesGridHost {
public:
    virtual QString receptionDateText() const = 0; // TXT_ReceptieData
    virtual QString vatPercentText() const = 0;    // TXT_ProcTVA: the document's VAT percent
    virtual bool supplierVatChecked() const = 0;   // Check_TVA_Furnizor ticked
    virtual QString dispatchCountry() const = 0;   // the code shown in Combo_TaraExp
    virtual bool domesticOperation() const = 0;
    virtual int documentMode() const = 0; // 0 view, 1 modify, 2 add

    // The window's save command ("Retine Modificari") with its own tests and messages; false when the
    // header was not stored.
    virtual bool storeHeader() = 0;
};

// The behaviour of a purchase document's lines grid (GridContinut, formatted by Format_Lines_Grid and
// bound to the document's lines): the arithmetic while a line is typed, the completion and checks when
// it is stored, and the code look-ups of the article, origin and customs-code columns with their pick
// lists, over the behaviour every lines grid shares (its status line follows the current cell).
class LinesGrid : public documents::LinesGridBehaviour {
public:
    LinesGrid(platform::grid::Grid& grid, LinesContext& context);

    // The year of the reception date (0 until a valid date has been read; an invalid date keeps the last
    // one) and the customs-code query text, whose first placeholder takes that year and whose code
    // condition is still to be put in; both rebuilt when the grid takes the focus and at every look-up.
    qint16 Reception_Year() const { return receptionYear_; }
    const QString& Customs_Code_Sql() const { return customsCodeSql_; }
    void Rebuild_Reception_Year();

    // The customs-code query of the reception year: with a code, the groups of that code only (bound
    // after the year); without, every code of the year.
    using Query = reference::BoundQuery;
    Query customsCodeQuery(const std::optional<QString>& code) const;

    // The grid's handlers, also run by one another as the look-ups chain.
    void AfterColUpdate(int col);
    void BeforeColUpdate(int col, const QVariant& oldValue, bool& cancel);
    void ButtonClick(int col) override;
    void BeforeUpdate(bool& cancel);
    void GotFocus();

private:
    void columnStored(int col) override { AfterColUpdate(col); }
    // The number a cell holds: numbers as they are, text by its leading number, blank as 0.
    double cellNumber(int col) const;
    void vatPercentStep();
    void vatValueStep();
    void supplementaryQuantity();

    // Look-ups.
    // The column has a look-up that runs now (a domestic operation looks up its articles only); the
    // reception year is read again first.
    bool looksUp(int col);
    // The look-up request of a code column: for the code typed over `oldValue`, or without one the whole
    // list for the pick list, positioned at `text`.
    void setRequest(int col, const QString& text, const std::optional<QVariant>& oldValue);
    void completeArticle();
    // A code taken from the look-up or the pick list: an article brings its defaults and its customs
    // code's look-up, a customs code its supplementary unit.
    void codeTaken(int col);

    LinesContext& context_;
    qint16 receptionYear_ = 0;
    QString customsCodeSql_;
};

} // namespace qo::purchases

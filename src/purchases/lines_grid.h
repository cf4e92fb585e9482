#pragma once

#include "reference/grid_code_lookup.h"

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QtGlobal>

#include <memory>
#include <optional>

class QLabel;

namespace qo::platform::db {
class Recordset;
}
namespace qo::platform::forms {
class Form;
}
namespace qo::platform::grid {
class Grid;
}

namespace qo::purchases {

// What the lines grid reads of, and asks of, the document window around it.
class LinesContext {
public:
    virtual ~LinesContext() = default;

    virtual QString receptionDateText() const = 0; // TXT_ReceptieData
    virtual QString vatPercentText() const = 0;    // TXT_ProcTVA: the document's VAT percent
    virtual bool supplierVatChecked() const = 0;   // Check_TVA_Furnizor ticked
    virtual QString dispatchCountry() const = 0;   // the code shown in Combo_TaraExp
    virtual bool domesticOperation() const = 0;
    virtual int documentMode() const = 0; // 0 view, 1 modify, 2 add

    // The window's save command ("Retine Modificari") with its own tests and messages; false when the
    // header was not stored.
    virtual bool storeHeader() = 0;
    // The window puts the four totals under the lines.
    virtual void setFooters() = 0;
    // The message line under the grid (Lbl_Mesaj).
    virtual QLabel* messageLabel() const = 0;
    // The document's header rows: a second Esc in the grid also drops their pending edit or add.
    virtual std::shared_ptr<platform::db::Recordset> headerRecordset() const = 0;
    // The window holding the grid: owner of the pick list and of the grid's messages.
    virtual platform::forms::Form* ownerForm() const = 0;
    // A second Esc has dropped the document being added, never stored: the window starts it again.
    virtual void newHeaderCancelled() {}
};

// The behaviour of a purchase document's lines grid (GridContinut, formatted by Format_Lines_Grid and
// bound to the document's lines): the arithmetic while a line is typed, the completion and checks when
// it is stored, the delete question, the footers after each change, the status line, Esc and data
// errors, and the code look-ups of the article, origin and customs-code columns with their pick lists.
// It attaches its handlers to the grid's events for its own lifetime; the grid must outlive it.
class LinesGrid {
public:
    LinesGrid(platform::grid::Grid& grid, LinesContext& context);
    ~LinesGrid();
    LinesGrid(const LinesGrid&) = delete;
    LinesGrid& operator=(const LinesGrid&) = delete;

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
    void ButtonClick(int col);
    void BeforeUpdate(bool& cancel);
    void BeforeDelete(bool& cancel);
    void GotFocus();

private:
    void attach();
    // The number a cell holds: numbers as they are, text by its leading number, blank as 0.
    double cellNumber(int col) const;
    // The text of a column in the current row; the typed text for the cell in edit.
    QString cellText(int col) const;
    bool cellBlank(int col) const;
    void write(int col, const QVariant& value);
    void vatPercentStep();
    void vatValueStep();
    void supplementaryQuantity();
    void showMessage(const QString& text);

    // Look-ups.
    void prepareRequest(const QString& sql, const QVariantList& params, bool onCompany, const QString& start,
                        bool valueChanged, int codeColumn);
    // The silent look-up; a query that cannot run is reported and counts as not found.
    bool runLookup();
    // The pick list over the request; the customs codes' list shows its descriptions wide and wrapped.
    void runPickList(bool customs);
    void completeArticle();

    platform::grid::Grid& grid_;
    LinesContext& context_;
    qint16 receptionYear_ = 0;
    QString customsCodeSql_;
};

} // namespace qo::purchases

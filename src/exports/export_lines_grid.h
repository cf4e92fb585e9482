#pragma once

#include "reference/grid_code_lookup.h"

#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <memory>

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

namespace qo::exports {

// What the export lines grid reads of, and asks of, the invoice editor around it.
class ExportLinesContext {
public:
    virtual ~ExportLinesContext() = default;

    virtual QString deliveryDateText() const = 0; // TXT_Data_Livrarii
    virtual QString calculationMode() const = 0;  // the code CMB_ModCalcul shows
    virtual int documentMode() const = 0;         // 0 view, 1 modify, 2 add
    // The editor's save command ("Retine Modificari") with its own checks and messages; false when the
    // header was not stored.
    virtual bool saveHeader() = 0;
    // The footers under the lines from the invoice's totals as they stand now.
    virtual void setFooters() = 0;
    // The status line under the grid (Lbl_Mesaj).
    virtual QLabel* messageLabel() const = 0;
    // The invoice's header rows: a second Esc drops their pending edit too, and the packages button
    // stores their pending values before the packages window opens.
    virtual std::shared_ptr<platform::db::Recordset> headerRecordset() const = 0;
    // The window holding the grid: owner of the pick list, the dialogs and the grid's messages.
    virtual platform::forms::Form* ownerForm() const = 0;
    // A second Esc has dropped the invoice being added, never stored: the window starts it again.
    virtual void newHeaderCancelled() {}
};

// The behaviour of an export invoice's lines grid (GridFactCon, laid out by Format_Lines_Grid and bound
// to the invoice's lines): the line rules as cells and rows are stored, the footers after each store
// and delete, the delete question, the status line, Esc then Esc, data errors, the article, origin and
// customs-code look-ups against the delivery year's tariff with their pick lists, the long-text dialog
// of the two descriptions and the packages window of a line. It attaches its handlers to the grid for
// its own lifetime; the grid must outlive it.
class ExportLinesGrid {
public:
    ExportLinesGrid(platform::grid::Grid& grid, ExportLinesContext& context);
    ~ExportLinesGrid();
    ExportLinesGrid(const ExportLinesGrid&) = delete;
    ExportLinesGrid& operator=(const ExportLinesGrid&) = delete;

    // The line in the grid was begun as a new line, or its position was edited, and is not stored yet.
    bool Line_Pending() const { return linePending_; }

    // The year of the delivery date (0 until a valid date was read; a box without a date keeps the last
    // one) and the customs-code query of that year, rebuilt at grid entry, at every code check and at
    // every cell button.
    qint16 Delivery_Year() const { return deliveryYear_; }
    void Refresh_Tariff_Query();
    reference::BoundQuery tariffQuery(const std::optional<QString>& code) const;

    // The grid's handlers, also run by one another as the look-ups chain.
    void GotFocus();
    void BeforeColUpdate(int col, const QVariant& oldValue, bool& cancel);
    void AfterColUpdate(int col);
    void BeforeUpdate(bool& cancel);
    void BeforeDelete(bool& cancel);
    void ButtonClick(int col);
    void KeyDown(int& keyCode);

    // Blank unit, origin and unit values of the current line take their defaults ("BUC", "RO", 0).
    void Apply_Article_Defaults();

private:
    void attach();
    QString cellText(int col) const;
    bool cellBlank(int col) const;
    void write(int col, const QVariant& value);
    void showMessage(const QString& text);
    void setCustomsFlag();
    void chainCustomsLookup();
    void lookUpRequest(int col, const QString& text, const QVariant& oldValue);
    void pickListRequest(int col, const QString& text);
    void openPackages();

    platform::grid::Grid& grid_;
    ExportLinesContext& context_;
    bool linePending_ = false;
    qint16 deliveryYear_ = 0;
    QString tariffQuery_;
};

} // namespace qo::exports

#pragma once

#include "platform/grid/cell_text.h"
#include "platform/grid/grid_column.h"
#include "platform/grid/grid_events.h"

#include <QPersistentModelIndex>
#include <QPointer>
#include <QTableView>

#include <functional>
#include <memory>

class QMouseEvent;

namespace qo::platform::db {
class Recordset;
}
namespace qo::platform::report {
struct PageModel;
struct PrintSettings;
} // namespace qo::platform::report

namespace qo::platform::grid {

class RecordsetModel;
class GridDelegate;
class FooterStrip;
class FrozenPane;
class GroupArea;

// The bound grid: a table over a recordset whose current row is the recordset's current record.
// A cell edit goes into the row's pending values (BeforeColUpdate, the value, AfterColUpdate); the row
// is written when the user leaves it (BeforeUpdate, update(), AfterUpdate, or Error with the row
// staying current and pending). Every change of current row by key, mouse or call passes that gate.
// Typing on the new-row line at the end starts a new row (BeforeInsert, addNew()).
// In list mode it is the read-only list: whole rows highlighted, no editing, every character (Esc
// included) reaches KeyPress.
class Grid : public QTableView {
    Q_OBJECT
public:
    explicit Grid(QWidget* parent = nullptr);
    ~Grid() override;

    // Data and columns ----------------------------------------------------------------------------
    // Binds the grid to a recordset (null unbinds); the columns stay as they are.
    void setRecordset(std::shared_ptr<db::Recordset> recordset);
    const std::shared_ptr<db::Recordset>& recordset() const;
    RecordsetModel* recordsetModel() const { return model_; }

    // The columns; without any, one per field of the recordset.
    void setColumns(QList<GridColumn> columns);
    int gridColumnCount() const;
    const GridColumn& gridColumn(int col) const;
    // Changes a column's properties and shows the change.
    void changeColumn(int col, const std::function<void(GridColumn&)>& change);
    // The column showing a field (ignoring case); -1 when none does.
    int columnOfField(const QString& field) const;
    // Re-reads the rows and repaints (after changes made around the recordset's back).
    void refresh();
    // The rows the cell at (row, col) covers: more than 1 on the first cell of a merged run, 1 else.
    int mergedRowSpan(int row, int col) const;

    // Split and layout ------------------------------------------------------------------------------
    // The first n columns stay in place in a pane of their own at the left, sized to them and not
    // resizable, while the other columns scroll sideways; both panes show the same rows and scroll
    // together. 0 removes the split.
    void setSplit(int columns);
    int split() const { return split_; }
    // The pane of the columns kept in place (null without a split).
    QTableView* frozenPane() const;
    // The columns in the order they are shown (the user may drag headings; the frozen ones stay first).
    QList<int> columnOrder() const;
    // Saves the present layout (per column by data field: order, width in twips, caption, number format,
    // visibility; and the split) under `name` in the layout file, keeping the other layouts the file
    // holds. The file is replaced whole or not at all; its folder is made when missing. A file that holds
    // no layouts it can read is first kept aside (keepAside()). False when it could not be written.
    bool saveLayout(const QString& file, const QString& name) const;
    // Applies the layout saved under `name`. A missing or unreadable file or name changes nothing and
    // gives false. Saved columns whose data field the grid does not show are passed over; columns the
    // layout does not name keep their own properties and follow the named ones; a saved width no screen
    // could show (negative, wider than the screens) leaves the column's own width.
    bool loadLayout(const QString& file, const QString& name);

    // Grouping --------------------------------------------------------------------------------------
    // The grouping area above the headings: the user drags headings into it, within it and out of it;
    // it names the grouped columns in order, or shows its caption while empty. Grouping only sorts (the
    // window sorts its recordset when the grouping changes); rows are not nested. Each change of the
    // grouped columns raises GroupingChanged.
    // Group view shows the area (off by default); its caption reads "Pentru grupare trageti coloana in
    // acest spatiu" unless set otherwise.
    void setGroupView(bool on);
    bool groupView() const { return groupView_; }
    void setGroupingCaption(const QString& caption);
    QString groupingCaption() const;
    GroupArea* groupArea() const { return groupArea_; }
    // Sets the grouped columns by data field, in order, from code (unknown fields and repeats are passed
    // over); GroupingChanged when they differ from the present ones.
    void setGroupColumns(const QStringList& fieldNames);
    // The data fields of the grouped columns, in their order in the area.
    QStringList groupColumns() const { return groupColumns_; }

    // Switches --------------------------------------------------------------------------------------
    void setAllowAddNew(bool on);
    bool allowAddNew() const { return allowAdd_; }
    void setAllowUpdate(bool on);
    bool allowUpdate() const { return allowUpdate_; }
    void setAllowDelete(bool on) { allowDelete_ = on; }
    bool allowDelete() const { return allowDelete_; }
    // Browse mode: read-only, whole rows highlighted.
    void setBrowseMode(bool on);
    bool browseMode() const { return browse_; }
    // List mode (the read-only list): browse mode where every character, Esc included, reaches KeyPress.
    void setListMode(bool on);
    bool listMode() const { return list_; }
    // Tab moves from cell to cell, wrapping to the next row (on), or leaves the grid (off, the default).
    void setTabAcrossCells(bool on);
    // Several rows may be selected at once; switching it on starts with no row selected, and the rows
    // selected stay selected when the recordset moves the current row.
    void setMultiSelect(bool on);
    QList<int> selectedRowNumbers() const;
    // Selects the whole row, keeping the rows selected earlier (addToSelection) or alone; the current
    // cell stays. A row out of range (or the new-row line) changes nothing. clearSelection() drops all.
    void selectRow(int row, bool addToSelection);

    // Esc-then-Esc: a first Esc undoes the cell in edit; an Esc without one drops the row's pending
    // values and the pending edit or add of the main recordset (the grid's own unless named), and is
    // consumed. Off by default.
    void setEscapeThenEscape(bool on) { escapeThenEscape_ = on; }
    bool escapeThenEscape() const { return escapeThenEscape_; }
    void setEscapeMainRecordset(std::shared_ptr<db::Recordset> recordset);

    // Looks (colours are OLE values) -----------------------------------------------------------------
    void setRowColors(quint32 even, quint32 odd);
    void setAlternatingRows(bool on);
    bool alternatingRows() const;
    void setHighlightColors(quint32 back, quint32 fore);
    // The font family of the cells (the size stays); "MS Sans Serif" 8.25 at the start.
    void setFontName(const QString& family);
    QString fontName() const;
    void setRowHeightTwips(int twips);
    void setHeadingsBold(bool on);
    // The background of the column headings (a column's own captionBackColor wins); none = the style's.
    void setHeadingBackColor(std::optional<quint32> color);
    std::optional<quint32> headingBackColor() const;
    void setHeadingLines(int lines); // 1 or 2
    void setFootersVisible(bool on);
    bool footersVisible() const { return footersVisible_; }
    QString footerText(int col) const;

    // Handlers ------------------------------------------------------------------------------------------
    GridEvents& events() { return events_; }

    // The current cell ------------------------------------------------------------------------------------
    int currentRowNumber() const;    // 0-based; -1 without one
    int currentColumnNumber() const; // -1 without one
    // Moves the current cell through the row-leave gate; false when refused.
    bool setCurrentCell(int row, int col);
    QString currentCaption() const;
    QVariant currentValue() const; // the cell's value (Empty without a current data row)
    QString currentDataField() const;
    // The cell in edit holds a change not yet written into the row: the user typed into it (even back
    // to the old text) or its text differs from the old one.
    bool cellChanged() const;
    // The current row has pending values.
    bool rowChanged() const;
    bool isEditing() const { return !editor_.isNull(); }
    QString editorText() const;
    QWidget* cellEditor() const { return editor_; }

    // Drops the pending values of the current row (a never-saved new row goes); no events.
    void discardRowChanges();
    // The row-leave gate: writes the current row's pending values (BeforeUpdate, update, AfterUpdate
    // or Error). False when refused or failed: the row stays current and pending.
    bool commitRow();
    // Writes a value into a cell of the current row as if typed (the row becomes pending) without
    // column events; on the new-row line a new row starts first. "" into a cell that holds no text
    // writes Null. Written from a BeforeColUpdate handler into the cell being committed, the value
    // stands in place of the typed one; an open editor of the cell shows it. A refusal is raised as
    // the grid's data error and gives false.
    bool setCellValue(int col, const QVariant& value);
    // The same write, raising what refuses it instead: 3265 for a column showing no field, 3021
    // without a current row, the recordset's error for a value the field does not take.
    void setCellValueOrRaise(int col, const QVariant& value);
    // The value of a column in the current row (Empty without a current data row).
    QVariant cellValue(int col) const;
    // Deletes the current row: BeforeDelete, delete, AfterDelete or Error. A new row never saved just
    // goes. False when refused or failed.
    bool deleteCurrentRow();
    // Shows the list of the current cell's drop-down (what Alt+Down does); starts the cell's edit.
    bool openDropDown();
    QWidget* dropDownPopup() const { return popup_; }
    // Where the button of a cell is drawn (empty when the cell has none).
    QRect cellButtonRect(const QModelIndex& index) const;

    // Printing --------------------------------------------------------------------------------------------
    // Every row in the current order, visible columns, as laid-out pages.
    report::PageModel printPages(const report::PrintSettings& settings) const;
    // The print preview through the dialog service, alternating colours off and Times New Roman meanwhile;
    // both come back afterwards, even after a failure. False when the preview failed.
    bool showPrintPreview(const report::PrintSettings& settings);

    // Used by the delegate.
    bool editorEvent(QWidget* editor, QEvent* event);
    void editorOpened(QWidget* editor, const QModelIndex& index);
    bool toggleCheck(const QModelIndex& index);
    bool cellButtonHit(const QModelIndex& index, const QPoint& pos) const;

Q_SIGNALS:
    void rowColChanged(int lastRow, int lastCol);
    // GroupingChanged: the grouped columns changed (groupColumns() names them).
    void groupingChanged();
    // LayoutReady: a saved layout has been applied by loadLayout().
    void layoutReady();

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
    void updateGeometries() override;
    void keyboardSearch(const QString& search) override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void commitData(QWidget* editor) override;

private:
    bool isCellEditable(int row, int col) const;
    // BeforeColEdit, and on the new-row line BeforeInsert and addNew(); false when refused.
    bool startCell(const QModelIndex& index);
    // BeforeColUpdate, then the value into the row (unless `write` is off: the cell keeps its value);
    // false when refused or failed.
    bool writeCell(int row, int col, const QVariant& value, bool write = true);
    // The programmatic write; `stage` tells which step raised.
    void writeCurrentCell(int col, const QVariant& value, DataOperation& stage);
    // Ends the cell edit: the typed text into the row (true), or kept in edit (false).
    bool finishCellEdit();
    // Closes the editor without writing.
    void abandonCellEdit();
    void closeEditorWidget();
    bool positionOn(int row);
    void raiseDataError(int code, const QString& text);
    // Runs a recordset operation; a failure is raised as the grid's data error and gives false.
    bool runDataOperation(DataOperation operation, const std::function<void()>& action);
    void escapeRow();
    bool handleKeyDown(QKeyEvent* event, bool inEditor);
    void onPositionMoved();
    void onFocusChanged(QWidget* old, QWidget* now);
    void applyColumns();
    // The pixels the column's designed width takes, widened where its heading would not show whole.
    int designedColumnWidth(int col) const;
    void applyModes();
    // The spans of the merged columns, recomputed from the rows shown.
    void applyMerges();
    void onEditorTextEdited(const QString& text);
    void followDropDown(const QString& text);
    void closePopup(bool take);
    // The split: the frozen pane's columns, widths and place.
    void applySplit();
    void placeFrozenPane();
    int frozenWidth() const;
    void onSectionResized(int col, int oldSize, int newSize);
    void onSectionMoved(int col, int oldVisual, int newVisual);
    void resetColumnOrder();
    void moveToVisual(int col, int visual);
    // The grouped columns become `fields` (data fields, in order); GroupingChanged when they changed.
    void applyGrouping(const QStringList& fields);
    void showGrouping();
    // A heading dragged over or dropped on the grouping area; true when the event was taken.
    bool headingDragEvent(QMouseEvent* event);
    // Lays the grouping area above the headings (and the headings under it).
    void placeGroupArea();
    friend class FrozenPane;
    friend class FooterStrip;

    RecordsetModel* model_ = nullptr;
    GridDelegate* delegate_ = nullptr;
    FooterStrip* footer_ = nullptr;
    FrozenPane* frozen_ = nullptr;
    int split_ = 0;
    bool applyingColumns_ = false;
    bool merged_ = false; // spans were set by merged columns
    GridEvents events_;
    std::shared_ptr<db::Recordset> escapeMain_;

    bool allowAdd_ = false;
    bool allowUpdate_ = true;
    bool allowDelete_ = false;
    bool browse_ = false;
    bool list_ = false;
    bool escapeThenEscape_ = false;
    bool footersVisible_ = false;
    int headingLines_ = 1;
    quint32 highlightBack_ = 0x8000000D;
    quint32 highlightFore_ = 0x8000000E;

    QPointer<QWidget> editor_;
    QPersistentModelIndex editIndex_;
    QString editStartText_;
    bool editTyped_ = false; // the user typed into the cell in edit
    QPointer<QWidget> popup_;
    bool finishing_ = false;
    bool syncing_ = false;
    bool moving_ = false;
    bool focusWithin_ = false;
    bool closingEditor_ = false;
    int columnBeforeReset_ = -1;
    // The cell whose typed value BeforeColUpdate is deciding on, and whether code wrote it meanwhile.
    int committingRow_ = -1;
    int committingCol_ = -1;
    bool* commitReplaced_ = nullptr;
    bool quiet_ = false; // no RowColChange while the grid itself moves the current cell
    QStringList groupColumns_;
    GroupArea* groupArea_ = nullptr;
    bool groupView_ = false;
    int headingPressed_ = -1; // the heading a press on the headings took, while the button is down
    QPoint headingPressPos_;
    bool replayingHeading_ = false;
    bool raisingLayoutReady_ = false;
};

} // namespace qo::platform::grid

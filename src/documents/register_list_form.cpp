/*
 * Shows the rows of one SQL query as a read-only list that the user can sort, search, filter,
 * refresh and export. The window must run buildSearchRow and setListControls before loadRegister,
 * because the loading steps use those control pointers without testing them. The query text, the
 * period and the order live in core::shared(), where openRegister reads them, and bindRows
 * attaches the resulting rows to the list. From then on a recordset listener keeps the status line
 * on the current row. unloadRegister releases the rows and empties the shared query state.
 */
#include "documents/register_list_form.h"

#include "core/excel_export.h"
#include "core/grid_behaviours.h"
#include "core/shared_state.h"
#include "core/value_tests.h"
#include "platform/core/go_on.h"
#include "platform/db/connection.h"
#include "platform/forms/action_button.h"
#include "platform/forms/control_look.h"
#include "platform/grid/grid.h"
#include "platform/ui/twips.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace qo::documents {

namespace look = qo::platform::forms::look;
using platform::db::Recordset;
using platform::db::RecordsetEvent;

// The listener captures a bare `this`, and the recordset is held by a shared pointer, so it can
// outlive the window. Without this removal a later move in it would call into a destroyed form.
RegisterListForm::~RegisterListForm() {
    if (Register_Recordset && rowsListener_)
        Register_Recordset->removeListener(rowsListener_);
}

void RegisterListForm::buildSearchRow() {
    using platform::forms::ActionButton;
    QLabel* columnLabel = look::label(this, "Label1_0", QStringLiteral("Cautare in coloana :"));
    look::place(columnLabel, 600, 7440, 1935, 255);
    searchColumn_ = new QComboBox(this);
    searchColumn_->setObjectName(QStringLiteral("Combo_Field"));
    look::place(searchColumn_, 2520, 7440, 2055, 315);
    QLabel* valueLabel = look::label(this, "Label1_1", QStringLiteral("Expresie cautata :"));
    valueLabel->setAlignment(Qt::AlignRight | Qt::AlignTop);
    look::place(valueLabel, 4680, 7440, 1935, 255);
    searchValue_ = new QLineEdit(this);
    searchValue_->setObjectName(QStringLiteral("Txt_SearchValue"));
    look::place(searchValue_, 6720, 7440, 2295, 285);
    auto* searchButton = new ActionButton(QStringLiteral("Cautare"), this);
    searchButton->setObjectName(QStringLiteral("CmdCautare"));
    searchButton->setAction([this] { search(); });
    look::place(searchButton, 9240, 7440, 1215, 375);
    auto* filterButton = new ActionButton(QStringLiteral("Filtrare"), this);
    filterButton->setObjectName(QStringLiteral("CmdFilter"));
    filterButton->setAction([this] { filter(); });
    look::place(filterButton, 10560, 7440, 1215, 375);
    // resizeToScreen moves exactly these controls down when the list grows. A control added to the
    // search row must join this list too, or the taller list would cover its place.
    searchRow_ = {columnLabel, valueLabel, searchColumn_, searchValue_, searchButton, filterButton};
}

// `tip` is dereferenced to see whether it is empty, so a button without a tool tip takes "" and
// not null. The button has no action yet: the caller sets it.
platform::forms::ActionButton* RegisterListForm::commandButton(const char* name, const char* text,
                                                               const char* tip, int top) {
    auto* b = new platform::forms::ActionButton(QLatin1String(text), this);
    b->setObjectName(QLatin1String(name));
    if (*tip)
        b->setToolTip(QLatin1String(tip));
    look::place(b, 10320, top, 1455, 375);
    return b;
}

QPushButton* RegisterListForm::plainButton(const char* name, const char* text, quint32 back, int top,
                                           int height) {
    auto* b = new QPushButton(QLatin1String(text), this);
    b->setObjectName(QLatin1String(name));
    b->setAutoDefault(false);
    look::setBold(b);
    look::setColors(b, back);
    look::place(b, 10320, top, 1455, height);
    return b;
}

QPushButton* RegisterListForm::sortButton(int left) {
    auto* b = new QPushButton(QStringLiteral("Sortare Initiala"), this);
    b->setObjectName(QStringLiteral("CmdSortDoc"));
    b->setAutoDefault(false);
    look::place(b, left, 100, 1700, 400);
    connect(b, &QPushButton::clicked, this, [this] {
        // initialSort throws again when its query failed, so the error is caught here and goes to
        // onHandlerError; an exception must not leave a slot that Qt calls.
        guarded([this] { initialSort(); }, [this](const ErrorInfo& e) { onHandlerError(e); });
    });
    return b;
}

// Every change is relative to the present size or place, so this runs once per window: a second
// run would add the extra space again. If Extra_Height converts to 100 pixels, a list 400 high
// becomes 500 and a search box at y 496 goes to 596, while the buttons keep their y and move only
// by the extra width.
void RegisterListForm::resizeToScreen(const QList<QWidget*>& buttons) {
    const core::SharedState& s = core::shared();
    const int down = platform::ui::twipsToPixels(s.Extra_Height);
    const int right = platform::ui::twipsToPixels(s.Extra_Width);
    list_->resize(list_->width() + right, list_->height() + down);
    for (QWidget* w : std::as_const(searchRow_))
        w->move(w->x(), w->y() + down);
    for (QWidget* w : buttons)
        w->move(w->x() + right, w->y());
}

void RegisterListForm::loadRegister(platform::db::SqlFilter& documentFilter, const QString& select,
                                    const QString& order, const QList<QWidget*>& buttons) {
    core::SharedState& s = core::shared();
    setWindowState(windowState() | Qt::WindowMaximized);
    // Period_Filter is not reset with the other query state, so a period chosen before the window
    // opens already narrows the first query.
    documentFilter = {};
    s.Document_Mode = 1;
    s.Register_Sql = select;
    s.Register_Order = order;
    // The order counts: formatList sets the columns that the split and the remembered layout then
    // work on. With a goOn for each step, one that fails does not keep the later ones from
    // running.
    goOn([this] { openRegister(); });
    goOn([this] { formatList(); });
    goOn([this, &buttons] { resizeToScreen(buttons); });
    // The document number and date stay in view while the other columns scroll.
    goOn([this] { list_->setSplit(2); });
    goOn([this] { list_->loadLayout(listLayoutFile(), listLayoutName()); });
}

void RegisterListForm::unloadRegister(platform::db::SqlFilter& documentFilter) {
    core::SharedState& s = core::shared();
    goOn([this] { bindRows(nullptr); });
    goOn([this] { list_->saveLayout(listLayoutFile(), listLayoutName()); });
    // The next register reads the same shared fields, and loadRegister overwrites only the text
    // and the order. A period left here would therefore narrow that register's rows as well.
    s.Register_Sql.clear();
    s.Period_Filter = {};
    s.Register_Order.clear();
    documentFilter = {};
}

void RegisterListForm::setListControls(platform::grid::Grid* list, QLabel* status) {
    list_ = list;
    status_ = status;
    list_->events().headClick = [this](int col) { goOn([this, col] { sortOnColumn(col); }); };
}

// Needs Register_Sql and Register_Order to be set already. When the connection is missing or
// closed, or the query raises, bindRows is not reached and the rows bound earlier stay in the
// list; a caller that wants an empty list after a failure releases them first, as initialSort
// does.
void RegisterListForm::openRegister() {
    const core::SharedState& s = core::shared();
    const auto& connection = s.Company_Connection;
    if (!connection || !connection->isOpen())
        throw Error::standard(err::ObjectClosed, objectName());
    const RegisterStatement statement = registerStatement(s.Register_Sql, s.Period_Filter, s.Register_Order);
    auto rows = connection->query(statement.sql, statement.params);
    rows->setReadOnly();
    bindRows(std::move(rows));
}

// The one place where the list's rows change, so that the grid, the listener and
// Register_Recordset stay together. The old listener goes before its recordset is replaced, since
// its id means nothing to the new one; 0 stands for no listener. A null `rows` empties the list.
void RegisterListForm::bindRows(std::shared_ptr<Recordset> rows) {
    if (Register_Recordset && rowsListener_)
        Register_Recordset->removeListener(rowsListener_);
    rowsListener_ = 0;
    Register_Recordset = std::move(rows);
    list_->setRecordset(Register_Recordset);
    if (Register_Recordset)
        rowsListener_ = Register_Recordset->addListener([this](RecordsetEvent event) {
            if (event == RecordsetEvent::PositionMoved || event == RecordsetEvent::RowsReset)
                showCurrentRow();
        });
    // The listener hears only later events, so the row on which the new rows open is shown by this
    // direct call.
    showCurrentRow();
}

void RegisterListForm::formatList() {
    // This runs again at each initialSort, so the old captions must go or they would appear twice.
    searchColumn_->clear();
    list_->setListMode(true);
    list_->setAllowAddNew(false);
    list_->setAllowUpdate(false);
    list_->setAllowDelete(false);
    core::Apply_Grid_Colors(*list_);
    list_->setHeadingsBold(true);
    // Captions wider than their narrow columns wrap on a second line rather than being cut.
    list_->setHeadingLines(2);
    // The grid keeps these columns through every re-sort, filter and re-read.
    list_->setColumns(registerGridColumns(columns()));
    // Item i of the combo stands for column i (captions may repeat: the item's place decides).
    searchColumn_->addItems(searchColumnCaptions(columns()));
    // Filling an empty combo makes Qt select its first item. Back at -1 its text is blank, and
    // searchEntriesGiven refuses a search until the user picks a column.
    searchColumn_->setCurrentIndex(-1);
}

void RegisterListForm::refreshRows() {
    if (!Register_Recordset)
        return;
    Recordset& rows = *Register_Recordset;
    const bool onRow = !rows.bof() && !rows.eof();
    const int mark = onRow ? rows.bookmark() : 0;
    // The key values are copied before the requery, as the current row can no longer be relied on
    // after it. Key fields that the rows do not have are left out, so the remaining ones decide
    // alone.
    QList<QPair<int, QVariant>> key;
    if (onRow)
        for (const QString& field : keyFields())
            if (const int index = rows.fieldIndex(field); index >= 0)
                key.append({index, rows.value(index)});
    rows.requery();
    if (!onRow)
        return;
    // Rows added or deleted meanwhile (here or on another workstation) move the others: the document
    // itself is looked for first.
    if (!key.isEmpty() && rows.find(
                              [key](const platform::db::Row& row) {
                                  // A Null in a key field counts as no match, even when the
                                  // remembered value was Null too. Such a document is found again
                                  // only by its place, through the bookmark below.
                                  for (const auto& [index, value] : key)
                                      if (row.isNull(index) || row.value(index) != value)
                                          return false;
                                  return true;
                              },
                              true))
        return;
    try {
        rows.setBookmark(mark);
    } catch (const Error&) {
        // The row at that place is gone (the last one was deleted) or filtered out: the last row shown.
        if (rows.recordCount() > 0)
            rows.moveLast();
    }
}

QVariant RegisterListForm::currentValue(const QString& field) const {
    if (!Register_Recordset || Register_Recordset->bof() || Register_Recordset->eof())
        return {};
    return Register_Recordset->value(field);
}

QString RegisterListForm::columnCaption(const QString& field) const {
    for (const RegisterColumn& c : columns())
        if (field.compare(QLatin1String(c.field), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(c.caption);
    return field;
}

// The position is turned into a field name through the grid's own column, so the result follows
// the grid's columns and not the field order of the recordset.
QVariant RegisterListForm::currentColumnValue(int column) const {
    if (column < 0 || column >= list_->gridColumnCount())
        return {};
    return currentValue(list_->gridColumn(column).dataField);
}

void RegisterListForm::showCurrentRow() {
    // Without a current row the line keeps what it shows.
    if (!Register_Recordset || Register_Recordset->bof() || Register_Recordset->eof())
        return;
    setStatus(currentRowLine(currentColumnValue(0), currentColumnValue(1)));
}

void RegisterListForm::setStatus(const QString& text) {
    status_->setText(text);
    // A long document number widens the line rather than cutting it.
    status_->resize(std::max(look::pixels(5055, 240).width(), status_->sizeHint().width()),
                    status_->height());
}

void RegisterListForm::sortOnColumn(int column) {
    if (!Register_Recordset || column < 0 || column >= list_->gridColumnCount())
        return;
    Register_Recordset->sort({list_->gridColumn(column).dataField});
}

// The rows are released first so that a failed query leaves an empty list instead of the old rows.
// The failure is kept aside while the columns are rebuilt, and thrown only at the end.
void RegisterListForm::initialSort() {
    setInitialQuery();
    bindRows(nullptr);
    // The rows come again from the server in the default order; the heading sort and the filter are gone.
    std::optional<ErrorInfo> failure;
    guarded([this] { openRegister(); }, [&failure](const ErrorInfo& e) { failure = e; });
    // The whole file is removed, with whatever layouts it holds, and formatList then gives the
    // columns their defined widths again. unloadRegister writes a new layout when the window
    // closes.
    if (core::File_Exists(listLayoutFile()))
        QFile::remove(listLayoutFile());
    formatList();
    if (failure)
        throw Error(*failure);
}

// The second test runs only when the first one passes, so a user who left both boxes blank is told
// about the column alone.
bool RegisterListForm::searchEntriesGiven() const {
    return !core::Is_Blank(searchColumn_->currentText(), QStringLiteral("Coloana de cautare"), true) &&
           !core::Is_Blank(searchValue_->text(), QStringLiteral("Expresie de cautare"), true);
}

std::optional<platform::db::Predicate> RegisterListForm::typedCriterion(bool forFilter) const {
    const int column = searchColumn_->currentIndex();
    if (!Register_Recordset || column < 0 || column >= list_->gridColumnCount())
        return std::nullopt;
    return registerCriterion(*Register_Recordset, list_->gridColumn(column).dataField, searchValue_->text(),
                             forFilter ? RegisterMatch::Filter : RegisterMatch::Search);
}

void RegisterListForm::search() {
    if (!searchEntriesGiven())
        return;
    const auto criterion = typedCriterion(false);
    if (!criterion)
        return;
    Recordset& rows = *Register_Recordset;
    const bool onRow = !rows.bof() && !rows.eof();
    // The place is noted before the search moves through the rows. Without a current row there is
    // nothing to go back to, and a failed search restores nothing.
    const int mark = onRow ? rows.bookmark() : 0;
    // Every search starts from the first row; one that finds nothing leaves the list where it was.
    if (rows.find(*criterion, true))
        showCurrentRow();
    else if (onRow)
        rows.setBookmark(mark);
}

void RegisterListForm::filter() {
    // The rows are tested here as well as in typedCriterion, because their count is read below
    // even when there is no criterion.
    if (!searchEntriesGiven() || !Register_Recordset)
        return;
    // A text that cannot be a value of the column leaves the filter as it was, and shows its count.
    if (const auto criterion = typedCriterion(true))
        Register_Recordset->filter(*criterion);
    // The count is written last: a row event raised by the filtering makes the listener put the
    // selection line there. The next move to another row replaces the count in the same way.
    setStatus(filteredCountLine(Register_Recordset->recordCount()));
}

void RegisterListForm::exportToExcel() {
    if (!Register_Recordset)
        return;
    // A copy of its own, so that the list keeps its current row.
    auto copy = Register_Recordset->clone();
    core::Export_To_Excel(copy);
}

} // namespace qo::documents

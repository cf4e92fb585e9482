// The grid's editing: cell edits into the row's pending values, the row-leave gate, keys and mouse.
#include "platform/grid/grid.h"

#include "platform/db/criteria.h"
#include "platform/db/field_value.h"
#include "platform/db/recordset.h"
#include "platform/dialogs/dialog_service.h"
#include "platform/grid/cell_text.h"
#include "platform/grid/drop_down_popup.h"
#include "platform/grid/recordset_model.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QTimer>

namespace qo::platform::grid {

namespace {
// Keys that, pressed inside an editor, finish the cell edit and are then passed to the table to
// change rows.
bool isVerticalMove(int key) {
    return key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
}
} // namespace

// The grid-wide and column-wide bars come first, then the row decides: the new-row line depends on
// allowAdd_, an existing row on allowUpdate_.
bool Grid::isCellEditable(int row, int col) const {
    if (browse_ || list_ || !recordset() || col < 0 || col >= gridColumnCount())
        return false;
    if (gridColumn(col).locked || model_->fieldOf(col) < 0 || !recordset()->isUpdatable())
        return false;
    if (model_->isNewRowLine(row))
        return allowAdd_;
    const auto& rs = recordset();
    // A row being added takes values even where existing rows may not be changed.
    if (rs->editMode() == db::EditMode::Add && rs->absolutePosition() == row + 1)
        return true;
    return allowUpdate_;
}

// Puts the recordset on a data row. Recordset positions count from 1 and grid rows from 0, so row
// 4 is position 5. The new-row line is out of range and gives false, as does a move that throws.
bool Grid::positionOn(int row) {
    const auto& rs = recordset();
    if (!rs || row < 0 || row >= model_->dataRowCount())
        return false;
    if (rs->absolutePosition() == row + 1)
        return true;
    QScopedValueRollback<bool> guard(moving_, true);
    try {
        rs->setAbsolutePosition(row + 1);
    } catch (const Error&) {
        return false;
    }
    return true;
}

// Turns a thrown Error into a data error event and a false result, so callers can stop without
// handling exceptions. The operation passed in selects the error code reported.
bool Grid::runDataOperation(DataOperation operation, const std::function<void()>& action) {
    try {
        action();
    } catch (const Error& e) {
        raiseDataError(dataErrorOf(e.info(), operation), e.description());
        return false;
    }
    return true;
}

// The handler receives the response by reference; changing it from Display suppresses the message
// box. With no handler the box appears unless the code is None.
void Grid::raiseDataError(int code, const QString& text) {
    int response = dataresponse::Display;
    if (events_.error)
        events_.error(code, text, response);
    if (response == dataresponse::Display && code != dataerr::None)
        dialogs::msgBox(text, dialogs::Buttons::Ok, dialogs::Icon::Exclamation);
}

// Runs before an editor opens or a box is ticked. beforeColEdit comes first, so a refusal there
// leaves no added row behind.
bool Grid::startCell(const QModelIndex& index) {
    const int row = index.row();
    const int col = index.column();
    bool cancel = false;
    if (events_.beforeColEdit)
        events_.beforeColEdit(col, cancel);
    if (cancel)
        return false;
    if (model_->isNewRowLine(row)) {
        if (events_.beforeInsert)
            events_.beforeInsert();
        QScopedValueRollback<bool> quiet(syncing_, true);
        if (!runDataOperation(DataOperation::WriteRow, [&] {
                QScopedValueRollback<bool> guard(moving_, true);
                recordset()->addNew();
            }))
            return false;
        // addNew() can shift the view's current cell, so the index is made afresh and selected
        // again with quiet_ set.
        const QModelIndex cell = model_->index(row, col);
        QScopedValueRollback<bool> silent(quiet_, true);
        if (currentIndex() != cell)
            selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect);
    }
    return true;
}

// Runs beforeColUpdate and then stores the value in the row's pending changes. With write false
// the handler still runs and can refuse, but nothing is stored.
bool Grid::writeCell(int row, int col, const QVariant& value, bool write) {
    const auto& rs = recordset();
    const int field = model_->fieldOf(col);
    if (!rs || field < 0)
        return false;
    const QVariant old = model_->value(row, col);
    bool cancel = false;
    bool replaced = false;
    if (events_.beforeColUpdate) {
        // While the handler runs, these members let writeCurrentCell() recognise a write to this
        // very cell and set the local flag. The rollbacks matter because commitReplaced_ points at
        // a local variable that must not be reached after this block.
        QScopedValueRollback<int> atRow(committingRow_, row);
        QScopedValueRollback<int> atCol(committingCol_, col);
        QScopedValueRollback<bool*> written(commitReplaced_, &replaced);
        events_.beforeColUpdate(col, old, cancel);
    }
    // The handler may have moved the recordset, so it is put back on the row before anything is
    // written.
    if (cancel || !positionOn(row))
        return false;
    // A look-up or pick list that wrote the cell itself decided its value: the typed text is dropped.
    if (replaced || !write)
        return true;
    return runDataOperation(DataOperation::SetValue, [&] { rs->setValue(field, value); });
}

// Called once per editor, after it has been filled, so the text read here is the cell's original
// text.
void Grid::editorOpened(QWidget* editor, const QModelIndex& index) {
    editor_ = editor;
    editIndex_ = index;
    auto* line = qobject_cast<QLineEdit*>(editor);
    editStartText_ = line ? line->text() : QString();
    editTyped_ = false;
    if (line)
        connect(line, &QLineEdit::textEdited, this, &Grid::onEditorTextEdited);
}

QString Grid::editorText() const {
    auto* line = qobject_cast<QLineEdit*>(editor_.data());
    return line ? line->text() : QString();
}

// Typing counts as a change even when the text ends up as it began; text set by code counts only
// if it differs from the start.
bool Grid::cellChanged() const {
    return editor_ && (editTyped_ || editorText() != editStartText_);
}

bool Grid::rowChanged() const {
    const auto& rs = recordset();
    return rs && rs->editMode() != db::EditMode::None;
}

void Grid::onEditorTextEdited(const QString& text) {
    if (!editIndex_.isValid())
        return;
    editTyped_ = true;
    const int col = editIndex_.column();
    if (gridColumn(col).dropDown)
        followDropDown(text);
    if (events_.change)
        events_.change(col);
}

// Moves the drop-down's recordset to the row whose column 0 begins with the typed text. Without a
// match it returns to the earlier position, provided there was one (1 or more). Empty text leaves
// the list where it is.
void Grid::followDropDown(const QString& text) {
    const auto& list = gridColumn(editIndex_.column()).dropDown;
    if (!list || list->fieldCount() == 0 || text.isEmpty())
        return;
    const auto match = db::Criterion::fromTyped(list->field(0), text, db::TextMatch::BeginsWith, QLocale());
    if (!match)
        return;
    const int before = list->absolutePosition();
    if (!list->find(*match, true) && before >= 1)
        list->setAbsolutePosition(before);
}

// The members are cleared before Qt closes the widget, so events raised by the closing find no
// edit in progress. closingEditor_ tells the closeEditor() override that the grid itself is
// closing it.
void Grid::closeEditorWidget() {
    QWidget* editor = editor_;
    editor_ = nullptr;
    editIndex_ = QPersistentModelIndex();
    closePopup(false);
    if (!editor)
        return;
    QScopedValueRollback<bool> guard(closingEditor_, true);
    // Focus is read before the close and given back to the grid only if the editor had it, so an
    // edit ended by clicking elsewhere does not pull focus back.
    const bool hadFocus = editor->hasFocus();
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    if (hadFocus)
        setFocus(Qt::OtherFocusReason);
}

void Grid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) {
    // Qt closing an editor on its own (the rows went away): the grid forgets it without writing.
    if (!closingEditor_ && editor == editor_) {
        editor_ = nullptr;
        editIndex_ = QPersistentModelIndex();
        closePopup(false);
    }
    QTableView::closeEditor(editor, hint);
}

void Grid::commitData(QWidget*) {
    // Written by finishCellEdit(), never behind the grid's back.
}

void Grid::abandonCellEdit() {
    if (editor_)
        closeEditorWidget();
}

// True means no edit stands in the way any more; false means the text was refused and the editor
// stays open, or that a finish is already running. Callers must stop their move or action on
// false.
bool Grid::finishCellEdit() {
    if (!editor_)
        return true;
    if (finishing_)
        return false;
    QScopedValueRollback<bool> guard(finishing_, true);
    const int row = editIndex_.row();
    const int col = editIndex_.column();
    const QString text = editorText();
    // For a cell opened on "10": left untouched, only afterColEdit runs; changed and typed back to
    // "10", the update events run but nothing is stored; changed to "12", the text is converted
    // and stored.
    if (text == editStartText_ && !editTyped_) {
        closeEditorWidget();
        if (events_.afterColEdit)
            events_.afterColEdit(col);
        return true;
    }
    // The old text typed again is still an update of the cell (its handlers run), with nothing to write.
    if (text == editStartText_) {
        if (!writeCell(row, col, QVariant(), false)) {
            if (editor_)
                editor_->setFocus();
            return false;
        }
        closeEditorWidget();
        if (events_.afterColUpdate)
            events_.afterColUpdate(col);
        if (events_.afterColEdit)
            events_.afterColEdit(col);
        return true;
    }
    const int field = model_->fieldOf(col);
    const TypedValue typed =
        valueFromTyped(text, recordset()->field(field), gridColumn(col).emptyStoresNull, QLocale());
    // Text that does not convert to the field's type is reported before beforeColUpdate runs, so
    // that handler is not asked about it.
    if (typed.dataError != dataerr::None) {
        raiseDataError(typed.dataError, err::standardText(err::FieldValue));
        if (editor_)
            editor_->setFocus();
        return false;
    }
    if (!writeCell(row, col, typed.value)) {
        // The handlers may have closed the editor meanwhile, so it is tested again before it gets
        // the focus.
        if (editor_)
            editor_->setFocus();
        return false;
    }
    // Closing first means the after-events see the finished cell and may start another edit.
    closeEditorWidget();
    if (events_.afterColUpdate)
        events_.afterColUpdate(col);
    if (events_.afterColEdit)
        events_.afterColEdit(col);
    return true;
}

// The gate for leaving a row: finishes the open cell, then saves the pending row. True means the
// caller may move on, also when there was nothing to save; false means it must stay.
bool Grid::commitRow() {
    if (editor_ && !finishCellEdit())
        return false;
    const auto& rs = recordset();
    if (!rs || rs->editMode() == db::EditMode::None)
        return true;
    try {
        // Checked before beforeUpdate, so an untouched new row is dropped without any update or
        // insert event. This can reduce the row count, which callers that move afterwards allow
        // for.
        if (rs->editMode() == db::EditMode::Add && !rs->rowHasPendingChanges()) {
            rs->cancelUpdate(); // a new row nobody typed into
            return true;
        }
    } catch (const Error&) {
        return false;
    }
    bool cancel = false;
    if (events_.beforeUpdate)
        events_.beforeUpdate(cancel);
    if (cancel)
        return false;
    // Read before update(), because a successful save can end the Add mode that afterInsert
    // depends on.
    const bool adding = rs->editMode() == db::EditMode::Add;
    if (!runDataOperation(DataOperation::WriteRow, [&] { rs->update(); }))
        return false;
    if (events_.afterUpdate)
        events_.afterUpdate();
    if (adding && events_.afterInsert)
        events_.afterInsert();
    return true;
}

// Drops the open cell first, then the pending row. A failing cancel is swallowed, so the caller
// gets no sign of it.
void Grid::discardRowChanges() {
    abandonCellEdit();
    const auto& rs = recordset();
    if (!rs || rs->editMode() == db::EditMode::None)
        return;
    try {
        QScopedValueRollback<bool> silent(quiet_, true);
        rs->cancelUpdate();
    } catch (const Error&) {
    }
}

// Cancels the grid's own row, then the pending edit of escapeMain_ if one is set. Without it the
// second step looks at the grid's own recordset again, which normally has nothing left to cancel.
void Grid::escapeRow() {
    discardRowChanges();
    const auto& main = escapeMain_ ? escapeMain_ : recordset();
    if (main && main->editMode() != db::EditMode::None) {
        try {
            QScopedValueRollback<bool> silent(quiet_, true);
            main->cancelUpdate();
        } catch (const Error&) {
        }
    }
}

// Moves the current cell only after the open edit, and on a change of row the pending row, has
// been accepted.
bool Grid::setCurrentCell(int row, int col) {
    const QModelIndex target = model_->index(row, col);
    if (!target.isValid())
        return false;
    if (editor_ && editIndex_ != target && !finishCellEdit())
        return false;
    if (currentIndex().isValid() && currentIndex().row() != row) {
        // Saving can shorten the grid: if an unused new row goes and the count falls from 6 to 5,
        // a target row of 5 no longer exists and the move fails.
        const int rows = model_->rowCount();
        if (!commitRow())
            return false;
        if (rows != model_->rowCount() && row >= model_->rowCount())
            return false;
    }
    // The index is built again because the save may have changed the model since target was made.
    setCurrentIndex(model_->index(row, col));
    return true;
}

// Reports failures through the error event and returns false; setCellValueOrRaise() does the same
// write but lets the Error reach its caller.
bool Grid::setCellValue(int col, const QVariant& value) {
    if (!recordset() || model_->fieldOf(col) < 0 || currentRowNumber() < 0)
        return false;
    DataOperation stage = DataOperation::SetValue;
    try {
        writeCurrentCell(col, value, stage);
    } catch (const Error& e) {
        raiseDataError(dataErrorOf(e.info(), stage), e.description());
        return false;
    }
    return true;
}

void Grid::setCellValueOrRaise(int col, const QVariant& value) {
    DataOperation stage = DataOperation::SetValue;
    writeCurrentCell(col, value, stage);
}

// Writes to the current row without raising beforeColUpdate or afterColUpdate. stage follows the
// step in progress, so a caller that catches an Error can tell a failed row addition from a failed
// value.
void Grid::writeCurrentCell(int col, const QVariant& value, DataOperation& stage) {
    static const QString source = QStringLiteral("Grid");
    const auto& rs = recordset();
    const int field = model_->fieldOf(col);
    if (!rs || field < 0)
        throw Error::standard(err::UnknownField, source);
    const int row = currentRowNumber();
    if (row < 0)
        throw Error::standard(err::NoCurrentRecord, source);
    if (model_->isNewRowLine(row)) {
        if (events_.beforeInsert)
            events_.beforeInsert();
        QScopedValueRollback<bool> quiet(syncing_, true);
        QScopedValueRollback<bool> guard(moving_, true);
        stage = DataOperation::WriteRow;
        rs->addNew();
        // The added row takes the new-row line's place; the view moved its current cell down with the
        // inserted row: it stays on the added row, so that the next write does not add another.
        const QModelIndex cell = model_->index(row, std::max(0, currentColumnNumber()));
        QScopedValueRollback<bool> silent(quiet_, true);
        if (currentIndex() != cell)
            selectionModel()->setCurrentIndex(cell, QItemSelectionModel::ClearAndSelect);
    }
    if (!positionOn(row))
        throw Error::standard(err::NoCurrentRecord, source);
    stage = DataOperation::SetValue;
    // An empty string for a non-text field is stored as an empty QVariant: "" into a number field
    // clears it, while "" into a text field stays "".
    const bool blankIntoNonText = value.typeId() == QMetaType::QString && value.toString().isEmpty() &&
                                  !db::isTextType(rs->field(field).adoType);
    rs->setValue(field, blankIntoNonText ? QVariant() : value);
    // A beforeColUpdate handler has written the cell being committed, so writeCell() must drop the
    // typed text instead of overwriting this value.
    if (commitReplaced_ && row == committingRow_ && col == committingCol_)
        *commitReplaced_ = true;
    // An editor open on this cell is refreshed, or its old text would be taken as the user's entry
    // when the edit finishes. setText() does not emit textEdited, so no change event follows.
    if (editor_ && editIndex_.row() == row && editIndex_.column() == col) {
        if (auto* line = qobject_cast<QLineEdit*>(editor_.data()))
            line->setText(editText(model_->value(row, col), QLocale()));
    }
}

QVariant Grid::cellValue(int col) const {
    const int row = currentRowNumber();
    return row < 0 ? QVariant() : model_->value(row, col);
}

// An open cell edit is dropped without being written. A row still being added is cancelled rather
// than deleted, and raises no delete events.
bool Grid::deleteCurrentRow() {
    const auto& rs = recordset();
    const int row = currentRowNumber();
    if (!rs || !allowDelete_ || row < 0 || model_->isNewRowLine(row))
        return false;
    abandonCellEdit();
    if (rs->editMode() == db::EditMode::Add) {
        discardRowChanges(); // never saved: it just goes
        return true;
    }
    bool cancel = false;
    if (events_.beforeDelete)
        events_.beforeDelete(cancel);
    if (cancel || !positionOn(row))
        return false;
    const int col = currentColumnNumber();
    if (!runDataOperation(DataOperation::DeleteRow, [&] {
            // The current cell's move during the delete is silenced; the row change is announced
            // once, by hand, after afterDelete.
            QScopedValueRollback<bool> silent(quiet_, true);
            rs->deleteRow();
        }))
        return false;
    if (events_.afterDelete)
        events_.afterDelete();
    // Another row is current now, even where it took the deleted one's place.
    if (events_.rowColChange)
        events_.rowColChange(row, col);
    Q_EMIT rowColChanged(row, col);
    return true;
}

// A complete edit without an editor: it starts the cell, writes the opposite value and raises the
// same after-events as a typed edit. Any open editor must finish first.
bool Grid::toggleCheck(const QModelIndex& index) {
    if (!index.isValid() || !(model_->flags(index) & Qt::ItemIsEditable))
        return false;
    if (editor_ && !finishCellEdit())
        return false;
    if (!startCell(index))
        return false;
    const int row = index.row();
    const int col = index.column();
    // A ticked value becomes 0 and anything else 1, so a stored -1, being non-zero, goes to 0.
    const QVariant next = isTicked(model_->value(row, col)) ? 0 : 1;
    if (!writeCell(row, col, next))
        return false;
    if (events_.afterColUpdate)
        events_.afterColUpdate(col);
    if (events_.afterColEdit)
        events_.afterColEdit(col);
    return true;
}

// Stands between Qt's edit triggers and the editor so that startCell() can refuse or add a row
// first. Other triggers, check-box columns and calls during an open edit go straight to Qt.
bool Grid::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) {
    if (!index.isValid())
        return false;
    if (editor_)
        return QTableView::edit(index, trigger, event);
    const bool starting =
        trigger == QAbstractItemView::DoubleClicked || trigger == QAbstractItemView::EditKeyPressed ||
        trigger == QAbstractItemView::AnyKeyPressed || trigger == QAbstractItemView::AllEditTriggers;
    if (!starting || gridColumn(index.column()).checkBox)
        return QTableView::edit(index, trigger, event);
    // AllEditTriggers is what Qt passes when code calls edit(index), so such a call skips the
    // trigger settings; the cell must still be editable.
    if (trigger != QAbstractItemView::AllEditTriggers && !(editTriggers() & trigger))
        return false;
    if (!(model_->flags(index) & Qt::ItemIsEditable))
        return false;
    if (!startCell(index))
        return false;
    // startCell() may have added a row, so the index is made again from its row and column.
    const QModelIndex cell = model_->index(index.row(), index.column());
    // The key that starts the edit goes on into the editor; it already passed KeyDown and KeyPress.
    QScopedValueRollback<bool> forwarding(finishing_, true);
    return QTableView::edit(cell, trigger, event);
}

// The handler gets the key code by reference and sets it to 0 to swallow the key; the result is
// then true and the caller goes no further.
bool Grid::handleKeyDown(QKeyEvent* event, bool) {
    int code = vbKeyCode(event->key());
    if (!code || !events_.keyDown)
        return false;
    events_.keyDown(code, vbShift(event->modifiers()));
    return code == 0;
}

bool Grid::editorEvent(QWidget* editor, QEvent* event) {
    if (editor != editor_)
        return false;
    if (event->type() == QEvent::FocusOut) {
        auto* focus = static_cast<QFocusEvent*>(event);
        QWidget* now = QApplication::focusWidget();
        // Focus lost to another window, a popup or the grid and its children is no end of the
        // edit. Any other loss finishes it.
        if (finishing_ || focus->reason() == Qt::ActiveWindowFocusReason ||
            focus->reason() == Qt::PopupFocusReason || (popup_ && popup_->isVisible()) ||
            (now && (now == this || isAncestorOf(now))))
            return false;
        // Focus cannot be taken back reliably while it is still changing hands, so a refused edit
        // asks for it on the next turn of the event loop. The captured pointer is tested in case
        // the editor has gone by then.
        if (!finishCellEdit() && editor_)
            QTimer::singleShot(0, editor_, [e = editor_] {
                if (e)
                    e->setFocus();
            });
        return false;
    }
    if (event->type() == QEvent::ShortcutOverride) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Accepting the override makes Escape and Enter arrive as key presses here instead of
        // firing a shortcut of the window.
        if (key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter) {
            event->accept();
            return true;
        }
        return false;
    }
    // finishing_ is also set while edit() forwards the key that opened the editor, so that key
    // reaches the text without raising its events twice.
    if (event->type() != QEvent::KeyPress || finishing_)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    if (handleKeyDown(key, true))
        return true;
    switch (key->key()) {
    case Qt::Key_Escape:
        abandonCellEdit();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        finishCellEdit();
        return true;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        if (finishCellEdit()) {
            // The base class gets a copy directly, bypassing Grid::keyPressEvent(), so KeyDown is
            // not raised a second time. Without Tab navigation, focus leaves the grid: forward for
            // Tab, backward for Backtab or Shift.
            if (tabKeyNavigation()) {
                QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text());
                QTableView::keyPressEvent(&copy);
            } else {
                focusNextPrevChild(key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier));
            }
        }
        return true;
    default:
        break;
    }
    // Tested before the plain vertical keys, since Alt+Down would otherwise finish the edit and
    // move down a row.
    if (key->key() == Qt::Key_Down && (key->modifiers() & Qt::AltModifier)) {
        openDropDown();
        return true;
    }
    if (isVerticalMove(key->key())) {
        // The table's handling calls moveCursor(), which saves the row before leaving it. A
        // refused cell keeps the editor, and the key is consumed either way.
        if (finishCellEdit()) {
            QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text());
            QTableView::keyPressEvent(&copy);
        }
        return true;
    }
    int ascii = vbKeyAscii(*key);
    if (ascii && events_.keyPress) {
        events_.keyPress(ascii);
        if (ascii == 0)
            return true;
    }
    return false;
}

// Keys pressed on the grid itself pass KeyDown, then KeyPress, then the grid's own actions, then
// Qt. A handler that zeroes the key stops everything after it.
void Grid::keyPressEvent(QKeyEvent* event) {
    if (handleKeyDown(event, false)) {
        event->accept();
        return;
    }
    const int key = event->key();
    const bool readOnly = list_ || browse_;
    // In this mode Escape cancels the row before KeyPress is reached, so that handler does not see
    // the key.
    if (key == Qt::Key_Escape && escapeThenEscape_ && !readOnly) {
        escapeRow();
        event->accept();
        return;
    }
    int ascii = vbKeyAscii(*event);
    if (ascii && ascii != 9 && events_.keyPress) {
        events_.keyPress(ascii);
        if (ascii == 0) {
            event->accept();
            return;
        }
    }
    // Accepted without action so that Escape does not travel on to the parent, where a dialog
    // would close on it.
    if (key == Qt::Key_Escape) {
        event->accept();
        return;
    }
    if (key == Qt::Key_Delete && allowDelete_ && !readOnly) {
        deleteCurrentRow();
        event->accept();
        return;
    }
    if (key == Qt::Key_Space && currentIndex().isValid() && gridColumn(currentIndex().column()).checkBox) {
        toggleCheck(currentIndex());
        event->accept();
        return;
    }
    if (key == Qt::Key_Down && (event->modifiers() & Qt::AltModifier)) {
        openDropDown();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

// Keyboard moves within a row pass freely; leaving the row needs the cell and the row accepted,
// and a refusal returns the current cell so the cursor stays.
QModelIndex Grid::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
    QModelIndex target = QTableView::moveCursor(cursorAction, modifiers);
    const QModelIndex current = currentIndex();
    if (!target.isValid() || !current.isValid() || target.row() == current.row())
        return target;
    if (editor_ && !finishCellEdit())
        return current;
    const int rows = model_->rowCount();
    if (!commitRow())
        return currentIndex();
    // The save added or removed rows, so the first target may be out of date and is worked out
    // again.
    if (rows != model_->rowCount())
        target = QTableView::moveCursor(cursorAction, modifiers);
    return target;
}

// A click elsewhere must first get the open cell accepted, and a click on another row the pending
// row too. On refusal the press is consumed, so the current cell does not move.
void Grid::mousePressEvent(QMouseEvent* event) {
    const QPoint pos = event->position().toPoint();
    const QModelIndex index = indexAt(pos);
    if (editor_ && index != QModelIndex(editIndex_) && !finishCellEdit()) {
        if (editor_)
            editor_->setFocus();
        event->accept();
        return;
    }
    // The button answers only in the cell that is already current; the click that makes a cell
    // current does not press it.
    if (index.isValid() && index == currentIndex() && cellButtonHit(index, pos)) {
        if (events_.buttonClick)
            events_.buttonClick(index.column());
        event->accept();
        return;
    }
    if (index.isValid() && currentIndex().isValid() && index.row() != currentIndex().row() && !commitRow()) {
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

void Grid::mouseDoubleClickEvent(QMouseEvent* event) {
    if (events_.dblClick)
        events_.dblClick();
    QTableView::mouseDoubleClickEvent(event);
}

// An editor is opened first if there is none, because the picked value goes into it as text. False
// means there is no drop-down or the cell refused to be edited.
bool Grid::openDropDown() {
    const QModelIndex index = editor_ ? QModelIndex(editIndex_) : currentIndex();
    if (!index.isValid() || !gridColumn(index.column()).dropDown)
        return false;
    if (!editor_ && !edit(index, QAbstractItemView::EditKeyPressed, nullptr))
        return false;
    closePopup(false);
    const GridColumn& column = gridColumn(index.column());
    auto* popup = new DropDownPopup(column.dropDown, column.dropDownColumns, this);
    popup->listModel()->setRowColors(model_->evenRowColor(), model_->oddRowColor());
    popup->listModel()->setAlternating(model_->alternating());
    popup->setPalette(palette()); // the highlighted row as the grid's
    popup_ = popup;
    // The pick only fills the editor; the value is stored later by finishCellEdit(), so it passes
    // the same checks and events as typed text.
    connect(popup, &DropDownPopup::picked, this, [this](int row) {
        if (!popup_)
            return;
        auto* list = static_cast<DropDownPopup*>(popup_.data())->listModel();
        auto* line = qobject_cast<QLineEdit*>(editor_.data());
        if (line) {
            const auto& rs = list->recordset();
            rs->setAbsolutePosition(row + 1);
            line->setText(editText(rs->value(0), QLocale()));
            // Raised by hand, because setText() does not emit the textEdited signal that normally
            // leads to it.
            if (events_.change && editIndex_.isValid())
                events_.change(editIndex_.column());
        }
        closePopup(true);
    });
    const QRect cell = visualRect(index);
    popup->move(viewport()->mapToGlobal(cell.bottomLeft()));
    // At least as wide as the cell: a cell 120 wide without list columns gives a popup 200 wide,
    // and one 250 wide gives 250.
    popup->resize(qMax(cell.width(), column.dropDownColumns.isEmpty() ? 200 : popup->columnsWidth()), 160);
    popup->show();
    popup->setFocus(Qt::PopupFocusReason);
    return true;
}

// The pointer is cleared before the close, so a nested call finds nothing to do. take returns the
// focus to the editor after a pick.
void Grid::closePopup(bool take) {
    if (!popup_)
        return;
    QWidget* popup = popup_;
    popup_ = nullptr;
    popup->close();
    if (take && editor_)
        editor_->setFocus(Qt::PopupFocusReason);
}

} // namespace qo::platform::grid

/*
 * Ties an editable combo to a recordset table and keeps row_ in step with the text. Text changes
 * reach resolveRow through onTextChanged, while the setters that disturb the text raise
 * settingText_, put the text back and then resolve once themselves. A model reset resolves too.
 * Typing and picking set typedByUser_ differently, and acceptsLeaving combines that flag with row_
 * to decide whether the focus may go.
 */
#include "platform/grid/multi_column_combo.h"

#include "platform/db/recordset.h"
#include "platform/forms/form.h"
#include "platform/grid/cell_text.h"
#include "platform/grid/column_width.h"
#include "platform/grid/grid_delegate.h"
#include "platform/grid/recordset_model.h"
#include "platform/ui/colors.h"
#include "platform/ui/fonts.h"

#include <QCompleter>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QTableView>

namespace qo::platform::grid {

MultiColumnCombo::MultiColumnCombo(QWidget* parent)
    : QComboBox(parent), model_(new RecordsetModel(this)), view_(new QTableView(this)) {
    // Must come before the completer and the line edit connections, since a combo has a line edit
    // only while it is editable.
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::SingleSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->verticalHeader()->hide();
    view_->setWordWrap(false);
    view_->setItemDelegate(new CentredCheckDelegate(view_));
    setView(view_);
    setModel(model_);
    auto* completer = new QCompleter(model_, this);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    completer->setCompletionMode(QCompleter::InlineCompletion);
    completer->setCompletionRole(Qt::DisplayRole);
    setCompleter(completer);
    connect(this, &QComboBox::editTextChanged, this, &MultiColumnCombo::onTextChanged);
    // textEdited fires for the user's edits but not for text set by code, which is what separates
    // a typed text from an assigned one.
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
        typedByUser_ = true;
        changed_ = true;
        if (openWhileTyping_ && !view_->isVisible() && typingAllowed())
            showPopup();
    });
    view_->installEventFilter(this);
    // A picked text comes from the list, so it no longer counts as typed, but it is still a change
    // by the user.
    connect(this, qOverload<int>(&QComboBox::activated), this, [this] {
        typedByUser_ = false;
        changed_ = true;
    });
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { resolveRow(); });
}

MultiColumnCombo::~MultiColumnCombo() = default;

void MultiColumnCombo::setList(std::shared_ptr<db::Recordset> list) {
    const QString kept = text();
    {
        // Resetting the model and moving the model column can make QComboBox rewrite its edit
        // text. The guard keeps onTextChanged from resolving those passing texts, and the kept
        // text is restored before the guard ends.
        QScopedValueRollback<bool> guard(settingText_, true);
        model_->setRecordset(std::move(list));
        applyColumns();
        setEditText(kept);
    }
    resolveRow();
}

const std::shared_ptr<db::Recordset>& MultiColumnCombo::list() const {
    return model_->recordset();
}

void MultiColumnCombo::setListColumns(QList<GridColumn> columns) {
    const QString kept = text();
    {
        QScopedValueRollback<bool> guard(settingText_, true);
        model_->setColumns(std::move(columns));
        applyColumns();
        setEditText(kept);
    }
    resolveRow();
}

// Applies widths, visibility and the bound column to the view. It may alter the edit text through
// setModelColumn, so callers that must keep the text save and restore it around the call.
void MultiColumnCombo::applyColumns() {
    int width = 0;
    for (int col = 0; col < model_->columnCount(); ++col) {
        const GridColumn& c = model_->columns().at(col);
        view_->setColumnHidden(col, !c.visible);
        const int px = columnPixels(*view_, c.widthTwips);
        view_->horizontalHeader()->resizeSection(col, px);
        if (c.visible)
            width += px;
    }
    setModelColumn(bound_);
    if (completer())
        completer()->setCompletionColumn(bound_);
    // An explicit list width wins over the sum. Otherwise visible columns of 80 and 120 pixels
    // with a hidden one of 50 give 204, as hidden columns are not counted.
    view_->setMinimumWidth(listWidth_ > 0 ? listWidth_ : width + 4);
}

void MultiColumnCombo::setBoundColumn(int col) {
    bound_ = col;
    const QString kept = text();
    {
        QScopedValueRollback<bool> guard(settingText_, true);
        applyColumns();
        setEditText(kept);
    }
    resolveRow();
}

void MultiColumnCombo::setListWidthTwips(int twips) {
    listWidth_ = ui::designedTextWidth(twips, view_->font());
    applyColumns();
}

void MultiColumnCombo::setHeadingsBold(bool on) {
    model_->setHeadingsBold(on);
}

void MultiColumnCombo::setRowColors(quint32 even, quint32 odd, bool alternating) {
    model_->setRowColors(even, odd);
    model_->setAlternating(alternating);
}

void MultiColumnCombo::setHighlightColors(quint32 back, quint32 fore) {
    QPalette p = view_->palette();
    // Both groups are set so that the selected row keeps its colours when the window is not the
    // active one.
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Highlight, ui::oleToQColor(back));
        p.setColor(group, QPalette::HighlightedText, ui::oleToQColor(fore));
    }
    view_->setPalette(p);
}

void MultiColumnCombo::setTypingAllowed(bool on) {
    // Read-only rather than non-editable, because the line edit has to stay for the text, the
    // completer and the connections.
    lineEdit()->setReadOnly(!on);
}

bool MultiColumnCombo::typingAllowed() const {
    return !lineEdit()->isReadOnly();
}

QString MultiColumnCombo::text() const {
    return currentText();
}

void MultiColumnCombo::setText(const QString& text) {
    {
        QScopedValueRollback<bool> guard(settingText_, true);
        typedByUser_ = false;
        setEditText(text);
    }
    resolveRow();
}

void MultiColumnCombo::onTextChanged(const QString&) {
    if (!settingText_)
        resolveRow();
}

// Scans from the top and stops at the first row whose bound value, as edit text, equals the text
// ignoring case, so among duplicates the lowest row wins. An empty text matches nothing, even if a
// row holds an empty value.
void MultiColumnCombo::resolveRow() {
    const QString wanted = text();
    int found = -1;
    if (!wanted.isEmpty()) {
        const int rows = model_->dataRowCount();
        for (int row = 0; row < rows && found < 0; ++row)
            if (editText(model_->value(row, bound_), QLocale()).compare(wanted, Qt::CaseInsensitive) == 0)
                found = row;
    }
    // Done before the unchanged-row return, so an open list shows the match again even when row_
    // stays the same.
    if (found >= 0 && view_->isVisible()) {
        view_->setCurrentIndex(model_->index(found, bound_));
        view_->scrollTo(view_->currentIndex());
    }
    if (found == row_)
        return;
    row_ = found;
    Q_EMIT currentRowChanged(row_);
}

QVariant MultiColumnCombo::column(int col) const {
    if (row_ < 0)
        return {};
    return model_->value(row_, col);
}

// Refuses only when all three hold: the text was typed, it is not empty, and no row matches. The
// same unmatched text set through setText is accepted, because setText clears typedByUser_.
bool MultiColumnCombo::acceptsLeaving() const {
    return !typedByUser_ || text().isEmpty() || row_ >= 0;
}

void MultiColumnCombo::attachValidation(forms::Form& form) {
    form.setValidator(this, [this](bool& cancel) { cancel = !acceptsLeaving(); });
}

void MultiColumnCombo::showPopup() {
    // The base class selects its own current index on opening, and setEditText does not move that
    // index. The row matching the text is therefore selected afterwards.
    QComboBox::showPopup();
    if (row_ >= 0) {
        view_->setCurrentIndex(model_->index(row_, bound_));
        view_->scrollTo(view_->currentIndex());
    }
}

bool MultiColumnCombo::eventFilter(QObject* watched, QEvent* event) {
    // While the list is open for typing, characters and editing keys go on into the text.
    if (watched == view_ && event->type() == QEvent::KeyPress && openWhileTyping_ && typingAllowed()) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool editing = key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete ||
                             key->key() == Qt::Key_Left || key->key() == Qt::Key_Right ||
                             key->key() == Qt::Key_Home || key->key() == Qt::Key_End;
        // Space counts as a character and goes into the text. Enter, Escape and the up and down
        // arrows do not qualify, so they still work the list.
        const bool character = !key->text().isEmpty() && key->text().at(0).isPrint() &&
                               !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier));
        if (editing || character) {
            // sendEvent delivers at once and takes no ownership, so a copy on the stack is enough.
            // Returning true keeps the table from acting on the same key.
            QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text());
            QCoreApplication::sendEvent(lineEdit(), &copy);
            return true;
        }
    }
    return QComboBox::eventFilter(watched, event);
}

} // namespace qo::platform::grid

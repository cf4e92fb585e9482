/*
 * Keeps controls and the fields of a recordset's current row in step, in both directions. A
 * control's change signal runs push(), which writes to the recordset; the recordset's events reach
 * onEvent(), which shows values again through pullOne(). pulling_ and pushing_ break the circle: a
 * value being shown is not written back, and a value being written does not redraw the controls.
 * bindings_ holds the state of each control, order_ the sequence in which they are refreshed.
 */
#include "platform/binding/binder.h"

#include "platform/core/error.h"
#include "platform/core/values.h"
#include "platform/db/field_value.h"
#include "platform/forms/control_values.h"
#include "platform/grid/multi_column_combo.h"
#include "platform/numbers/date_text.h"
#include "platform/numbers/number_format.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QTextEdit>

namespace qo::platform::binding {

namespace {

// The text a control shows for a field's value.
QString shownText(const QVariant& value) {
    // Null is settled before the switch, so that it shows as a blank and never reaches the date or
    // number formatting.
    if (values::isEmptyOrNull(value))
        return {};
    const QLocale locale;
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        return numbers::vbDateText(value.toDate(), locale);
    case QMetaType::QDateTime:
        return numbers::vbDateText(value.toDateTime(), locale);
    case QMetaType::QString:
        return value.toString();
    default:
        return numbers::vbStr(value, locale);
    }
}

} // namespace

Binder::Binder(std::shared_ptr<db::Recordset> recordset, QObject* parent)
    : QObject(parent), recordset_(std::move(recordset)) {
    listen();
}

Binder::~Binder() {
    // The listener captures this, and the shared recordset may outlive the binder; left
    // registered, it would call into a destroyed object.
    if (recordset_)
        recordset_->removeListener(listener_);
}

void Binder::listen() {
    if (recordset_)
        listener_ = recordset_->addListener(
            [this](db::RecordsetEvent event, qsizetype position) { onEvent(event, position); });
}

void Binder::setRecordset(std::shared_ptr<db::Recordset> recordset) {
    // The listener number belongs to the recordset that issued it, so it is removed before the
    // pointer changes and listen() overwrites the number.
    if (recordset_)
        recordset_->removeListener(listener_);
    recordset_ = std::move(recordset);
    listen();
    pull();
}

void Binder::bind(QWidget* control, const QString& field) {
    if (!control)
        return;
    // Binding a known control again changes only its field. Connecting a second time would run
    // push() twice for each change.
    if (!bindings_.contains(control)) {
        order_.append(control);
        const auto onChange = [this, control] { push(control); };
        // A control of none of these types still shows its field, but its edits are not sent to
        // push().
        if (auto* c = qobject_cast<QCheckBox*>(control))
            connect(c, &QCheckBox::stateChanged, this, onChange);
        else if (auto* e = qobject_cast<QLineEdit*>(control))
            connect(e, &QLineEdit::textChanged, this, onChange);
        else if (auto* e = qobject_cast<QPlainTextEdit*>(control))
            connect(e, &QPlainTextEdit::textChanged, this, onChange);
        else if (auto* e = qobject_cast<QTextEdit*>(control))
            connect(e, &QTextEdit::textChanged, this, onChange);
        else if (auto* c = qobject_cast<QComboBox*>(control))
            connect(c, &QComboBox::currentTextChanged, this, onChange);
        // The pointer serves only as a key here, since the widget is already being destroyed.
        // Removing the entry keeps a later widget at the same address from passing as bound; the
        // QPointer in order_ turns null by itself and is skipped.
        connect(control, &QObject::destroyed, this, [this, control] { bindings_.remove(control); });
    }
    Binding& b = bindings_[control];
    b.field = field;
    pullOne(control, b);
}

void Binder::unbind(QWidget* control) {
    if (!bindings_.remove(control))
        return;
    // This drops the destroyed connection as well as the change signal, so that a later bind()
    // starts afresh and connects once.
    disconnect(control, nullptr, this, nullptr);
    order_.removeAll(QPointer<QWidget>(control));
}

QString Binder::fieldOf(const QWidget* control) const {
    // value() returns a default Binding for an unknown control, so the answer is "" and no entry
    // is added.
    return bindings_.value(const_cast<QWidget*>(control)).field;
}

bool Binder::changedSinceShown(const QWidget* control) const {
    return bindings_.value(const_cast<QWidget*>(control)).changed;
}

void Binder::pull() {
    for (const QPointer<QWidget>& control : order_)
        if (control && bindings_.contains(control.data()))
            pullOne(control.data(), bindings_[control.data()]);
}

QVariant Binder::shownValue(const QWidget* control, const Binding& binding) const {
    QVariant value;
    // With no recordset, no current row or no such field the value stays invalid, which shows as a
    // blank text or an unchecked box.
    if (recordset_ && !recordset_->bof() && !recordset_->eof()) {
        const int field = recordset_->fieldIndex(binding.field);
        if (field >= 0)
            value = recordset_->value(field);
    }
    // A check box needs a state, not a text. Null gives 0, a flag 0 or 1, and other values are
    // held within 0 to 2, so 5 becomes 2.
    if (qobject_cast<const QCheckBox*>(control))
        return values::isEmptyOrNull(value)               ? 0
               : value.metaType().id() == QMetaType::Bool ? (value.toBool() ? 1 : 0)
                                                          : qBound(0, value.toInt(), 2);
    return shownText(value);
}

void Binder::pullOne(QWidget* control, Binding& binding) {
    // Setting the control fires its change signal; push() sees this flag and returns, so that
    // showing a value neither edits the row nor sets the changed mark.
    QScopedValueRollback<bool> guard(pulling_, true);
    const QVariant shown = shownValue(control, binding);
    if (auto* combo = qobject_cast<grid::MultiColumnCombo*>(control)) {
        combo->setText(shown.toString());
        combo->markShown();
    } else {
        forms::setControlValue(control, shown);
    }
    binding.changed = false;
    binding.invalid = false;
}

bool Binder::fieldMarkedInvalid(int field) const {
    if (!recordset_ || recordset_->bof() || recordset_->eof())
        return false;
    // edit() gives null when the row has no pending edit, and then no field counts as marked.
    const db::RowStore::RowEdit* e = recordset_->rows().edit(recordset_->bookmark() - 1);
    return e && e->invalid.contains(field);
}

void Binder::push(QWidget* control) {
    if (pulling_ || !bindings_.contains(control))
        return;
    Binding& binding = bindings_[control];
    // The mark is set before the recordset is tested, so a change counts even with no current row
    // or a recordset that cannot be updated.
    binding.changed = true;
    if (!recordset_ || recordset_->bof() || recordset_->eof() || !recordset_->isUpdatable())
        return;
    const int field = recordset_->fieldIndex(binding.field);
    if (field < 0)
        return;
    const db::FieldInfo& info = recordset_->field(field);
    QVariant value = forms::controlValue(control);
    if (qobject_cast<QCheckBox*>(control)) {
        // For a Boolean field state 2 becomes Null, 1 true and 0 false. Other field types get the
        // state as controlValue() returned it.
        if (info.adoType == db::ado::Boolean)
            value = value.toInt() == 2 ? QVariant() : QVariant(value.toInt() == 1);
    } else if (!db::isTextType(info.adoType) && value.toString().trimmed().isEmpty()) {
        value = QVariant(); // "" is Null for numbers, dates and flags
    }
    // A RowChanged raised by setValue() is ignored while this is set. Otherwise the text could be
    // reformatted under the user's hands, "1.0" turning into "1" during typing.
    QScopedValueRollback<bool> guard(pushing_, true);
    try {
        recordset_->setValue(field, value);
        binding.invalid = false;
    } catch (const Error& e) {
        // The text stays in the control; the row cannot be saved until it is corrected.
        binding.invalid = true;
        // Marking the field can fail too. Such an Error is dropped, because push() runs from a Qt
        // signal; binding.invalid still records the refusal.
        try {
            recordset_->markInvalid(field, e.description());
        } catch (const Error&) {
        }
    }
}

void Binder::onEvent(db::RecordsetEvent event, qsizetype position) {
    switch (event) {
    // A move or a new query shows every bound control again, a refused text included, because the
    // text belonged to the row left behind.
    case db::RecordsetEvent::PositionMoved:
    case db::RecordsetEvent::RowsReset:
        pull();
        break;
    case db::RecordsetEvent::RowChanged: {
        // The event counts rows from 0 and absolutePosition() from 1: event position 4 is the
        // current row when absolutePosition() is 5. Changes in other rows are not shown.
        if (pushing_ || !recordset_ || position != recordset_->absolutePosition() - 1)
            break;
        // Values set elsewhere, saved or cancelled; a control still holding a refused text keeps it.
        for (const QPointer<QWidget>& control : order_) {
            if (!control || !bindings_.contains(control.data()))
                continue;
            Binding& b = bindings_[control.data()];
            // Both marks are needed: the control holds a refused text and the row still records
            // the refusal. Once the row's mark is gone, the field's value replaces the text.
            if (b.invalid && fieldMarkedInvalid(recordset_->fieldIndex(b.field)))
                continue;
            // A control already showing the value keeps its changed mark.
            if (b.changed && forms::controlValue(control.data()) == shownValue(control.data(), b))
                continue;
            pullOne(control.data(), b);
        }
        break;
    }
    default:
        break;
    }
}

} // namespace qo::platform::binding

/*
 * Reads and writes widget values as variants, choosing the rule by the widget's type.
 * controlValue() and setControlValue() are parallel chains of casts in which the first match wins,
 * so a type handled in one needs its counterpart in the other. Multi-line texts and labels pass
 * through the CR LF conversion both ways, and a type without its own branch goes through its Qt
 * user property. Null widgets are tolerated throughout.
 */
#include "platform/forms/control_values.h"

#include "platform/core/values.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTextEdit>

namespace qo::platform::forms {

namespace {

const char* const TagProperty = "qoTag";

// Empty and Null both become an empty text.
QString textOf(const QVariant& v) {
    return values::isEmptyOrNull(v) ? QString() : v.toString();
}

} // namespace

QVariant controlValue(const QWidget* w) {
    if (!w)
        return {};
    // Must come before QAbstractButton, from which QCheckBox derives; otherwise a check box would
    // give true or false and lose its third state.
    if (auto* c = qobject_cast<const QCheckBox*>(w))
        return values::toVbCheck(c->checkState());
    // A checkable button, such as an option button, has its state as value; a plain push button
    // has its caption.
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        return b->isCheckable() ? QVariant(b->isChecked()) : QVariant(b->text());
    if (auto* e = qobject_cast<const QLineEdit*>(w))
        return e->text();
    if (auto* e = qobject_cast<const QPlainTextEdit*>(w))
        return values::toCrLf(e->toPlainText());
    if (auto* e = qobject_cast<const QTextEdit*>(w))
        return values::toCrLf(e->toPlainText());
    if (auto* c = qobject_cast<const QComboBox*>(w))
        return c->currentText();
    if (auto* l = qobject_cast<const QLabel*>(w))
        return values::toCrLf(l->text());
    if (auto* s = qobject_cast<const QSpinBox*>(w))
        return s->value();
    if (auto* s = qobject_cast<const QDoubleSpinBox*>(w))
        return s->value();
    // An editor showing any time section gives a date and time, one showing only date sections a
    // plain date: "dd.MM.yyyy HH:mm" yields a QDateTime, "dd.MM.yyyy" a QDate.
    if (auto* d = qobject_cast<const QDateTimeEdit*>(w))
        return d->displayedSections() & QDateTimeEdit::TimeSections_Mask ? QVariant(d->dateTime())
                                                                         : QVariant(d->date());
    const QMetaProperty user = w->metaObject()->userProperty();
    return user.isValid() ? user.read(w) : QVariant();
}

void setControlValue(QWidget* w, const QVariant& v) {
    if (!w)
        return;
    if (auto* c = qobject_cast<QCheckBox*>(w)) {
        // Empty and Null give 0, a Bool 0 or 1, and anything else its integer value, which is how
        // 2 gets through.
        const int state = values::isEmptyOrNull(v)               ? 0
                          : v.metaType().id() == QMetaType::Bool ? (v.toBool() ? 1 : 0)
                                                                 : v.toInt();
        // Nothing here turns the third state off again when a later value is 0 or 1.
        if (state == 2)
            c->setTristate(true);
        c->setCheckState(values::fromVbCheck(state));
        return;
    }
    if (auto* b = qobject_cast<QAbstractButton*>(w)) {
        if (b->isCheckable())
            b->setChecked(values::flag(v));
        else
            b->setText(textOf(v));
        return;
    }
    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        e->setText(textOf(v));
        return;
    }
    if (auto* e = qobject_cast<QPlainTextEdit*>(w)) {
        e->setPlainText(values::fromCrLf(textOf(v)));
        return;
    }
    if (auto* e = qobject_cast<QTextEdit*>(w)) {
        e->setPlainText(values::fromCrLf(textOf(v)));
        return;
    }
    if (auto* c = qobject_cast<QComboBox*>(w)) {
        const QString text = textOf(v);
        // An editable combo takes any text. A fixed list selects the matching entry without regard
        // to case, so "abc" finds "ABC"; with no match the index is -1 and nothing stays selected.
        if (c->isEditable())
            c->setEditText(text);
        else
            c->setCurrentIndex(c->findText(text, Qt::MatchFixedString));
        return;
    }
    if (auto* l = qobject_cast<QLabel*>(w)) {
        l->setText(values::fromCrLf(textOf(v)));
        return;
    }
    if (auto* s = qobject_cast<QSpinBox*>(w)) {
        // The spin box clamps to its own range, so an Empty value shows 1 where the minimum is 1.
        s->setValue(values::isEmptyOrNull(v) ? 0 : v.toInt());
        return;
    }
    if (auto* s = qobject_cast<QDoubleSpinBox*>(w)) {
        s->setValue(values::isEmptyOrNull(v) ? 0.0 : v.toDouble());
        return;
    }
    if (auto* d = qobject_cast<QDateTimeEdit*>(w)) {
        // Only a QDateTime carries a time to set; other values are converted to a date.
        if (v.metaType().id() == QMetaType::QDateTime)
            d->setDateTime(v.toDateTime());
        else
            d->setDate(v.toDate());
        return;
    }
    const QMetaProperty user = w->metaObject()->userProperty();
    if (user.isValid())
        user.write(w, v);
}

// A widget that was never tagged gives the same empty text as a null one.
QString tag(const QWidget* w) {
    return w ? w->property(TagProperty).toString() : QString();
}

void setTag(QWidget* w, const QString& text) {
    if (w)
        w->setProperty(TagProperty, text);
}

// Spin boxes and date edits give null here, although they hold a line edit inside.
QWidget* editorOf(QWidget* w) {
    if (auto* e = qobject_cast<QLineEdit*>(w))
        return e;
    if (auto* c = qobject_cast<QComboBox*>(w))
        return c->lineEdit();
    return nullptr;
}

} // namespace qo::platform::forms

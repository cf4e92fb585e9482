/*
 * Changes controls of a form by name. Each setter first goes through require, which returns the
 * widget or throws, so the code after it needs no null check.
 */
#include "platform/forms/target_controls.h"

#include "platform/core/error.h"
#include "platform/forms/form.h"
#include "platform/ui/colors.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace qo::platform::forms::target {

namespace {
constexpr qint32 ObjectRequired = 424;
}

QWidget* require(Form* form, const QString& control) {
    QWidget* w = form ? form->findControl(control) : nullptr;
    // A null form ends here too; the error source is then just a dot and the control name, as in
    // ".txtName".
    if (!w)
        throw Error(ObjectRequired, QStringLiteral("Object required"),
                    (form ? form->objectName() : QString()) + QLatin1Char('.') + control);
    return w;
}

void setVisible(Form* form, const QString& control, bool visible) {
    require(form, control)->setVisible(visible);
}

void setCaption(Form* form, const QString& control, const QString& caption) {
    QWidget* w = require(form, control);
    if (auto* b = qobject_cast<QAbstractButton*>(w))
        b->setText(caption);
    else if (auto* l = qobject_cast<QLabel*>(w))
        l->setText(caption);
    else if (auto* g = qobject_cast<QGroupBox*>(w))
        g->setTitle(caption);
    else
        w->setWindowTitle(caption);
}

void unlockEntry(Form* form, const QString& control) {
    QWidget* w = require(form, control);
    // Only an editable combo has a line edit; for any other combo the read-only step is skipped,
    // yet it is still enabled and coloured below.
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        edit->setReadOnly(false);
    else if (auto* combo = qobject_cast<QComboBox*>(w); combo && combo->lineEdit())
        combo->lineEdit()->setReadOnly(false);
    w->setEnabled(true);
    QPalette p = w->palette();
    const QColor black = platform::ui::oleToQColor(platform::ui::ole::Black);
    // An OLE colour is laid out as 0x00BBGGRR, so FF in the middle byte is pure green.
    const QColor green = platform::ui::oleToQColor(0x0000FF00u);
    // Widgets paint from different palette roles: a line edit uses Base and Text, others Window,
    // WindowText or the button roles, so both colours go to each pair.
    p.setColor(QPalette::Base, black);
    p.setColor(QPalette::Window, black);
    p.setColor(QPalette::Text, green);
    p.setColor(QPalette::WindowText, green);
    p.setColor(QPalette::ButtonText, green);
    p.setColor(QPalette::Button, black);
    w->setPalette(p);
}

} // namespace qo::platform::forms::target

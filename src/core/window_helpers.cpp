/*
 * Closes the other windows, selects a control's text, and drives the hover and pressed state of
 * two-state buttons. The button routines keep no state of their own: colours, hover and action
 * belong to a behaviour object on the button, which the acting routines reach through attach and
 * Button_Holds_Hover merely looks up. The acting routines raise error 91 for a null button.
 */
#include "core/window_helpers.h"

#include "platform/core/error.h"
#include "platform/forms/action_button.h"
#include "platform/forms/form_registry.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>

namespace qo::core {

namespace {
using platform::forms::ActionButtonBehaviour;

void requireButton(const QAbstractButton* button, const char* routine) {
    if (!button)
        throw Error(91, QStringLiteral("Object variable or With block variable not set"),
                    QString::fromLatin1(routine));
}
} // namespace

bool Close_Forms_Except(const QString& first, const QString& second) {
    auto& registry = platform::forms::registry();
    try {
        registry.unloadAllExcept({first, second});
    } catch (...) {
    }
    // The result rests on what is still loaded, not on the swallowed error, so a window that
    // stayed open gives false however that came about.
    for (const platform::forms::Form* f : registry.loaded())
        if (f->objectName().compare(first, Qt::CaseInsensitive) != 0 &&
            f->objectName().compare(second, Qt::CaseInsensitive) != 0)
            return false;
    return true;
}

void Select_All_Text(QWidget* control) {
    // A combo that is not editable has no line edit: the pointer becomes null, each cast below
    // gives null and nothing is selected.
    if (auto* combo = qobject_cast<QComboBox*>(control))
        control = combo->lineEdit();
    if (auto* line = qobject_cast<QLineEdit*>(control))
        line->setSelection(0, int(line->text().size()));
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(control))
        spin->selectAll();
    else if (auto* edit = qobject_cast<QTextEdit*>(control))
        edit->selectAll();
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(control))
        plain->selectAll();
}

bool Button_Holds_Hover(const QAbstractButton* button) {
    const auto* behaviour = ActionButtonBehaviour::of(button);
    return behaviour && behaviour->highlighted();
}

void Button_Hover(QAbstractButton* button, float x, float y, quint32 normalBack, quint32 normalFore) {
    requireButton(button, "Button_Hover");
    auto* behaviour = ActionButtonBehaviour::attach(button);
    // Set before the pointer is judged, so a hover taken by this very move swaps the colours
    // passed in.
    behaviour->setNormalColors(normalBack, normalFore);
    behaviour->pointerAt(x, y);
}

bool Button_Reset(QAbstractButton* button) {
    requireButton(button, "Button_Reset");
    // Check-box buttons come back released after their action; only a two-state button left pressed
    // has anything to reset.
    if (!button->isCheckable() || !button->isChecked())
        return false;
    // The click handler may delete the button, for instance with its window, so it is checked
    // again before the release.
    const QPointer<QAbstractButton> alive(button);
    // Released before the click is raised: a nested Button_Reset then finds the button unchecked
    // and returns false, which lets the handler act and ends the recursion.
    button->setChecked(false);
    // Setting the state by code is a click of its own: the handler acts inside it.
    Q_EMIT button->clicked(false);
    if (alive)
        ActionButtonBehaviour::attach(button)->release();
    return true;
}

void Make_Check_Button(QPushButton* button, std::function<void()> action) {
    requireButton(button, "Make_Check_Button");
    ActionButtonBehaviour::attach(button)->setAction(std::move(action));
}

} // namespace qo::core

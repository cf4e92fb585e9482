#include "core/window_helpers.h"

#include "platform/core/error.h"
#include "platform/forms/form.h"
#include "platform/forms/form_registry.h"
#include "platform/ui/colors.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>

namespace qo::core {

namespace {

// The hover stands in for the mouse capture the buttons hold while the pointer is over them: the
// button's leave event brings the first move outside.
const char* const HoverProperty = "qoCheckButtonHover";

void setHover(QAbstractButton* button, bool on) {
    button->setProperty(HoverProperty, on);
}

void setColors(QAbstractButton* button, quint32 fore, quint32 back) {
    QPalette pal = button->palette();
    pal.setColor(QPalette::ButtonText, platform::ui::oleToQColor(fore));
    pal.setColor(QPalette::Button, platform::ui::oleToQColor(back));
    button->setPalette(pal);
    button->update();
}

class HoverFilter : public QObject {
public:
    explicit HoverFilter(QAbstractButton* button) : QObject(button), button_(button) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != button_)
            return false;
        if (event->type() == QEvent::MouseMove) {
            const QPointF p = static_cast<QMouseEvent*>(event)->position();
            hover(float(p.x()), float(p.y()));
        } else if (event->type() == QEvent::Leave) {
            hover(-1, -1);
        }
        return false;
    }

private:
    void hover(float x, float y) {
        // The buttons' move handlers ignore failures.
        try {
            Button_Hover(button_, x, y, CheckButtonBack, CheckButtonFore);
        } catch (...) {
        }
    }

    QAbstractButton* button_;
};

} // namespace

void Close_Forms_Except(const QString& first, const QString& second) {
    try {
        platform::forms::registry().unloadAllExcept({first, second});
    } catch (...) {
    }
}

void Select_All_Text(QWidget* control) {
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
    return button && button->property(HoverProperty).toBool();
}

void Button_Hover(QAbstractButton* button, float x, float y, quint32 normalBack, quint32 normalFore) {
    if (!button)
        throw Error(91, QStringLiteral("Object variable or With block variable not set"),
                    QStringLiteral("Button_Hover"));
    if (x < 0 || y < 0 || x > float(button->width()) || y > float(button->height())) {
        setHover(button, false);
        setColors(button, normalFore, normalBack);
    } else if (!Button_Holds_Hover(button)) {
        setHover(button, true);
        setColors(button, normalBack, normalFore);
    }
}

bool Button_Reset(QAbstractButton* button) {
    if (!button)
        throw Error(91, QStringLiteral("Object variable or With block variable not set"),
                    QStringLiteral("Button_Reset"));
    if (!button->isChecked())
        return false;
    const QPointer<QAbstractButton> alive(button);
    button->setChecked(false);
    // Setting the state by code is a click of its own: the handler acts inside it.
    Q_EMIT button->clicked(false);
    if (alive) {
        setHover(button, false);
        setColors(button, CheckButtonFore, CheckButtonBack);
    }
    return true;
}

void Make_Check_Button(QPushButton* button, std::function<void()> action) {
    QFont f = button->font();
    f.setBold(true);
    f.setPointSizeF(8.25);
    button->setFont(f);
    button->setCheckable(true);
    button->setAutoDefault(false);
    button->setMouseTracking(true);
    setHover(button, false);
    setColors(button, CheckButtonFore, CheckButtonBack);
    button->installEventFilter(new HoverFilter(button));
    QObject::connect(button, &QAbstractButton::clicked, button, [button, action = std::move(action)] {
        bool reset = false;
        guarded([&] { reset = Button_Reset(button); }, [](const ErrorInfo&) {});
        if (reset || !action)
            return;
        const QPointer<QWidget> window(button->window());
        guarded(action, [window](const ErrorInfo& e) { platform::forms::reportHandlerError(window, e); });
    });
}

} // namespace qo::core

/*
 * Applies the designed look to widgets: places and sizes are converted from twips to pixels, and
 * OLE colours are written into the widget's palette. setColors() hands the text colour on to
 * setTextColor(), and label() uses setBold() for bold text.
 */
#include "platform/forms/control_look.h"

#include "platform/ui/colors.h"
#include "platform/ui/fonts.h"
#include "platform/ui/twips.h"

#include <QLabel>
#include <QPalette>

namespace qo::platform::forms::look {

namespace ui = qo::platform::ui;

void place(QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(ui::twipsToPixels(QRect(left, top, width, height)));
}

QSize pixels(int widthTwips, int heightTwips) {
    return {ui::twipsToPixels(widthTwips), ui::twipsToPixels(heightTwips)};
}

void setColors(QWidget* widget, quint32 back, qint64 fore) {
    QPalette p = widget->palette();
    const QColor b = ui::oleToQColor(back);
    // Children inherit palette roles set on their window, so Base and Button are left out there;
    // otherwise edits and buttons would take on the window's colour.
    if (widget->isWindow()) {
        p.setColor(QPalette::Window, b);
    } else {
        for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
            p.setColor(role, b);
    }
    widget->setPalette(p);
    // A child widget does not paint its Window colour by itself unless this is on.
    widget->setAutoFillBackground(true);
    // The type is signed and wider than a colour so that -1 can mean "leave alone" while 0 stays
    // black.
    if (fore >= 0)
        setTextColor(widget, quint32(fore));
}

void setTextColor(QWidget* widget, quint32 fore) {
    QPalette p = widget->palette();
    const QColor f = ui::oleToQColor(fore);
    // Labels draw with WindowText, edits with Text and buttons with ButtonText; setting all three
    // makes this work for each kind.
    for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(role, f);
    widget->setPalette(p);
}

QLabel* label(QWidget* parent, const char* name, const QString& text, bool bold) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (bold)
        setBold(l);
    return l;
}

void setBold(QWidget* widget) {
    widget->setFont(ui::makeFont(ui::fontnames::MsSansSerif, 8.25, true));
}

} // namespace qo::platform::forms::look

#include "login/window_parts.h"

#include "platform/ui/colors.h"
#include "platform/ui/twips.h"

#include <QLabel>
#include <QPalette>

namespace qo::login::parts {

namespace ui = qo::platform::ui;

void place(QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(ui::twipsToPixels(QRect(left, top, width, height)));
}

void setColors(QWidget* widget, quint32 back, qint64 fore) {
    QPalette p = widget->palette();
    const QColor b = ui::oleToQColor(back);
    if (widget->isWindow()) {
        // A window's colour is its own background only: its controls keep their own faces, so that a
        // check box keeps its white box and its mark on a blue window.
        p.setColor(QPalette::Window, b);
    } else {
        for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
            p.setColor(role, b);
    }
    if (fore >= 0) {
        const QColor f = ui::oleToQColor(quint32(fore));
        for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            p.setColor(role, f);
    }
    widget->setPalette(p);
    widget->setAutoFillBackground(true);
}

QLabel* label(QWidget* parent, const char* name, const QString& text, bool bold) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    // Label texts start at the top left of their rectangle, as the windows are designed.
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (bold)
        setBold(l);
    return l;
}

void setBold(QWidget* widget) {
    QFont f = widget->font();
    f.setBold(true);
    widget->setFont(f);
}

} // namespace qo::login::parts

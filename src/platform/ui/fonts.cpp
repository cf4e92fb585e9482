#include "platform/ui/fonts.h"

namespace qo::platform::ui {

QFont makeFont(const QString& family, double points, bool bold) {
    QFont font(family);
    if (points > 0)
        font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

} // namespace qo::platform::ui

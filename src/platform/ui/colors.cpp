#include "platform/ui/colors.h"

namespace qo::platform::ui {

namespace {

struct SystemRole {
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// The palette role standing in for each system-colour index; false for indices that name no colour.
bool systemRole(quint32 index, SystemRole& out) {
    using P = QPalette;
    switch (index) {
    case 0: // scroll bars
        out = {P::Active, P::Button};
        return true;
    case 1: // desktop
        out = {P::Active, P::Dark};
        return true;
    case 2: // active title bar
    case 27:
        out = {P::Active, P::Highlight};
        return true;
    case 3: // inactive title bar
    case 28:
        out = {P::Inactive, P::Mid};
        return true;
    case 4: // menu
        out = {P::Active, P::Window};
        return true;
    case 5: // window background
        out = {P::Active, P::Base};
        return true;
    case 6: // window frame
        out = {P::Active, P::WindowText};
        return true;
    case 7: // menu text
        out = {P::Active, P::WindowText};
        return true;
    case 8: // window text
        out = {P::Active, P::Text};
        return true;
    case 9: // active title text
        out = {P::Active, P::HighlightedText};
        return true;
    case 10: // active border
    case 11: // inactive border
        out = {P::Active, P::Button};
        return true;
    case 12: // MDI background
        out = {P::Active, P::Dark};
        return true;
    case 13:
        out = {P::Active, P::Highlight};
        return true;
    case 14:
        out = {P::Active, P::HighlightedText};
        return true;
    case 15: // button face
        out = {P::Active, P::Button};
        return true;
    case 16: // button shadow
        out = {P::Active, P::Dark};
        return true;
    case 17: // grey text
        out = {P::Disabled, P::Text};
        return true;
    case 18:
        out = {P::Active, P::ButtonText};
        return true;
    case 19: // inactive title text
        out = {P::Disabled, P::WindowText};
        return true;
    case 20: // button highlight
        out = {P::Active, P::Light};
        return true;
    case 21: // 3-D dark shadow
        out = {P::Active, P::Shadow};
        return true;
    case 22: // 3-D light
        out = {P::Active, P::Midlight};
        return true;
    case 23:
        out = {P::Active, P::ToolTipText};
        return true;
    case 24:
        out = {P::Active, P::ToolTipBase};
        return true;
    case 26: // hot-tracked item
        out = {P::Active, P::Link};
        return true;
    case 29: // menu highlight
        out = {P::Active, P::Highlight};
        return true;
    case 30: // menu bar
        out = {P::Active, P::Window};
        return true;
    default:
        return false;
    }
}

} // namespace

QColor oleToQColor(quint32 ole, const QPalette& palette) {
    if (isSystemColor(ole)) {
        SystemRole r{};
        if (!systemRole(ole & 0x00FFFFFFu, r))
            return QColor(Qt::black);
        return palette.color(r.group, r.role);
    }
    return QColor(int(ole & 0xFFu), int((ole >> 8) & 0xFFu), int((ole >> 16) & 0xFFu));
}

quint32 qcolorToOle(const QColor& color) {
    const QColor c = color.toRgb();
    return quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16);
}

} // namespace qo::platform::ui

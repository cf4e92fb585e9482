#include "platform/ui/fonts.h"

#include <QStringList>

namespace qo::platform::ui {

void installFontSubstitutes() {
    const QString sans = QStringLiteral("Liberation Sans");
    const QString serif = QStringLiteral("Liberation Serif");
    QFont::insertSubstitutions(fontnames::MsSansSerif, QStringList{sans, QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(fontnames::Arial, QStringList{sans, QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(fontnames::TrebuchetMs, QStringList{sans, QStringLiteral("DejaVu Sans")});
    QFont::insertSubstitutions(fontnames::TimesNewRoman, QStringList{serif, QStringLiteral("DejaVu Serif")});
}

QFont makeFont(const QString& family, double points, bool bold) {
    QFont font(family);
    if (points > 0)
        font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

} // namespace qo::platform::ui

#include "platform/ui/fonts.h"

#include "platform/ui/twips.h"

#include <QFontMetricsF>
#include <QHash>
#include <QStringList>
#include <cmath>

namespace qo::platform::ui {

namespace {

const QString Letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
const QString Digits = QStringLiteral("0123456789");

// The designed fonts' advances of the letters and of the digits, in ems. MS Sans Serif is a bitmap font:
// at 8 pt on a 96 DPI screen (11 px to the em) its 13-pixel face gives the 52 letters 323 px (188
// capitals, 135 small letters) and each digit 6 px. Arial's advance widths, in thousandths of an em,
// give the letters 17.613 + 12.726 and each digit 0.556.
struct DesignedEms {
    double letters = 0;
    double digits = 0;
};

DesignedEms designedEms(const QString& family) {
    if (family.compare(fontnames::MsSansSerif, Qt::CaseInsensitive) == 0)
        return {323.0 / 11.0, 60.0 / 11.0};
    if (family.compare(fontnames::Arial, Qt::CaseInsensitive) == 0)
        return {17.613 + 12.726, 5.56};
    return {};
}

} // namespace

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

double substituteWidthRatio(const QFont& font) {
    const DesignedEms designed = designedEms(font.family());
    if (designed.letters <= 0)
        return 1.0;
    // Bold or not, the widths are the regular face's: headings take their room from the cells' font.
    QFont regular = font;
    regular.setBold(false);
    static QHash<QString, double> measured;
    const QString key = regular.key();
    const auto known = measured.constFind(key);
    if (known != measured.constEnd())
        return *known;
    const QFontMetricsF metrics(regular);
    // The em of the font as drawn: its pixel size, or its point size at the metrics' resolution.
    const double em = regular.pixelSize() > 0 ? double(regular.pixelSize())
                                              : regular.pointSizeF() * metrics.fontDpi() / 72.0;
    double ratio = 1.0;
    if (em > 0) {
        // The wider of the two: text columns follow the letters, amounts and dates the digits.
        ratio = qMax(ratio, metrics.horizontalAdvance(Letters) / em / designed.letters);
        ratio = qMax(ratio, metrics.horizontalAdvance(Digits) / em / designed.digits);
    }
    measured.insert(key, ratio);
    return ratio;
}

int designedTextWidth(int twips, const QFont& font) {
    return int(std::lround(double(twips) * logicalDpi() / 1440.0 * substituteWidthRatio(font)));
}

int designedTextTwips(int pixels, const QFont& font) {
    return int(std::lround(double(pixels) * 1440.0 / logicalDpi() / substituteWidthRatio(font)));
}

} // namespace qo::platform::ui

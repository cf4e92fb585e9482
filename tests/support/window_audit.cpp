/*
 * Judges a shown window by its geometry, fonts and painted pixels and returns what it finds as
 * readable lines. auditWindow waits for exposure, then polls the placement and the status lines
 * until both hold or the time runs out, and only then takes the one picture that the contrast
 * checks read. The helpers keep no state between them: each check appends to the fault list it is
 * handed, so one fault does not hide the next. Only a null window or one that is never exposed
 * ends the audit early.
 */
#include "window_audit.h"

#include "platform/forms/status_label.h"
#include "platform/forms/window_placement.h"
#include "platform/grid/grid.h"
#include "platform/grid/recordset_model.h"
#include "platform/numbers/decimal.h"
#include "platform/ui/look.h"
#include "platform/ui/twips.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QHash>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace qo::test {

namespace {

namespace ui = qo::platform::ui;

// The class name stands in for a missing object name, so a fault still points at some kind of
// control.
QString name(const QWidget* w) {
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}

// Position, then size: a rectangle at 10,20 of 300 by 200 gives "10,20 300x200".
QString rectText(const QRect& r) {
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// What the text is painted on: the median colour by lightness of the control's inside (borders left
// out). Text covers a minority of the pixels; a gradient face gives its middle tone.
QColor backgroundOf(const QImage& image) {
    // A picture six pixels or less in width or height has no inside left after the cut, so all of
    // it is used.
    const QRect inside = image.rect().adjusted(3, 3, -3, -3);
    const QRect area = inside.isValid() ? inside : image.rect();
    QList<QRgb> pixels;
    pixels.reserve(area.width() * area.height());
    // QRect's bottom() and right() are the last row and column inside it, hence <= in both loops.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            pixels << image.pixel(x, y);
    // A null picture has no middle element to take.
    if (pixels.isEmpty())
        return Qt::white;
    // Only the middle element has to land in its place, so no full sort is needed. With 100
    // pixels, 30 of them dark text, index 50 falls among the background. The order is by grey
    // value but whole colours are moved, so the result is a colour really painted and not a blend.
    std::nth_element(pixels.begin(), pixels.begin() + pixels.size() / 2, pixels.end(),
                     [](QRgb a, QRgb b) { return qGray(a) < qGray(b); });
    return QColor::fromRgb(pixels.at(pixels.size() / 2));
}

// The text a control shows, or "" when it shows none worth checking.
QString shownText(const QWidget* w) {
    // A label showing a picture counts as having no text. Controls that are neither labels nor
    // buttons end at the empty string below, and auditWindow skips them.
    if (auto* label = qobject_cast<const QLabel*>(w))
        return label->pixmap().isNull() ? label->text() : QString();
    if (auto* button = qobject_cast<const QAbstractButton*>(w))
        return button->text();
    return {};
}

// Three cases with different measures: a wrapped label needs enough height at its present width, a
// single-line label needs room for its ink, and a button needs room for the whole line of its
// font.
void checkTextFits(QWidget* w, const QString& text, QStringList& faults) {
    const QFontMetrics fm(w->font());
    QString plain = text;
    // The ampersand marks a shortcut key and takes no width: "&Salvare" is measured as "Salvare".
    plain.remove(QLatin1Char('&'));
    if (auto* label = qobject_cast<QLabel*>(w)) {
        const QRect area = label->contentsRect();
        if (label->wordWrap()) {
            const int needed = label->heightForWidth(label->width());
            if (needed > label->height())
                faults << QStringLiteral("%1: wrapped text needs %2 px of height, has %3")
                              .arg(name(w))
                              .arg(needed)
                              .arg(label->height());
        } else {
            // The ink of the line where the label's alignment puts it must lie inside the label.
            const int lineTop = (label->alignment() & Qt::AlignTop) ? area.top()
                                : (label->alignment() & Qt::AlignBottom)
                                    ? area.bottom() + 1 - fm.height()
                                    : area.top() + (area.height() - fm.height()) / 2;
            // tightBoundingRect counts from the baseline, so its top is usually negative; adding
            // the line's top and the ascent turns it into label coordinates. In a label 20 high
            // with a font 16 high and an ascent of 12, the line starts at 2 and the baseline is at
            // 14, so ink from -9 to -1 covers rows 5 to 13.
            const QRect ink = fm.tightBoundingRect(plain).translated(0, lineTop + fm.ascent());
            // Across, the advance width counts; down, only the ink does. A label lower than its
            // font's line height therefore passes as long as no glyph is cut.
            if (fm.horizontalAdvance(plain) > area.width() || ink.top() < area.top() ||
                ink.bottom() > area.bottom())
                faults << QStringLiteral("%1: text \"%2\" needs %3 px across and rows %4..%5, has %6x%7")
                              .arg(name(w), plain)
                              .arg(fm.horizontalAdvance(plain))
                              .arg(ink.top())
                              .arg(ink.bottom())
                              .arg(area.width())
                              .arg(area.height());
        }
        return;
    }
    // Two pixels a side are kept for a button's edge. A check box gives up its icon width and 8
    // more instead: 100 wide with an icon of 16 leaves 76.
    int room = w->width() - 4;
    if (auto* box = qobject_cast<QCheckBox*>(w))
        room = w->width() - box->iconSize().width() - 8;
    if (fm.horizontalAdvance(plain) > room || fm.height() > w->height())
        faults << QStringLiteral("%1: caption \"%2\" needs %3x%4 px, has %5x%6")
                      .arg(name(w), plain)
                      .arg(fm.horizontalAdvance(plain))
                      .arg(fm.height())
                      .arg(room)
                      .arg(w->height());
}

// Compares the text colour from the palette with the background measured in the picture. Disabled
// controls are left out, as they are greyed on purpose.
void checkContrast(QWidget* window, const QImage& picture, QWidget* w, QStringList& faults) {
    if (!w->isEnabled())
        return;
    const QRect area(w->mapTo(window, QPoint(0, 0)), w->size());
    // The picture is sized in device pixels and widgets in logical ones, so its size is divided by
    // the ratio before the two are intersected. Without the clipping, copy() would fill the part
    // outside the picture with blank pixels, and those would shift the median.
    const QRect inPicture =
        area.intersected(QRect(QPoint(0, 0), picture.size() / picture.devicePixelRatio()));
    if (inPicture.isEmpty())
        return;
    // Back to device pixels for the copy: at ratio 2 a control at 10,5 of 40x20 is cut out at
    // 20,10 as 80x40.
    const qreal ratio = picture.devicePixelRatio();
    const QImage part = picture.copy(QRect(inPicture.topLeft() * ratio, inPicture.size() * ratio));
    const QColor back = backgroundOf(part);
    // Glyph edges are blended with the background, so the colour is not read from the pixels. The
    // Active group keeps the result the same whether or not the window has the focus.
    const QColor text = w->palette().color(QPalette::Active, w->foregroundRole());
    const double contrast = ui::contrastRatio(text, back);
    // Exactly 3.0 passes. The message rounds to two places, so a contrast of 2.996 is a fault that
    // reads 3.00.
    if (contrast < 3.0)
        faults << QStringLiteral("%1: text %2 on %3 contrasts %4:1")
                      .arg(name(w), text.name(), back.name())
                      .arg(contrast, 0, 'f', 2);
}

void checkPlacement(QWidget* window, const WindowDesign& design, QStringList& faults) {
    // A window without a screen is held against an empty rectangle, which contains no frame, so
    // that case is reported too.
    const QRect screen = window->screen() ? window->screen()->geometry() : QRect();
    const QRect area = platform::forms::workArea(window);
    const QRect frame = window->frameGeometry();
    if (!screen.contains(frame))
        faults
            << QStringLiteral("frame %1 is not inside the screen %2").arg(rectText(frame), rectText(screen));
    const QSize size = window->size();
    if (design.maximised) {
        if (!(window->windowState() & Qt::WindowMaximized))
            faults << QStringLiteral("not maximised");
        // The client size lacks the title bar and borders, hence the slack: a work area of
        // 1920x1050 asks for at least 1728x840.
        if (size.width() < area.width() * 9 / 10 || size.height() < area.height() * 8 / 10)
            faults << QStringLiteral("size %1x%2 does not cover the work area %3")
                          .arg(size.width())
                          .arg(size.height())
                          .arg(rectText(area));
        return;
    }
    // QSize counts as empty when either side is zero or less, so a design giving only one side
    // takes the default size as well.
    const QSize designed = design.twips.isEmpty() ? platform::forms::defaultWindowSize()
                                                  : QSize(ui::twipsToPixels(design.twips.width()),
                                                          ui::twipsToPixels(design.twips.height()));
    // Grown only to hold controls placed past the designed edge: a few lines at most.
    const QSize most = designed + QSize(designed.width() / 10, designed.height() / 10);
    // A design of 400x300 pixels passes from 400x300 up to 440x330, both ends included.
    if (size.width() < designed.width() || size.height() < designed.height() || size.width() > most.width() ||
        size.height() > most.height())
        faults << QStringLiteral("size %1x%2, designed %3x%4")
                      .arg(size.width())
                      .arg(size.height())
                      .arg(designed.width())
                      .arg(designed.height());
}

// Whether a cell's value is an amount, a count or a date: what must show whole.
bool isNumberOrDate(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return true;
    default:
        // The id of a custom type is given out at run time and cannot be a case label. An empty
        // QVariant matches nothing here, so a cell without a value is not measured.
        return value.typeId() == qMetaTypeId<Decimal>();
    }
}

// A grid's headings and the amounts and dates of its first rows show whole: the heading's caption fits
// its section on the lines the heading has, a cell's text fits inside the style's text margins.
void checkGrid(platform::grid::Grid* grid, QStringList& faults) {
    constexpr int FirstRows = 5;
    QAbstractItemModel* model = grid->model();
    QStyle* style = grid->style();
    QHeaderView* header = grid->horizontalHeader();
    const int headerMargin = style->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    // The style's item painting keeps this margin plus one pixel on each side of a cell's text.
    const int textMargin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, grid) + 1;
    const int gridLine = grid->showGrid() ? 1 : 0;
    for (int col = 0; col < model->columnCount(); ++col) {
        if (grid->isColumnHidden(col) || grid->columnWidth(col) <= 0)
            continue;
        const QString caption = model->headerData(col, Qt::Horizontal).toString();
        if (!header->isHidden() && !caption.trimmed().isEmpty()) {
            QFont font = header->font();
            // A column may bring its own font. resolve() fills what that font leaves unset from
            // the header's, so one that sets only bold keeps the header's family and size.
            const QVariant own = model->headerData(col, Qt::Horizontal, Qt::FontRole);
            if (own.canConvert<QFont>())
                font = own.value<QFont>().resolve(font);
            const QFontMetrics fm(font);
            const QRect room(0, 0, header->sectionSize(col) - 2 * headerMargin,
                             header->height() - 2 * headerMargin);
            // The height of 10000 lets the caption wrap to as many lines as it needs, so the
            // result is its true height at this width. A single word too long to wrap shows up as
            // excess width.
            const QRect needed = fm.boundingRect(QRect(0, 0, room.width(), 10000),
                                                 Qt::AlignCenter | Qt::TextWordWrap, caption);
            if (needed.width() > room.width() || needed.height() > room.height())
                faults << QStringLiteral("%1: heading \"%2\" needs %3x%4 px, has %5x%6")
                              .arg(name(grid), QString(caption).replace(QLatin1Char('\n'), QLatin1Char(' ')))
                              .arg(needed.width())
                              .arg(needed.height())
                              .arg(room.width())
                              .arg(room.height());
        }
        const int rows = qMin(FirstRows, model->rowCount());
        for (int row = 0; row < rows; ++row) {
            const QModelIndex index = model->index(row, col);
            // The display text is already formatted, so the type is read from the value role.
            // Plain text cells may be cut without a fault.
            if (!isNumberOrDate(index.data(platform::grid::RecordsetModel::ValueRole)))
                continue;
            const QString text = index.data(Qt::DisplayRole).toString();
            QFont font = grid->font();
            const QVariant own = index.data(Qt::FontRole);
            if (own.canConvert<QFont>())
                font = own.value<QFont>().resolve(font);
            const int needed = QFontMetrics(font).horizontalAdvance(text);
            // A column of 80 with a grid line and a text margin of 3 leaves 80 - 1 - 6 = 73
            // pixels.
            const int room = grid->columnWidth(col) - gridLine - 2 * textMargin;
            if (needed > room)
                faults << QStringLiteral("%1: row %2 \"%3\" shows \"%4\" in %5 px, needs %6")
                              .arg(name(grid))
                              .arg(row + 1)
                              .arg(caption.simplified(), text)
                              .arg(room)
                              .arg(needed);
        }
    }
}

// What the window tells the window manager about its title buttons, and what the manager allows, as
// xprop reads them from the X server.
void checkNoMaximise(QWidget* window, QStringList& faults) {
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"),
                {QStringLiteral("-id"), QString::number(window->winId()), QStringLiteral("_MOTIF_WM_HINTS"),
                 QStringLiteral("_NET_WM_ALLOWED_ACTIONS")});
    // waitForFinished is also false when the program could not be started, so a machine without
    // xprop gets a fault and not a silent pass.
    if (!xprop.waitForFinished(5000) || xprop.exitCode() != 0) {
        faults << QStringLiteral("xprop could not read the window's properties");
        return;
    }
    const QString out = QString::fromLocal8Bit(xprop.readAllStandardOutput());
    // _MOTIF_WM_HINTS(_MOTIF_WM_HINTS) = flags, functions, decorations, input mode, status
    QList<uint> motif;
    // A property that is not set is printed without an equals sign, which leaves the list empty.
    // Base 0 reads "0x2e" as hexadecimal and "46" as decimal.
    for (const QString& line : out.split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("_MOTIF_WM_HINTS")) && line.contains(QLatin1Char('=')))
            for (const QString& v : line.section(QLatin1Char('='), 1).split(QLatin1Char(',')))
                motif << v.trimmed().toUInt(nullptr, 0);
    constexpr uint FunctionsGiven = 1, DecorationsGiven = 2, AllFunctions = 1, MaximiseFunction = 0x10;
    // Without any decoration there is no title bar, so no button either.
    if (motif.size() >= 3 && (motif[0] & DecorationsGiven) && motif[2] == 0)
        return;
    const QString allowed = out.section(QStringLiteral("_NET_WM_ALLOWED_ACTIONS"), 1);
    // The allowed actions are the window manager's own answer, so when it lists some they decide
    // and the hints are not consulted. The shortened name matches both the horizontal and the
    // vertical maximise action.
    if (allowed.contains(QStringLiteral("_NET_WM_ACTION_"))) {
        if (allowed.contains(QStringLiteral("_NET_WM_ACTION_MAXIMIZE")))
            faults << QStringLiteral("the window manager offers to maximise it: %1").arg(out.simplified());
        return;
    }
    // Functions all but those listed, or only those listed; none given leaves every function.
    const bool given = motif.size() >= 2 && (motif[0] & FunctionsGiven);
    const bool listed = given && (motif[1] & MaximiseFunction);
    // Functions 0x11 mean all but maximise and pass; 0x2e lists others without maximise and
    // passes; 0x3e lists it and is a fault, as is 0x1, all with no exception.
    if (!given || ((motif[1] & AllFunctions) ? !listed : listed))
        faults << QStringLiteral("its hints leave the window manager free to maximise it: %1")
                      .arg(out.trimmed());
}

void saveShot(QWidget* window, const QImage& picture) {
    const QString folder = qEnvironmentVariable("QO_DISPLAY_SHOTS");
    if (folder.isEmpty())
        return;
    QDir().mkpath(folder);
    picture.save(folder + QLatin1Char('/') + name(window) + QStringLiteral(".png"));
}

// Whether every status line of the window shows the last text it was given (it repaints at most once
// an interval, so the last text may still wait for its turn).
bool statusLinesShown(QWidget* window) {
    // A window without status lines passes, since all_of holds for an empty list.
    const QList<platform::forms::StatusLabel*> lines = window->findChildren<platform::forms::StatusLabel*>();
    return std::all_of(lines.begin(), lines.end(),
                       [](const platform::forms::StatusLabel* l) { return l->shownText() == l->text(); });
}

} // namespace

bool waitExposed(QWidget* window, int timeoutMs) {
    return QTest::qWaitFor(
        [window] {
            // The native window handle may not exist yet while the wait polls, so it is tested
            // before it is used.
            return window->isVisible() && window->windowHandle() && window->windowHandle()->isExposed();
        },
        timeoutMs);
}

QStringList auditWindow(QWidget* window, const WindowDesign& design) {
    QStringList faults;
    if (!window)
        return {QStringLiteral("no window")};
    if (!waitExposed(window))
        return {QStringLiteral("%1 was never mapped and exposed").arg(name(window))};
    // The window settles before it is judged: what it has posted runs, the window manager may still
    // place, size or maximise it after showing it, and a status line may still owe its last text. The
    // placement is checked as it stands once all that holds, or when the wait gives up.
    constexpr int SettleMs = 2000;
    // qWaitFor tests its condition before running events, so without this it could accept a state
    // that queued events are about to change.
    QCoreApplication::processEvents();
    QStringList placement;
    const bool settled = QTest::qWaitFor(
        [&] {
            // Emptied on each poll, so only the faults of the last look remain.
            placement.clear();
            checkPlacement(window, design, placement);
            return placement.isEmpty() && statusLinesShown(window);
        },
        SettleMs);
    faults << placement;
    // With the placement in order, a wait that gave up can only be due to a status line.
    if (!settled && placement.isEmpty())
        faults << QStringLiteral("a status line did not show its last text within %1 ms").arg(SettleMs);
    if (!design.maximiseButton)
        checkNoMaximise(window, faults);
    const QImage picture = window->grab().toImage();
    saveShot(window, picture);
    const QRect client(QPoint(0, 0), window->size());
    const QList<QWidget*> controls = window->findChildren<QWidget*>();
    for (QWidget* w : controls) {
        // findChildren also returns what belongs to dialogs parented to this window; those are
        // windows of their own and not in this picture.
        if (!w->isVisible() || w->window() != window)
            continue;
        const QString text = shownText(w);
        if (text.trimmed().isEmpty())
            continue;
        const QRect rect(w->mapTo(window, QPoint(0, 0)), w->size());
        if (!client.contains(rect))
            faults << QStringLiteral("%1 at %2 is not inside the window %3")
                          .arg(name(w), rectText(rect), rectText(client));
        checkTextFits(w, text, faults);
        checkContrast(window, picture, w, faults);
    }
    // Grids yield no text in the loop above, so they get their own pass.
    for (auto* grid : window->findChildren<platform::grid::Grid*>())
        if (grid->isVisible() && grid->window() == window)
            checkGrid(grid, faults);
    for (QString& f : faults)
        f.prepend(name(window) + QStringLiteral(": "));
    return faults;
}

} // namespace qo::test

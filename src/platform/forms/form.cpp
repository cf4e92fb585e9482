/*
 * The base window: it finds controls by name, keeps their declared tab order, runs the handlers
 * hooked to them and moves the focus. Hooks are stored per control and looked up through
 * hooksOf(); validators and focus handlers run guarded, with errors passed to onHandlerError().
 * The form does not close itself: a close request is refused and handed to the registry, which is
 * also told when the program hides the form. On X11, showing a form designed without a maximise
 * button also rewrites its window-manager hints.
 */
#include "platform/forms/form.h"

#include "platform/dialogs/dialog_service.h"
#include "platform/forms/control_values.h"
#include "platform/forms/form_registry.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHideEvent>
#include <QShowEvent>
#include <QWindow>
#include <cstdlib>
#include <qguiapplication_platform.h>
#include <xcb/xcb.h>

namespace qo::platform::forms {

namespace {

// The Motif window-manager hints: which functions the manager offers and which decorations it draws.
constexpr uint32_t MwmFunctions = 1, MwmDecorations = 2;
constexpr uint32_t MwmFuncMove = 4, MwmFuncMinimise = 8, MwmFuncClose = 32;
constexpr uint32_t MwmDecorBorder = 2, MwmDecorTitle = 8, MwmDecorMenu = 16, MwmDecorMinimise = 32;

// On X11 the toolkit always lets the window manager resize a window whose functions it lists, and some
// managers (openbox) take resizing as leave to maximise. A window designed without a maximise button
// lists its functions again, without resizing and maximising: every manager that reads the hints then
// offers no maximising, whatever the window's size limits.
void withholdMaximising(const QWidget& window) {
    // The interface is null when Qt does not run on X11, and the window handle is null until the
    // native window has been created; in both cases there is nothing to change.
    auto* x11 = qApp ? qApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!x11 || !x11->connection() || !window.windowHandle())
        return;
    xcb_connection_t* connection = x11->connection();
    static constexpr char Name[] = "_MOTIF_WM_HINTS";
    // The 0 asks for the atom to be created if it does not exist yet, and the length leaves out
    // the closing NUL. Waiting for the reply is a round trip to the X server; the reply is
    // allocated with malloc and belongs to this function, hence the free() below.
    xcb_intern_atom_reply_t* atom =
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, sizeof(Name) - 1, Name), nullptr);
    if (!atom)
        return;
    const bool minimise = window.windowFlags().testFlag(Qt::WindowMinimizeButtonHint);
    // The first word, 1 | 2 = 3, says that only functions and decorations are given, so the last
    // two stay 0. With a minimise button the functions are 4 | 32 | 8 = 44 and the decorations 2 |
    // 8 | 16 | 32 = 58; without it they are 36 and 26.
    const uint32_t hints[5] = {
        MwmFunctions | MwmDecorations, MwmFuncMove | MwmFuncClose | (minimise ? MwmFuncMinimise : 0),
        MwmDecorBorder | MwmDecorTitle | MwmDecorMenu | (minimise ? MwmDecorMinimise : 0), 0, 0};
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, xcb_window_t(window.winId()), atom->atom,
                        atom->atom, 32, 5, hints);
    // Sends the request now instead of leaving it in the connection's buffer.
    xcb_flush(connection);
    free(atom);
}

} // namespace

// Qt::Window makes the form a top-level window even when it has a parent.
Form::Form(QWidget* parent) : QWidget(parent, Qt::Window) {}

// Ends the form's modal loop, so that a caller waiting in it gets control back when the form is
// destroyed.
Form::~Form() {
    if (modalLoop_)
        modalLoop_->quit();
}

// CustomizeWindowHint switches off Qt's default title bar, so each wanted part is listed.
// setWindowFlags() hides a visible window, so this belongs before the form is shown; showEvent()
// acts on the remembered maximiseWithheld_.
void Form::setTitleButtons(bool minimise, bool maximise) {
    Qt::WindowFlags flags = windowType() | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    flags.setFlag(Qt::WindowMinimizeButtonHint, minimise);
    flags.setFlag(Qt::WindowMaximizeButtonHint, maximise);
    setWindowFlags(flags);
    maximiseWithheld_ = !maximise;
}

void Form::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The window exists and is not mapped yet: what the window manager reads when it takes the window.
    if (maximiseWithheld_)
        withholdMaximising(*this);
}

void Form::onHandlerError(const ErrorInfo& error) {
    dialogs::msgBox(QString::number(error.number) + QStringLiteral("\r\n") + error.description);
}

// A null window, such as one destroyed by its own handler, fails the cast and gets the plain
// message box.
void reportHandlerError(QWidget* window, const ErrorInfo& error) {
    if (auto* form = qobject_cast<Form*>(window))
        form->onHandlerError(error);
    else
        dialogs::msgBox(QString::number(error.number) + QStringLiteral("\r\n") + error.description);
}

// Replaces the earlier list. An unknown name is logged and skipped, and its neighbours are linked
// directly: for A, X, C with X missing, Tab goes from A to C.
void Form::declareControls(const QStringList& names) {
    declared_.clear();
    QWidget* previous = nullptr;
    for (const QString& name : names) {
        QWidget* w = findControl(name);
        if (!w) {
            qWarning().noquote() << objectName() << ": no control named" << name;
            continue;
        }
        declared_.append(w);
        if (previous)
            QWidget::setTabOrder(previous, w);
        previous = w;
    }
}

// Controls deleted since they were declared are left out, so positions here can differ from those
// in declared_.
QList<QWidget*> Form::declaredControls() const {
    QList<QWidget*> out;
    for (const QPointer<QWidget>& w : declared_) {
        if (w)
            out << w;
    }
    return out;
}

QWidget* Form::findControl(const QString& name) const {
    // Unnamed children have an empty object name, so an empty search would match one of them.
    if (name.isEmpty())
        return nullptr;
    // Searches children at all depths; if two names are equal apart from case, the first one found
    // wins.
    const QList<QWidget*> all = findChildren<QWidget*>();
    for (QWidget* w : all) {
        if (w->objectName().compare(name, Qt::CaseInsensitive) == 0)
            return w;
    }
    return nullptr;
}

QVariant Form::controlValue(const QString& name) const {
    return forms::controlValue(findControl(name));
}

void Form::setControlValue(const QString& name, const QVariant& value) {
    forms::setControlValue(findControl(name), value);
}

Form::Hooks& Form::hooks(QWidget* control) {
    Hooks& h = hooks_[control];
    h.widget = control;
    return h;
}

// The result points into the hook table, so callers that run a handler copy it out first.
const Form::Hooks* Form::hooksOf(QWidget* control) const {
    const auto it = hooks_.constFind(control);
    return it != hooks_.constEnd() && it->widget ? &*it : nullptr;
}

void Form::setValidator(QWidget* control, std::function<void(bool&)> validator) {
    if (control)
        hooks(control).validator = std::move(validator);
}

void Form::setGotFocus(QWidget* control, std::function<void()> handler) {
    if (control)
        hooks(control).gotFocus = std::move(handler);
}

void Form::setEnterAsTab(QWidget* control, bool on) {
    if (control)
        hooks(control).enterAsTab = on;
}

void Form::setEnterAsTab(const QStringList& names) {
    for (const QString& n : names)
        setEnterAsTab(findControl(n));
}

void Form::setSelectAllOnFocus(QWidget* control, bool on) {
    if (control)
        hooks(control).selectAll = on;
}

void Form::setSelectAllOnFocus(const QStringList& names) {
    for (const QString& n : names)
        setSelectAllOnFocus(findControl(n));
}

// Climbs from the widget to the nearest ancestor with hooks, so that an inner part such as a
// combo's editor finds the combo's. It stops at the form or at another window.
QWidget* Form::hookedControl(QWidget* widget) const {
    for (QWidget* w = widget; w && w != this; w = w->parentWidget()) {
        if (hooksOf(w))
            return w;
        if (w->isWindow())
            break;
    }
    return nullptr;
}

bool Form::hasValidator(QWidget* control) const {
    const Hooks* h = hooksOf(control);
    return h && h->validator;
}

bool Form::enterAsTab(QWidget* control) const {
    const Hooks* h = hooksOf(control);
    return h && h->enterAsTab;
}

bool Form::selectAllOnFocus(QWidget* control) const {
    const Hooks* h = hooksOf(control);
    return h && h->selectAll;
}

// True means the focus may leave the control. That is also the answer without a validator and for
// a call made while another validator is running, for example because its message box moved the
// focus.
bool Form::validate(QWidget* control) {
    const Hooks* h = hooksOf(control);
    if (!h || !h->validator || validating_)
        return true;
    const auto validator = h->validator; // the handler may replace the hooks
    bool cancel = false;
    validating_ = true;
    const QPointer<Form> self(this);
    guarded([&] { validator(cancel); }, [this](const ErrorInfo& e) { onHandlerError(e); });
    // The validator may have destroyed the form; after that only the local cancel may be read.
    if (self)
        validating_ = false;
    return !cancel;
}

void Form::raiseGotFocus(QWidget* control) {
    const Hooks* h = hooksOf(control);
    if (!h || !h->gotFocus)
        return;
    const auto handler = h->gotFocus;
    guarded(handler, [this](const ErrorInfo& e) { onHandlerError(e); });
}

// A control that takes focus by click alone is refused, and so is one inside a hidden parent, for
// which isVisible() is false.
bool Form::canTakeFocus(const QWidget* w) {
    return w && w->isEnabled() && w->isVisible() && (w->focusPolicy() & Qt::TabFocus);
}

// If `from` lies in a declared control, only the declared list is used, and the focus stays put
// when no other entry can take it. Otherwise the walk follows Qt's focus chain.
void Form::focusNextControl(QWidget* from, bool backward) {
    if (!from)
        return;
    const Qt::FocusReason reason = backward ? Qt::BacktabFocusReason : Qt::TabFocusReason;
    // The declared control holding `from`, if any.
    qsizetype index = -1;
    for (QWidget* w = from; w && w != this && index < 0; w = w->parentWidget())
        index = declared_.indexOf(w);
    const qsizetype n = declared_.size();
    if (index >= 0) {
        for (qsizetype step = 1; step < n; ++step) {
            // Wraps at both ends: with n = 4, going back from 0 gives (0 - 1 + 4) % 4 = 3, and
            // going on from 3 gives 0. Steps stop at n - 1, so the start itself is not tried.
            const qsizetype i = backward ? (index - step + n) % n : (index + step) % n;
            QWidget* w = declared_.at(i);
            if (canTakeFocus(w)) {
                w->setFocus(reason);
                return;
            }
        }
        return;
    }
    QWidget* base = from;
    // A parent that passes its focus to `from` counts as the same control; moving to it would only
    // lead back to `from`.
    if (from->parentWidget() && from->parentWidget()->focusProxy() == from)
        base = from->parentWidget();
    // The chain is circular, so coming back to `from` means nothing else qualified.
    for (QWidget* w = backward ? from->previousInFocusChain() : from->nextInFocusChain(); w && w != from;
         w = backward ? w->previousInFocusChain() : w->nextInFocusChain()) {
        if (w == base || base->isAncestorOf(w) || w->window() != this)
            continue;
        if (canTakeFocus(w)) {
            w->setFocus(reason);
            return;
        }
    }
}

// Declared controls come first in their declared order; the focus chain serves forms that declared
// none that can take the focus.
QWidget* Form::firstFocusable() const {
    for (const QPointer<QWidget>& w : declared_) {
        if (canTakeFocus(w))
            return w;
    }
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if (w->window() == this && canTakeFocus(w))
            return w;
    }
    return nullptr;
}

void Form::closeEvent(QCloseEvent* event) {
    // Refused in each case, because unloading is the registry's decision. The flag keeps a close
    // request that arrives during an unload from starting a second one.
    event->ignore();
    if (!unloading_)
        registry().unload(this);
}

void Form::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    // A spontaneous hide comes from the window system, for example on minimising, and does not
    // mean the program hid the form.
    if (!event->spontaneous())
        registry().formHidden(this);
}

} // namespace qo::platform::forms

/*
 * Keeps the loaded windows in load order and in stacking order, runs their handlers under a guard,
 * and filters the application's events on their behalf. Showing, unloading and hiding meet in
 * bringToFront, activateForm and topLeft, which keep zOrder_ and current_ in step. Focus moves are
 * checked in two places: gateKey and gateMouse validate before the move and leave a mark in
 * validatedFrom_, while onFocusChanged uses up that mark or validates late. Handlers may unload or
 * delete windows, so code that goes on after one holds a QPointer and asks isLoaded again.
 */
#include "platform/forms/form_registry.h"

#include "platform/dialogs/dialog_guard.h"
#include "platform/forms/control_values.h"
#include "platform/forms/run_guard.h"
#include "platform/forms/window_placement.h"

#include <QApplication>
#include <QEventLoop>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <QWindow>

namespace qo::platform::forms {

namespace {

// How long activations the registry asked for, or the re-activation after a window hid, are awaited
// from the window system before an activation counts as the user's again.
constexpr int ActivationSettleMs = 100;
constexpr int PendingActivationMs = 500;

// Null for a null widget and for one whose top-level window is not a Form, such as a message box;
// the gates then let the event pass.
Form* formOf(QWidget* w) {
    return w ? qobject_cast<Form*>(w->window()) : nullptr;
}

} // namespace

// The filter and the focus signal are hooked up here once, so the QApplication must exist before
// the registry does; otherwise neither gating nor GotFocus handling takes place.
FormRegistry::FormRegistry(QObject* parent) : QObject(parent) {
    if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
        app->installEventFilter(this);
        connect(app, &QApplication::focusChanged, this, &FormRegistry::onFocusChanged);
    }
    dialogs::setActiveFormProvider([this] { return current_ ? current_->objectName() : QString(); });
}

// The provider's lambda holds a bare this, so it must be replaced before the registry is gone.
FormRegistry::~FormRegistry() {
    dialogs::setActiveFormProvider({});
}

// The application object owns the registry and deletes it. The QPointer then turns null, and a
// later call, say after a new application object is made, builds a fresh registry with no
// factories registered.
FormRegistry& registry() {
    static QPointer<FormRegistry> instance;
    if (!instance)
        instance = new FormRegistry(QCoreApplication::instance());
    return *instance;
}

// Names differing only in case share one key: registering "Main" and then "MAIN" leaves one
// factory, the second, and the spelling "MAIN".
void FormRegistry::registerFactory(const QString& name, Factory factory) {
    const QString key = name.toCaseFolded();
    factories_.insert(key, std::move(factory));
    spelling_.insert(key, name);
}

bool FormRegistry::isRegistered(const QString& name) const {
    return factories_.contains(name.toCaseFolded());
}

// Compares addresses and does not dereference the argument. An entry whose window was deleted
// elsewhere holds null and so matches no window.
bool FormRegistry::isLoaded(const Form* form) const {
    if (!form)
        return false;
    for (const Entry& e : loaded_) {
        if (e.form == form)
            return true;
    }
    return false;
}

// The handler may delete its own window; through the QPointer the error report then receives null
// instead of a dangling pointer.
void FormRegistry::runHandler(Form* form, const std::function<void()>& handler) {
    const QPointer<Form> p(form);
    guarded(handler, [p](const ErrorInfo& e) { reportHandlerError(p, e); });
}

Form* FormRegistry::load(const QString& name) {
    if (Form* f = find(name))
        return f;
    const QString key = name.toCaseFolded();
    const auto it = factories_.constFind(key);
    if (it == factories_.constEnd()) {
        qWarning().noquote() << "no window registered as" << name;
        return nullptr;
    }
    Form* form = (*it)();
    if (!form)
        return nullptr;
    // The window takes the registered spelling, not the caller's: load("MAIN") for a window
    // registered as "Main" gives it the objectName "Main".
    const QString spelling = spelling_.value(key);
    form->setObjectName(spelling);
    // The entry goes in before onLoad runs, so that a load or find of the same name from within
    // the handler returns this window instead of constructing a second one.
    loaded_.append(Entry{form, spelling});
    const QPointer<Form> p(form);
    runHandler(form, [form] { form->onLoad(); });
    return p && isLoaded(p) && !p->unloading_ ? p.data() : nullptr;
}

Form* FormRegistry::find(const QString& name) const {
    for (const Entry& e : loaded_) {
        if (e.form && e.name.compare(name, Qt::CaseInsensitive) == 0)
            return e.form;
    }
    return nullptr;
}

QList<Form*> FormRegistry::loaded() const {
    QList<Form*> out;
    for (const Entry& e : loaded_) {
        if (e.form)
            out << e.form;
    }
    return out;
}

// The end of zOrder_ is the top. The mark in pendingActivation_ lets onWindowActivate recognise
// the window system's answer to this request; the timer removes it if no answer comes. The key
// serves for lookup alone and is not dereferenced, so the window may be gone by then.
void FormRegistry::bringToFront(Form* form) {
    zOrder_.removeAll(form);
    zOrder_.append(form);
    form->raise();
    if (QApplication::activeWindow() != form) {
        const Form* key = form;
        pendingActivation_.insert(key);
        QTimer::singleShot(PendingActivationMs, this, [this, key] { pendingActivation_.remove(key); });
        form->activateWindow();
    }
}

void FormRegistry::activateForm(Form* form) {
    if (!form || form == current_ || !isLoaded(form) || form->unloading_)
        return;
    // Set before onActivate runs, so that a show or activate of the same window from inside the
    // handler does not run it again.
    current_ = form;
    zOrder_.removeAll(form);
    zOrder_.append(form);
    runHandler(form, [form] { form->onActivate(); });
}

void FormRegistry::show(Form* form) {
    if (!form || !isLoaded(form) || form->unloading_)
        return;
    // Read before the window is shown, because focusFirst is for a window that was hidden; showing
    // a visible window again only raises and activates it and leaves the focus alone.
    const bool wasVisible = form->isVisible();
    const QPointer<Form> p(form);
    if (!wasVisible) {
        if (!form->placed_) {
            fitContents(form);
            placeOnScreen(form);
            form->placed_ = true;
        }
        form->show();
    }
    bringToFront(form);
    activateForm(form);
    // onActivate may have hidden or unloaded the window, hence the fresh checks before touching
    // it.
    if (!wasVisible && p && isLoaded(p) && p->isVisible())
        focusFirst(p);
}

void FormRegistry::showModal(Form* form, Form* owner) {
    if (!form || !isLoaded(form) || form->unloading_)
        return;
    if (form->isVisible()) {
        qWarning().noquote() << form->objectName() << "is shown already; not shown modal";
        return;
    }
    const QPointer<Form> p(form);
    QEventLoop loop;
    form->modalOwner_ = owner;
    form->modalLoop_ = &loop;
    // Modality has to be set while the window is hidden; Qt does not apply a change to a visible
    // window until it is hidden and shown again.
    form->setWindowModality(Qt::ApplicationModal);
    show(form);
    // A handler run by show may already have hidden or unloaded the window. Its quit() came before
    // exec() and has no effect on it, so entering the loop then would wait for an end that has
    // already happened.
    if (p && isLoaded(p) && !p->unloading_ && p->isVisible())
        loop.exec();
    if (p) {
        // The loop lives on this stack frame, so the window must not keep its address. Modality is
        // taken back once the window is hidden, so that a later plain show is not modal.
        p->modalLoop_ = nullptr;
        p->modalOwner_ = nullptr;
        if (!p->isVisible())
            p->setWindowModality(Qt::NonModal);
    }
}

bool FormRegistry::unload(Form* form) {
    if (!form || !isLoaded(form) || form->unloading_)
        return true;
    const QPointer<Form> p(form);
    bool cancel = false;
    runHandler(form, [form, &cancel] { form->onQueryUnload(cancel); });
    // onQueryUnload may itself have unloaded the window, in which case the work is done and
    // onUnload must not run twice.
    if (!p || !isLoaded(p) || p->unloading_)
        return true;
    if (cancel)
        return false;
    // Set before onUnload so that a nested unload returns at once and show or activateForm ignore
    // the window from here on.
    form->unloading_ = true;
    runHandler(form, [form] { form->onUnload(); });
    loaded_.removeIf([form](const Entry& e) { return !e.form || e.form == form; });
    zOrder_.removeAll(form);
    pendingActivation_.remove(form);
    if (!p)
        return true;
    const bool wasCurrent = current_ == form;
    if (wasCurrent)
        current_ = nullptr;
    // The window has left loaded_ and is marked as unloading, so a formHidden call caused by this
    // hide ends the modal loop but hands nothing over; topLeft is called below, once.
    form->hide();
    if (form->modalLoop_)
        form->modalLoop_->quit();
    // Deletion is deferred because the call may come from one of the window's own handlers, and
    // because topLeft still reads its modalOwner_.
    form->deleteLater();
    if (wasCurrent)
        topLeft(form);
    if (loaded_.isEmpty())
        QTimer::singleShot(0, this, [this] {
            if (loaded_.isEmpty())
                Q_EMIT lastFormUnloaded();
        });
    return true;
}

bool FormRegistry::unload(const QString& name) {
    return unload(find(name));
}

QList<Form*> FormRegistry::unloadAllExcept(const QStringList& names) {
    // Weak pointers in a copy, since one window's unload handlers may unload others. Windows that
    // handlers load meanwhile are not in the snapshot: they stay loaded and appear in the result.
    QList<QPointer<Form>> snapshot;
    for (Form* f : loaded())
        snapshot << f;
    for (const QPointer<Form>& f : snapshot) {
        if (!f || !isLoaded(f))
            continue;
        bool kept = false;
        for (const QString& n : names)
            kept = kept || f->objectName().compare(n, Qt::CaseInsensitive) == 0;
        if (!kept)
            unload(f);
    }
    return loaded();
}

void FormRegistry::activate(const QString& name) {
    activate(find(name));
}

void FormRegistry::activate(Form* form) {
    if (!form || !isLoaded(form) || !form->isVisible())
        return;
    bringToFront(form);
    activateForm(form);
}

void FormRegistry::discardAll() {
    // The lists are emptied before anything is deleted, so that events raised by the destruction
    // find no loaded window and run no handler. A showModal still waiting is told to quit and
    // finds its QPointer null.
    const QList<Entry> all = loaded_;
    loaded_.clear();
    zOrder_.clear();
    pendingActivation_.clear();
    current_ = nullptr;
    for (const Entry& e : all) {
        if (e.form) {
            e.form->unloading_ = true;
            if (e.form->modalLoop_)
                e.form->modalLoop_->quit();
            delete e.form.data();
        }
    }
}

// The modal loop ends for any hide, but activation passes on only if the hidden window was the
// active one; hiding a background window leaves current_ as it is.
void FormRegistry::formHidden(Form* form) {
    if (form->modalLoop_)
        form->modalLoop_->quit();
    if (form->unloading_ || !isLoaded(form))
        return;
    if (current_ == form)
        topLeft(form);
}

void FormRegistry::topLeft(Form* leaving) {
    // A counter, not a flag, because hides can overlap: with two hides 40 ms apart, the first
    // timer brings it from 2 to 1, and settling ends about 140 ms after the first hide.
    ++hideSettling_;
    QTimer::singleShot(ActivationSettleMs, this, [this] { --hideSettling_; });
    Form* next = nullptr;
    // A visible owner goes before the stacking order. With A, B, C from bottom to top and C
    // leaving, A is next if it owns C; without an owner it is B, or A when B is hidden.
    if (leaving && leaving->modalOwner_ && isLoaded(leaving->modalOwner_) &&
        leaving->modalOwner_->isVisible())
        next = leaving->modalOwner_;
    for (qsizetype i = zOrder_.size() - 1; i >= 0 && !next; --i) {
        Form* f = zOrder_.at(i);
        if (f && f != leaving && isLoaded(f) && f->isVisible() && !f->unloading_)
            next = f;
    }
    if (!next) {
        current_ = nullptr;
        return;
    }
    bringToFront(next);
    activateForm(next);
}

void FormRegistry::focusFirst(Form* form) {
    QWidget* w = form->firstFocusable();
    if (!w)
        return;
    // setFocus sends FocusIn at once if the window is active, and onFocusIn then sets this flag.
    // If the window system has not activated the window yet, no event comes, so the selection and
    // the handler are run by hand below. The FocusIn that follows activation carries
    // ActiveWindowFocusReason, which onFocusIn skips, so the handler does not run twice.
    gotFocusRaised_ = false;
    const QPointer<QWidget> target(w);
    w->setFocus(Qt::OtherFocusReason);
    if (gotFocusRaised_ || !target || !isLoaded(form))
        return;
    if (QWidget* ctl = form->hookedControl(target)) {
        if (form->selectAllOnFocus(ctl)) {
            if (auto* editor = qobject_cast<QLineEdit*>(editorOf(ctl)))
                editor->selectAll();
        }
        form->raiseGotFocus(ctl);
    }
}

bool FormRegistry::eventFilter(QObject* watched, QEvent* event) {
    // User input given while a guarded action ran is dropped; other events pass both calls untouched.
    if (RunGuard::dropInput(event))
        return true;
    RunGuard::noteInput(event);
    if (watched->isWindowType())
        return windowEvent(static_cast<QWindow*>(watched), event);
    if (!watched->isWidgetType())
        return false;
    auto* w = static_cast<QWidget*>(watched);
    switch (event->type()) {
    case QEvent::KeyPress:
        return gateKey(w, static_cast<QKeyEvent*>(event));
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        return gateMouse(w, static_cast<QMouseEvent*>(event));
    case QEvent::MouseButtonRelease:
        // Only the widget whose press was refused loses its release; without its press, the
        // release would reach the widget unpaired.
        if (swallowRelease_ && swallowRelease_ == w) {
            swallowRelease_ = nullptr;
            return true;
        }
        return false;
    case QEvent::FocusIn:
        onFocusIn(w, static_cast<QFocusEvent*>(event));
        return false;
    case QEvent::WindowActivate:
        if (auto* form = qobject_cast<Form*>(w))
            onWindowActivate(form);
        return false;
    default:
        return false;
    }
}

bool FormRegistry::windowEvent(QWindow* window, QEvent* event) {
    // Qt gives the focus to a pressed control before any widget sees the press, so the gate for presses
    // stands at the window, where the press first arrives.
    switch (event->type()) {
    case QEvent::Expose:
        if (window->isExposed()) {
            for (const Entry& e : loaded_) {
                // The first exposure means the native window is on screen. framed_ is set before
                // the check, so further exposures, including those caused by moving the window, do
                // not repeat it.
                if (e.form && e.form->windowHandle() == window && !e.form->framed_) {
                    e.form->framed_ = true;
                    keepOnScreen(e.form);
                }
            }
        }
        return false;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        Form* form = nullptr;
        for (const Entry& e : loaded_) {
            if (e.form && e.form->windowHandle() == window)
                form = e.form;
        }
        if (!form)
            return false;
        validatedFrom_ = nullptr;
        auto* mouse = static_cast<QMouseEvent*>(event);
        QWidget* child = form->childAt(mouse->position().toPoint());
        // When this lets the press through, the same press comes to gateMouse again at the widget;
        // the timestamp kept there prevents a second validation.
        if (!gateMouse(child ? child : form, mouse))
            return false;
        swallowRelease_ = nullptr; // the release is stopped at the window as well
        swallowReleaseWindow_ = window;
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (swallowReleaseWindow_ && swallowReleaseWindow_ == window) {
            swallowReleaseWindow_ = nullptr;
            return true;
        }
        return false;
    default:
        return false;
    }
}

bool FormRegistry::gateKey(QWidget* receiver, QKeyEvent* event) {
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const int key = event->key();
    const bool tab = key == Qt::Key_Tab || key == Qt::Key_Backtab;
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (!tab && !enter)
        return false;
    validatedFrom_ = nullptr;
    Form* form = formOf(receiver);
    if (!form || !isLoaded(form) || form->unloading_)
        return false;
    // An ignored key travels from the focus widget up through its parents and passes this filter
    // at each step; acting only at the focus widget keeps the validator to one run per key.
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus != receiver)
        return false; // the same key travelling up to a parent
    if (!focus)
        focus = receiver;
    QWidget* control = form->hookedControl(focus);
    if (enter && !(control && form->enterAsTab(control))) {
        // As on the system's windows, Enter presses the command button that has the focus.
        auto* button = qobject_cast<QPushButton*>(focus);
        // Default and auto-default buttons are left to Qt's own handling of Enter.
        if (!button || !button->isEnabled() || button->autoDefault() || button->isDefault())
            return false;
        button->click();
        return true;
    }
    const bool backward = key == Qt::Key_Backtab || (event->modifiers() & Qt::ShiftModifier);
    // A refusal swallows the key, so the focus stays. On success the mark tells onFocusChanged not
    // to validate again: Tab in A validates A here, returns false so that Qt moves the focus, and
    // the mark is used up there.
    if (control && form->hasValidator(control)) {
        const QPointer<QWidget> from(control);
        if (!form->validate(control))
            return true;
        markValidated(from);
    }
    if (enter) {
        form->focusNextControl(focus, backward);
        return true;
    }
    return false;
}

bool FormRegistry::gateMouse(QWidget* receiver, QMouseEvent* event) {
    swallowRelease_ = nullptr; // a new press: any release still awaited went elsewhere
    Form* form = formOf(receiver);
    if (!form || !isLoaded(form) || form->unloading_)
        return false;
    if (event->type() == QEvent::MouseButtonPress && form != current_ && form->isVisible() &&
        !dialogs::DialogGuard::active() && !QApplication::activeModalWidget())
        activateForm(form); // the user comes from another window of the program
    // One press can arrive at the window, then at a widget and its parents, with the same
    // timestamp. Zero identifies no press, so such events are handled each time.
    const qint64 stamp = qint64(event->timestamp());
    if (stamp != 0 && stamp == lastPressStamp_)
        return false; // the same press travelling up to a parent
    lastPressStamp_ = stamp;
    if (refusedMoveTo_ && receiver->window() == refusedMoveTo_->window()) {
        // A press delivered straight to a widget: Qt moved the focus before the press arrived and the
        // late check refused the move. The press is swallowed all the same.
        QWidget* target = receiver;
        // Climbs to the widget that would take the focus from this click, to tell whether this
        // press caused the refused move.
        while (target && !target->isWindow() && !(target->focusPolicy() & Qt::ClickFocus))
            target = target->parentWidget();
        QWidget* moved = refusedMoveTo_;
        if (target && (target == moved || target->isAncestorOf(moved))) {
            refusedMoveTo_ = nullptr;
            if (refusedFrom_) {
                // Putting the focus back is itself a move out of the control just entered; the
                // mark keeps that control's validator from running on the way. The timer set in
                // onFocusChanged then finds the focus back and does nothing.
                markValidated(form->hookedControl(moved));
                refusedFrom_->setFocus(Qt::OtherFocusReason);
            }
            swallowRelease_ = receiver;
            return true;
        }
    }
    QWidget* focus = QApplication::focusWidget();
    if (!focus || formOf(focus) != form)
        return false;
    QWidget* from = form->hookedControl(focus);
    if (!from || !form->hasValidator(from))
        return false;
    QWidget* target = receiver;
    // Finds where the click would move the focus, passing over disabled widgets and those that
    // take no click focus. If the climb ends at the form, as for a plain label lying on it, or
    // stays within the control being left, no validation is due.
    while (target && target != form && !(target->isEnabled() && (target->focusPolicy() & Qt::ClickFocus)))
        target = target->parentWidget();
    if (!target || target == form || target == focus || target == from || from->isAncestorOf(target))
        return false;
    const QPointer<QWidget> guard(from);
    const QPointer<QWidget> pressed(receiver);
    if (form->validate(from)) {
        markValidated(guard);
        return false;
    }
    swallowRelease_ = pressed;
    return true;
}

void FormRegistry::markValidated(QWidget* control) {
    // Good for the focus move under way; the next key or press clears a mark that moved nothing.
    validatedFrom_ = control;
}

// Catches moves the gates did not see, such as setFocus in code. A null side or a change of window
// is not a move between controls, and a move within one hooked control does not leave it.
void FormRegistry::onFocusChanged(QWidget* old, QWidget* now) {
    if (!old || !now || old->window() != now->window())
        return;
    Form* form = formOf(old);
    if (!form || !isLoaded(form) || form->unloading_)
        return;
    QWidget* from = form->hookedControl(old);
    if (!from || !form->hasValidator(from)) {
        validatedFrom_ = nullptr;
        return;
    }
    if (from == now || from->isAncestorOf(now))
        return;
    if (validatedFrom_ == from) {
        validatedFrom_ = nullptr;
        return;
    }
    validatedFrom_ = nullptr;
    // Focus moved by code: validated late; a refusal puts the focus back.
    if (form->validate(from))
        return;
    const QPointer<QWidget> back(old);
    const QPointer<QWidget> nowControl(form->hookedControl(now));
    refusedMoveTo_ = now;
    refusedFrom_ = old;
    // The focus returns from the event loop rather than in the middle of the change being
    // reported. Until then the two pointers let gateMouse recognise a press that caused the move.
    // With the form as context, the call is dropped if the form is destroyed first.
    QTimer::singleShot(0, form, [this, back, nowControl] {
        refusedMoveTo_ = nullptr;
        refusedFrom_ = nullptr;
        if (!back || back->hasFocus())
            return;
        markValidated(nowControl);
        back->setFocus(Qt::OtherFocusReason);
    });
}

void FormRegistry::onFocusIn(QWidget* widget, QFocusEvent* event) {
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
        return;
    Form* form = formOf(widget);
    if (!form || !isLoaded(form) || form->unloading_)
        return;
    QWidget* control = form->hookedControl(widget);
    if (!control)
        return;
    if (form->selectAllOnFocus(control)) {
        QWidget* editorWidget = editorOf(control);
        const QPointer<QLineEdit> editor(qobject_cast<QLineEdit*>(editorWidget ? editorWidget : widget));
        if (editor) {
            editor->selectAll();
            // Selected twice because a mouse press gives the focus first and then places the
            // cursor, which clears the selection. The second pass runs after the press and is
            // skipped if the focus has moved on.
            QTimer::singleShot(0, editor, [editor] {
                if (editor && editor->hasFocus())
                    editor->selectAll();
            });
        }
    }
    gotFocusRaised_ = true;
    form->raiseGotFocus(control);
}

void FormRegistry::onWindowActivate(Form* form) {
    if (!isLoaded(form) || form->unloading_)
        return;
    // Checked first so that the mark is used up even when a later test would return: this
    // activation answers bringToFront, and activateForm is called separately for it.
    if (pendingActivation_.remove(form))
        return;
    if (dialogs::DialogGuard::active() || hideSettling_ > 0)
        return;
    if (form == current_ || !form->isVisible())
        return;
    // While another window is modal, an activation from the window system must not make a blocked
    // window the current one.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != form)
        return;
    activateForm(form);
}

} // namespace qo::platform::forms

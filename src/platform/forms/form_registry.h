#pragma once

#include "platform/forms/form.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QWindow>
#include <functional>

namespace qo::platform::forms {

// The program's windows: which can be loaded by name, which are loaded (in load order), which one is
// active. It runs the life-cycle handlers and decides when a window is activated:
// - after show/showModal;
// - when a window becomes the top-most one because the one above it was unloaded or hidden (a modal
//   window hands back to its owner);
// - when the user activates it coming from another window of the program (a press on it, or the window
//   system activating it);
// never when a message box, input box or common dialog closes, nor when the program is returned to.
// It also filters the application's input for the forms' validation gate, GotFocus handlers,
// Enter-as-Tab, select-all, and Enter on a focused command button (it clicks it).
class FormRegistry : public QObject {
    Q_OBJECT
public:
    using Factory = std::function<Form*()>;

    explicit FormRegistry(QObject* parent = nullptr);
    ~FormRegistry() override;

    template <class T> void registerForm(const QString& name) {
        registerFactory(name, [] { return new T; });
    }
    void registerFactory(const QString& name, Factory factory);
    bool isRegistered(const QString& name) const;

    // Constructs the window, registers it and runs onLoad() without showing it. A window already loaded
    // is returned as it is; an unknown name, or a window that unloaded itself while loading, gives null.
    Form* load(const QString& name);
    template <class T> T* load(const QString& name) { return dynamic_cast<T*>(load(name)); }

    // The loaded window of that name (ignoring case), else null. Never loads.
    Form* find(const QString& name) const;
    template <class T> T* find(const QString& name) const { return dynamic_cast<T*>(find(name)); }

    // Shows a loaded window, activates it and focuses its first control.
    void show(Form* form);
    // Shows a loaded window application-modal and returns once it is unloaded or hidden.
    void showModal(Form* form, Form* owner = nullptr);

    // Runs onQueryUnload (which may refuse: false) and onUnload, hides, unregisters and deletes later.
    // A window not loaded counts as unloaded (true).
    bool unload(Form* form);
    bool unload(const QString& name);

    // Loaded windows in load order.
    QList<Form*> loaded() const;
    // Unloads every loaded window but the named ones, ignoring refusals; the windows still loaded.
    QList<Form*> unloadAllExcept(const QStringList& names = {});

    // The user activating a window (tests); nothing happens for the active window.
    void activate(const QString& name);
    void activate(Form* form);
    Form* activeForm() const { return current_; }

    // Drops every window without running handlers (tests' clean-up).
    void discardAll();
    // True for a moment after a window is hidden, while the activations the window system sends for
    // it are not taken for the user's (tests wait for it to end).
    bool settling() const { return hideSettling_ > 0; }

    // From the forms themselves.
    void formHidden(Form* form);

Q_SIGNALS:
    // The last loaded window was unloaded and no other was loaded in the same turn of the event loop: a
    // program whose windows are all gone ends.
    void lastFormUnloaded();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Entry {
        QPointer<Form> form;
        QString name;
    };

    bool isLoaded(const Form* form) const;
    void activateForm(Form* form);
    void bringToFront(Form* form);
    void topLeft(Form* leaving);
    void focusFirst(Form* form);
    void runHandler(Form* form, const std::function<void()>& handler);

    bool windowEvent(QWindow* window, QEvent* event);
    bool gateKey(QWidget* receiver, QKeyEvent* event);
    bool gateMouse(QWidget* receiver, QMouseEvent* event);
    void markValidated(QWidget* control);
    void onFocusChanged(QWidget* old, QWidget* now);
    void onFocusIn(QWidget* widget, QFocusEvent* event);
    void onWindowActivate(Form* form);

    QHash<QString, Factory> factories_; // by case-folded name
    QHash<QString, QString> spelling_;  // case-folded name -> registered spelling
    QList<Entry> loaded_;
    QList<QPointer<Form>> zOrder_; // bottom to top
    QPointer<Form> current_;
    QSet<const Form*> pendingActivation_; // activations the registry asked the window system for
    QPointer<QWidget> validatedFrom_;     // control whose validator the gate already ran for this move
    QPointer<QWidget> swallowRelease_;    // receiver of a refused press: its release is dropped too
    QPointer<QWindow> swallowReleaseWindow_;
    QPointer<QWidget> refusedMoveTo_; // a focus move the late check refused, until the focus is back
    QPointer<QWidget> refusedFrom_;
    qint64 lastPressStamp_ = -1;
    bool gotFocusRaised_ = false;
    int hideSettling_ = 0;
};

// The one registry of the program.
FormRegistry& registry();

} // namespace qo::platform::forms

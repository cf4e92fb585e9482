#pragma once

#include "platform/core/error.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <functional>

class QEventLoop;

namespace qo::platform::forms {

class FormRegistry;

// A window of the program: a top-level widget whose objectName is the window's name, loaded, shown and
// unloaded through the registry (registry()), which runs its handlers. It also carries the per-control
// conventions many windows share: declared control order, the validation gate, GotFocus handlers,
// Enter-as-Tab and select-all on focus.
class Form : public QWidget {
    Q_OBJECT
public:
    explicit Form(QWidget* parent = nullptr);
    ~Form() override;

    // Handlers the registry runs. A qo::Error leaving one is handed to onHandlerError.
    virtual void onLoad() {}
    virtual void onActivate() {}
    virtual void onQueryUnload(bool& cancel) { (void)cancel; }
    virtual void onUnload() {}
    // Reports a failed handler: by default a message box with the number, CR LF and the description.
    virtual void onHandlerError(const ErrorInfo& error);

    // Fixes the order of the named controls (found ignoring case): the tab order, the order Enter-as-Tab
    // walks and the order windows walk their controls in.
    void declareControls(const QStringList& names);
    QList<QWidget*> declaredControls() const;

    // A control by objectName, ignoring case; null when there is none.
    QWidget* findControl(const QString& name) const;
    template <class T> T* control(const QString& name) const { return qobject_cast<T*>(findControl(name)); }
    QVariant controlValue(const QString& name) const;
    void setControlValue(const QString& name, const QVariant& value);

    // Runs before the focus leaves the control for another control of this window (Tab, Backtab,
    // Enter-as-Tab, a mouse press on a focusable control). Setting cancel keeps the focus where it is and
    // the triggering key or press is swallowed.
    void setValidator(QWidget* control, std::function<void(bool& cancel)> validator);
    // Runs when the control takes the focus by the user's or the program's doing; not when the window
    // is re-activated (after a message box, a dialog, another program) nor from its own popup.
    void setGotFocus(QWidget* control, std::function<void()> handler);
    // Enter moves on like Tab (through the gate); the key does not reach the control.
    void setEnterAsTab(QWidget* control, bool on = true);
    void setEnterAsTab(const QStringList& names);
    // The text is selected whenever the control takes the focus.
    void setSelectAllOnFocus(QWidget* control, bool on = true);
    void setSelectAllOnFocus(const QStringList& names);

    // The control of this window that holds `widget` and has hooks, or null.
    QWidget* hookedControl(QWidget* widget) const;
    bool hasValidator(QWidget* control) const;
    bool enterAsTab(QWidget* control) const;
    bool selectAllOnFocus(QWidget* control) const;
    // Runs the control's validator; true when the focus may leave.
    bool validate(QWidget* control);
    void raiseGotFocus(QWidget* control);

    // Moves the focus to the next (previous) control that can take it, in the declared order when the
    // control is declared, else in the tab chain.
    void focusNextControl(QWidget* from, bool backward = false);
    // The first control of the declared order (else of the tab chain) that can take the focus.
    QWidget* firstFocusable() const;
    static bool canTakeFocus(const QWidget* widget);

    bool isUnloading() const { return unloading_; }

    // The title bar's buttons besides the close box, as the window is designed. They are window flags the
    // window manager reads, so it offers no maximising (or minimising) the window does not have, whatever
    // the window's size. The window's kind (window, tool window, dialog) stays.
    void setTitleButtons(bool minimise, bool maximise);

protected:
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Hooks {
        QPointer<QWidget> widget;
        std::function<void(bool&)> validator;
        std::function<void()> gotFocus;
        bool enterAsTab = false;
        bool selectAll = false;
    };
    Hooks& hooks(QWidget* control);
    const Hooks* hooksOf(QWidget* control) const;

    QHash<QWidget*, Hooks> hooks_;
    QList<QPointer<QWidget>> declared_;
    bool unloading_ = false;
    bool maximiseWithheld_ = false; // designed without a maximise button
    bool validating_ = false;
    bool placed_ = false; // sized and placed for its first show
    bool framed_ = false; // its frame checked against the screen once mapped
    QEventLoop* modalLoop_ = nullptr;
    QPointer<Form> modalOwner_;
    friend class FormRegistry;
};

// Reports a failed handler for the window that ran it (its onHandlerError when it is a Form).
void reportHandlerError(QWidget* window, const ErrorInfo& error);

} // namespace qo::platform::forms

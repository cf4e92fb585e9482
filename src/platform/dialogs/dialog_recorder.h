#pragma once

#include "platform/core/services.h"
#include "platform/dialogs/dialog_service.h"
#include "platform/pages/page_values.h"

#include <QList>
#include <QStringList>
#include <functional>
#include <memory>

namespace qo::platform::dialogs {

enum class DialogKind { Message, Input, OpenFile, Color, Printer, PageSetup, Preview };
QString toString(DialogKind kind);

// One dialog the program asked for, as the recorder saw it.
struct DialogRecord {
    DialogKind kind = DialogKind::Message;
    QString text; // message text or input prompt, as given (CR LF kept)
    std::optional<QString> givenTitle;
    QString title; // the title shown
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    int defaultButton = 1;
    QString activeForm;   // objectName of the window the user worked in
    QString defaultValue; // input default text; file dialog initial path
    QString filter;       // file dialog filter as given
    int filterIndex = 0;
    Answer answer = Answer::Ok;         // messages: the answer given
    std::optional<QString> answerText;  // input / file dialog: what was returned
    std::optional<quint32> answerColor; // colour dialog
    bool accepted = false;              // any dialog: not cancelled
    bool scripted = false;              // answered from the queue or a rule

    // "title | text", the form a scenario compares its messages in.
    QString line() const;
};

// A dialog service for tests: never shows anything, records every request and answers from a script.
// Questions (message boxes with more than an OK button) and every other dialog take the next scripted
// reply from the queue, else a rule matching the text's beginning. OK-only message boxes need no script
// and never take a queued reply. In strict mode (the default) an unscripted question reports a failure
// through the failure hook and is declined (Cancel, No, nothing chosen); otherwise it gets its default.
class DialogRecorder : public DialogService {
public:
    using FailureHook = std::function<void(const QString&)>;

    DialogRecorder();
    ~DialogRecorder() override; // reports scripted replies nobody asked for

    // The hook every new recorder starts with (a test main routes it to the test framework).
    static void setDefaultFailureHook(FailureHook hook);
    void setFailureHook(FailureHook hook) { failureHook_ = std::move(hook); }
    void setStrict(bool strict) { strict_ = strict; }
    bool strict() const { return strict_; }

    // The script, consumed in order.
    DialogRecorder& reply(Answer answer);
    DialogRecorder& replyInput(std::optional<QString> text);
    DialogRecorder& replyFile(std::optional<QString> path);
    DialogRecorder& replyColor(std::optional<quint32> ole);
    // An accepted printer dialog may also set the printer up as the user would have chosen it (a file
    // to print to, for instance).
    DialogRecorder& replyPrinter(bool accepted, std::function<void(QPrinter&)> choose = {});
    DialogRecorder& replyPageSetup(bool accepted);
    // A standing answer for every question whose text starts with prefix (after the queue).
    DialogRecorder& rule(const QString& textPrefix, Answer answer);
    // The next preview fails (returns false) instead of being kept; previews need no script otherwise.
    DialogRecorder& failNextPreview();

    // A preview the program asked for: the document and its settings as they were given.
    struct PreviewRecord {
        report::PageModel model;
        report::PrintSettings settings;
    };
    const QList<PreviewRecord>& previews() const { return previews_; }

    const QList<DialogRecord>& records() const { return records_; }
    QStringList lines() const; // every message as "title | text"
    QStringList texts() const; // every message text
    const QStringList& failures() const { return failures_; }
    int pending() const { return int(queue_.size()); }
    void clear();

    Answer message(const Message& message) override;
    std::optional<QString> input(const QString& prompt, const std::optional<QString>& title,
                                 const QString& defaultText) override;
    std::optional<QString> openFile(const OpenFileRequest& request) override;
    std::optional<quint32> chooseColor(quint32 initialOle) override;
    bool choosePrinter(QPrinter& printer) override;
    bool pageSetup(QPrinter& printer) override;
    bool preview(const report::PageModel& model, const report::PrintSettings& settings) override;

private:
    struct Reply {
        DialogKind kind;
        Answer answer = Answer::Default;
        std::optional<QString> text;
        std::optional<quint32> color;
        bool accepted = false;
        std::function<void(QPrinter&)> choosePrinter;
    };
    struct Rule {
        QString prefix;
        Answer answer;
    };

    std::optional<Reply> take(DialogKind kind, const QString& what, bool& reported);
    void fail(const QString& text);
    DialogRecord start(DialogKind kind, const QString& text);

    QList<Reply> queue_;
    QList<Rule> rules_;
    QList<DialogRecord> records_;
    QList<PreviewRecord> previews_;
    int failingPreviews_ = 0;
    QStringList failures_;
    FailureHook failureHook_;
    bool strict_ = true;
};

// Installs a fresh recorder as the dialog service for its lifetime, the other services left as they are.
class RecorderScope {
public:
    RecorderScope();
    DialogRecorder& operator*() const { return *recorder_; }
    DialogRecorder* operator->() const { return recorder_.get(); }

private:
    std::shared_ptr<DialogRecorder> recorder_;
    ScopedServices scope_;
};

} // namespace qo::platform::dialogs

/*
 * Answers dialog requests from a script and keeps a record of each one. The reply methods append
 * to one queue shared by the different kinds of dialog, so replies must be queued in the order the
 * program will ask. A request typically fills a DialogRecord through start, asks take for the
 * front reply, falls back to a rule, a failure or a default, then appends the record and returns
 * the answer. Failures collect in a list and also go to a hook, or to the log when there is none.
 */
#include "platform/dialogs/dialog_recorder.h"

#include "platform/dialogs/dialog_guard.h"

#include <QDebug>

namespace qo::platform::dialogs {

namespace {

DialogRecorder::FailureHook& defaultHook() {
    static DialogRecorder::FailureHook hook;
    return hook;
}

// Works on a copy of the current services, so nothing changes until the caller installs the
// result.
Services withRecorder(const std::shared_ptr<DialogRecorder>& recorder) {
    Services s = services();
    s.dialogs = recorder;
    return s;
}

} // namespace

QString toString(DialogKind kind) {
    switch (kind) {
    case DialogKind::Message:
        return QStringLiteral("message");
    case DialogKind::Input:
        return QStringLiteral("input");
    case DialogKind::OpenFile:
        return QStringLiteral("open file");
    case DialogKind::Color:
        return QStringLiteral("colour");
    case DialogKind::Printer:
        return QStringLiteral("printer");
    case DialogKind::PageSetup:
        return QStringLiteral("page set-up");
    case DialogKind::Preview:
        return QStringLiteral("preview");
    }
    return {};
}

QString DialogRecord::line() const {
    return title + QStringLiteral(" | ") + text;
}

// The default hook is copied here, so a later setDefaultFailureHook does not reach recorders that
// already exist.
DialogRecorder::DialogRecorder() : failureHook_(defaultHook()) {}

DialogRecorder::~DialogRecorder() {
    // Replies can be left because the program asked for fewer dialogs or because a mismatch
    // blocked the queue. The hook runs inside a destructor here, so it must still be callable at
    // that point and must not throw. Calling clear first empties the queue and avoids the report.
    if (!queue_.isEmpty()) {
        QStringList kinds;
        for (const Reply& r : queue_)
            kinds << toString(r.kind);
        fail(QStringLiteral("scripted replies never asked for: ") + kinds.join(QStringLiteral(", ")));
    }
}

void DialogRecorder::setDefaultFailureHook(FailureHook hook) {
    defaultHook() = std::move(hook);
}

DialogRecorder& DialogRecorder::reply(Answer answer) {
    // The last value is the accepted flag, which message does not read: it derives acceptance from
    // the answer.
    queue_.append(Reply{DialogKind::Message, answer, {}, {}, false});
    return *this;
}

DialogRecorder& DialogRecorder::replyInput(std::optional<QString> text) {
    // A nullopt scripts a cancelled box, while an empty string is an accepted, empty entry.
    queue_.append(Reply{DialogKind::Input, Answer::Default, std::move(text), {}, false});
    return *this;
}

DialogRecorder& DialogRecorder::replyFile(std::optional<QString> path) {
    queue_.append(Reply{DialogKind::OpenFile, Answer::Default, std::move(path), {}, false});
    return *this;
}

DialogRecorder& DialogRecorder::replyColor(std::optional<quint32> ole) {
    queue_.append(Reply{DialogKind::Color, Answer::Default, {}, ole, false});
    return *this;
}

DialogRecorder& DialogRecorder::replyPrinter(bool accepted, std::function<void(QPrinter&)> choose) {
    queue_.append(Reply{DialogKind::Printer, Answer::Default, {}, {}, accepted, std::move(choose)});
    return *this;
}

DialogRecorder& DialogRecorder::replyPageSetup(bool accepted) {
    queue_.append(Reply{DialogKind::PageSetup, Answer::Default, {}, {}, accepted});
    return *this;
}

DialogRecorder& DialogRecorder::rule(const QString& textPrefix, Answer answer) {
    // Rules are tried in the order they were added and the first match wins, so a longer prefix
    // must be added before a shorter one it begins with. An empty prefix matches every question.
    rules_.append(Rule{textPrefix, answer});
    return *this;
}

DialogRecorder& DialogRecorder::failNextPreview() {
    ++failingPreviews_;
    return *this;
}

QStringList DialogRecorder::lines() const {
    QStringList out;
    for (const DialogRecord& r : records_) {
        if (r.kind == DialogKind::Message)
            out << r.line();
    }
    return out;
}

QStringList DialogRecorder::texts() const {
    QStringList out;
    for (const DialogRecord& r : records_) {
        if (r.kind == DialogKind::Message)
            out << r.text;
    }
    return out;
}

// Forgets the script and the results together, but keeps the strict setting and the failure hook.
void DialogRecorder::clear() {
    queue_.clear();
    rules_.clear();
    records_.clear();
    previews_.clear();
    failingPreviews_ = 0;
    failures_.clear();
}

void DialogRecorder::fail(const QString& text) {
    failures_ << text;
    if (failureHook_)
        failureHook_(text);
    else
        qWarning().noquote() << "dialog recorder:" << text;
}

// Hands out the front reply only if its kind fits. On a mismatch the reply stays queued: with an
// input reply in front, a Yes/No question reports a failure and the input reply still waits for
// the next input box. The reported flag tells the caller that this request has already failed, so
// that it does not report it twice. An empty queue is no failure here; the caller decides.
std::optional<DialogRecorder::Reply> DialogRecorder::take(DialogKind kind, const QString& what,
                                                          bool& reported) {
    reported = false;
    if (queue_.isEmpty())
        return std::nullopt;
    if (queue_.constFirst().kind != kind) {
        fail(QStringLiteral("expected a scripted %1 dialog, got %2: %3")
                 .arg(toString(queue_.constFirst().kind), toString(kind), what));
        reported = true;
        return std::nullopt;
    }
    return queue_.takeFirst();
}

DialogRecord DialogRecorder::start(DialogKind kind, const QString& text) {
    DialogRecord r;
    r.kind = kind;
    r.text = text;
    // Read when the request arrives, because the active window may be another one by the time the
    // records are examined.
    r.activeForm = activeFormName();
    return r;
}

Answer DialogRecorder::message(const Message& m) {
    DialogRecord r = start(DialogKind::Message, m.text);
    bool reported = false;
    r.givenTitle = m.title;
    r.title = effectiveTitle(m.title);
    r.icon = m.icon;
    r.buttons = m.buttons;
    r.defaultButton = m.defaultButton;

    std::optional<Answer> answer;
    // Such a box has one possible outcome, so it leaves the queue and the rules untouched.
    if (m.buttons == Buttons::Ok) {
        answer = Answer::Ok;
    } else {
        if (const auto reply = take(DialogKind::Message, m.text, reported)) {
            answer = reply->answer;
        } else {
            // Also reached after a kind mismatch, so a rule can still answer a question whose
            // failure was already reported.
            for (const Rule& rule : rules_) {
                if (m.text.startsWith(rule.prefix)) {
                    answer = rule.answer;
                    break;
                }
            }
        }
        // Set before the answer is checked, so a scripted answer that the box does not offer still
        // counts as scripted after it is replaced.
        r.scripted = answer.has_value();
        // A scripted Yes for an OK/Cancel box fails here and becomes Cancel, so the program never
        // receives an answer its box could not give. Default passes this check and is resolved
        // below.
        if (answer && !offers(m.buttons, *answer)) {
            fail(QStringLiteral("scripted answer %1 is not a button of %2: %3")
                     .arg(toString(*answer), toString(m.buttons), m.text));
            answer = declineAnswer(m.buttons);
        }
        if (!answer) {
            if (strict_) {
                if (!reported)
                    fail(QStringLiteral("unscripted question (%1): %2").arg(toString(m.buttons), m.text));
                answer = declineAnswer(m.buttons);
            } else {
                answer = Answer::Default;
            }
        }
    }
    // Turns the placeholder into a real button, whether it came from the script or from non-strict
    // mode: a Yes/No box with default button 2 gives No.
    if (*answer == Answer::Default)
        answer = defaultAnswer(m.buttons, m.defaultButton);
    r.answer = *answer;
    r.accepted = *answer == Answer::Ok || *answer == Answer::Yes;
    records_.append(r);
    return *answer;
}

std::optional<QString> DialogRecorder::input(const QString& prompt, const std::optional<QString>& title,
                                             const QString& defaultText) {
    DialogRecord r = start(DialogKind::Input, prompt);
    bool reported = false;
    r.givenTitle = title;
    r.title = effectiveTitle(title);
    r.defaultValue = defaultText;
    if (const auto reply = take(DialogKind::Input, prompt, reported)) {
        r.scripted = true;
        r.answerText = reply->text;
    } else if (strict_ && !reported) {
        fail(QStringLiteral("unscripted input box: ") + prompt);
    } else {
        r.answerText = defaultText;
    }
    r.accepted = r.answerText.has_value();
    records_.append(r);
    return r.answerText;
}

std::optional<QString> DialogRecorder::openFile(const OpenFileRequest& request) {
    DialogRecord r = start(DialogKind::OpenFile, request.title.value_or(QString()));
    bool reported = false;
    r.givenTitle = request.title;
    r.title = request.title.value_or(QString());
    r.defaultValue = request.initialPath;
    r.filter = request.vbFilter;
    r.filterIndex = request.filterIndex;
    if (const auto reply = take(DialogKind::OpenFile, request.vbFilter, reported)) {
        r.scripted = true;
        r.answerText = reply->text;
    } else if (strict_ && !reported) {
        fail(QStringLiteral("unscripted file dialog: ") + request.vbFilter);
    }
    // A nullopt, whether scripted or left because no reply was found, is recorded as a cancelled
    // dialog.
    r.accepted = r.answerText.has_value();
    records_.append(r);
    return r.answerText;
}

std::optional<quint32> DialogRecorder::chooseColor(quint32 initialOle) {
    DialogRecord r = start(DialogKind::Color, {});
    bool reported = false;
    // The colour is kept as decimal text, so 255 is recorded as "255"; the same text names the
    // request in a mismatch report.
    r.defaultValue = QString::number(initialOle);
    if (const auto reply = take(DialogKind::Color, r.defaultValue, reported)) {
        r.scripted = true;
        r.answerColor = reply->color;
    } else if (strict_ && !reported) {
        fail(QStringLiteral("unscripted colour dialog"));
    }
    r.accepted = r.answerColor.has_value();
    records_.append(r);
    return r.answerColor;
}

bool DialogRecorder::choosePrinter(QPrinter& printer) {
    DialogRecord r = start(DialogKind::Printer, {});
    bool reported = false;
    if (const auto reply = take(DialogKind::Printer, {}, reported)) {
        r.scripted = true;
        r.accepted = reply->accepted;
        // The callback changes the caller's own printer before this method returns, and is skipped
        // for a cancelled dialog.
        if (r.accepted && reply->choosePrinter)
            reply->choosePrinter(printer);
    } else if (strict_ && !reported) {
        fail(QStringLiteral("unscripted printer dialog"));
    }
    records_.append(r);
    return r.accepted;
}

bool DialogRecorder::pageSetup(QPrinter&) {
    DialogRecord r = start(DialogKind::PageSetup, {});
    bool reported = false;
    if (const auto reply = take(DialogKind::PageSetup, {}, reported)) {
        r.scripted = true;
        r.accepted = reply->accepted;
    } else if (strict_ && !reported) {
        fail(QStringLiteral("unscripted page set-up dialog"));
    }
    records_.append(r);
    return r.accepted;
}

bool DialogRecorder::preview(const report::PageModel& model, const report::PrintSettings& settings) {
    DialogRecord r = start(DialogKind::Preview, model.title);
    r.title = settings.previewTitle;
    // Each failNextPreview call uses up one preview, so two calls make the next two fail. A failed
    // preview appears in records but not in previews. The queue and strict mode play no part.
    if (failingPreviews_ > 0) {
        --failingPreviews_;
        r.scripted = true;
    } else {
        previews_.append(PreviewRecord{model, settings});
        r.accepted = true;
    }
    records_.append(r);
    return r.accepted;
}

// The recorder must exist before the scope is built from it; this order comes from the member
// declarations in the class, not from this list, so the two members must not be swapped there.
RecorderScope::RecorderScope()
    : recorder_(std::make_shared<DialogRecorder>()), scope_(withRecorder(recorder_)) {}

} // namespace qo::platform::dialogs

/*
 * Free functions that pass each dialog request to the installed service. They look the service up
 * again on every call, so a service swapped between two calls takes effect at once. With none
 * installed, they log what would have been shown and return the same result as a refusal, so
 * callers need no separate check.
 */
#include "platform/dialogs/dialog_service.h"

#include "platform/core/services.h"

#include <QDebug>

namespace qo::platform::dialogs {

namespace {

void warnMissing(const QString& what) {
    qWarning().noquote() << "no dialog service installed; not shown:" << what;
}

} // namespace

DialogService* currentService() {
    // The returned pointer does not own the service; use it at once and do not store it, since the
    // installed service can be replaced.
    return services().dialogs.get();
}

Answer msgBox(const QString& text, Buttons buttons, Icon icon, const std::optional<QString>& title,
              int defaultButton) {
    if (DialogService* s = currentService())
        return s->message(Message{text, title, icon, buttons, defaultButton});
    warnMissing(text);
    // Declining depends on the buttons: a Yes/No box gives No, a box with Cancel gives Cancel, and
    // an OK-only box still gives OK.
    return declineAnswer(buttons);
}

std::optional<QString> inputBox(const QString& prompt, const std::optional<QString>& title,
                                const QString& defaultText) {
    if (DialogService* s = currentService())
        return s->input(prompt, title, defaultText);
    warnMissing(prompt);
    return std::nullopt;
}

std::optional<QString> openFile(const OpenFileRequest& request) {
    if (DialogService* s = currentService())
        return s->openFile(request);
    warnMissing(QStringLiteral("file dialog"));
    return std::nullopt;
}

std::optional<quint32> chooseColor(quint32 initialOle) {
    if (DialogService* s = currentService())
        return s->chooseColor(initialOle);
    warnMissing(QStringLiteral("colour dialog"));
    return std::nullopt;
}

bool choosePrinter(QPrinter& printer) {
    if (DialogService* s = currentService())
        return s->choosePrinter(printer);
    warnMissing(QStringLiteral("printer dialog"));
    return false;
}

bool pageSetup(QPrinter& printer) {
    if (DialogService* s = currentService())
        return s->pageSetup(printer);
    warnMissing(QStringLiteral("page set-up dialog"));
    return false;
}

bool preview(const report::PageModel& model, const report::PrintSettings& settings) {
    if (DialogService* s = currentService())
        return s->preview(model, settings);
    warnMissing(QStringLiteral("print preview"));
    // Callers cannot tell this from an installed service that failed to show the preview.
    return false;
}

} // namespace qo::platform::dialogs

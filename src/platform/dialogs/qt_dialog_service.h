#pragma once

#include "platform/dialogs/dialog_service.h"

#include <functional>

class QWidget;

namespace qo::platform::dialogs {

// Shows a print preview over a parent window and returns when it closes; false when it cannot be
// shown. The report library's preview pane is the program's (report::showPreview).
using PreviewShow =
    std::function<bool(const report::PageModel&, const report::PrintSettings&, QWidget* parent)>;

// The real dialogs: application-modal, Romanian button texts, Enter on the default button.
class QtDialogService : public DialogService {
public:
    // Without a preview nothing is previewed (preview() gives false).
    explicit QtDialogService(PreviewShow preview = {});

    Answer message(const Message& message) override;
    std::optional<QString> input(const QString& prompt, const std::optional<QString>& title,
                                 const QString& defaultText) override;
    std::optional<QString> openFile(const OpenFileRequest& request) override;
    std::optional<quint32> chooseColor(quint32 initialOle) override;
    bool choosePrinter(QPrinter& printer) override;
    bool pageSetup(QPrinter& printer) override;
    // The preview given at construction, application-modal.
    bool preview(const report::PageModel& model, const report::PrintSettings& settings) override;

private:
    PreviewShow preview_;
};

// Button captions of the boxes.
namespace caption {
inline QString yes() {
    return QStringLiteral("Da");
}
inline QString no() {
    return QStringLiteral("Nu");
}
inline QString cancel() {
    return QStringLiteral("Anulare");
}
inline QString ok() {
    return QStringLiteral("OK");
}
inline QString open() {
    return QStringLiteral("Deschidere");
}
} // namespace caption

} // namespace qo::platform::dialogs

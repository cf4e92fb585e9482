#pragma once

#include "platform/dialogs/dialog_service.h"

namespace qo::platform::dialogs {

// The real dialogs: application-modal, Romanian button texts, Enter on the default button.
class QtDialogService : public DialogService {
public:
    Answer message(const Message& message) override;
    std::optional<QString> input(const QString& prompt, const std::optional<QString>& title,
                                 const QString& defaultText) override;
    std::optional<QString> openFile(const OpenFileRequest& request) override;
    std::optional<quint32> chooseColor(quint32 initialOle) override;
    bool choosePrinter(QPrinter& printer) override;
    bool pageSetup(QPrinter& printer) override;
    // The preview pane, application-modal.
    bool preview(const report::PageModel& model, const report::PrintSettings& settings) override;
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

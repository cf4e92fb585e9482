#pragma once

#include "platform/dialogs/dialog_types.h"

#include <QString>
#include <optional>

class QPrinter;

namespace qo::platform::report {
struct PageModel;
struct PrintSettings;
} // namespace qo::platform::report

namespace qo::platform::dialogs {

// Every message box, input box and common dialog of the program goes through this service, reached as
// services().dialogs: real Qt dialogs in the program (QtDialogService), a recorder in tests.
class DialogService {
public:
    virtual ~DialogService() = default;

    virtual Answer message(const Message& message) = 0;

    // An input box; nullopt when cancelled.
    virtual std::optional<QString> input(const QString& prompt, const std::optional<QString>& title,
                                         const QString& defaultText) = 0;

    // The file open dialog; the chosen path, nullopt when cancelled.
    virtual std::optional<QString> openFile(const OpenFileRequest& request) = 0;

    // The colour dialog, starting on an OLE colour; the chosen OLE colour, nullopt when cancelled.
    virtual std::optional<quint32> chooseColor(quint32 initialOle) = 0;

    // The printer and page set-up dialogs; false when cancelled.
    virtual bool choosePrinter(QPrinter& printer) = 0;
    virtual bool pageSetup(QPrinter& printer) = 0;

    // The print preview of a laid-out document, from which the user may set up the page and print; returns
    // when the preview closes, false when it could not be shown.
    virtual bool preview(const report::PageModel& model, const report::PrintSettings& settings) = 0;
};

// The service in force. Without one installed nothing is shown: questions are declined, inputs cancelled.
DialogService* currentService();

// Conveniences for windows.
Answer msgBox(const QString& text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
              const std::optional<QString>& title = std::nullopt, int defaultButton = 1);
std::optional<QString> inputBox(const QString& prompt, const std::optional<QString>& title = std::nullopt,
                                const QString& defaultText = {});
std::optional<QString> openFile(const OpenFileRequest& request);
std::optional<quint32> chooseColor(quint32 initialOle);
bool choosePrinter(QPrinter& printer);
bool pageSetup(QPrinter& printer);
bool preview(const report::PageModel& model, const report::PrintSettings& settings);

} // namespace qo::platform::dialogs

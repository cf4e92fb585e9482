/*
 * Turns a recordset into an opened workbook, and a file into a prepared e-mail, through the opener
 * and mail services. The export helper returns its failure as a value and the caller turns thrown
 * errors into the same value, so one place decides between showing the message and releasing the
 * recordset. The e-mail path reduces its failures to one flag and one fixed message.
 */
#include "core/excel_export.h"

#include "platform/core/error.h"
#include "platform/core/services.h"
#include "platform/db/recordset.h"
#include "platform/dialogs/dialog_service.h"
#include "platform/system/desktop.h"
#include "platform/xlsx/xlsx_writer.h"

namespace qo::core {

namespace dlg = platform::dialogs;

namespace {

const char* const Source = "Export_To_Excel";

void showExportError(const ErrorInfo& e) {
    dlg::msgBox(QString::number(e.number) + QStringLiteral("\r\n") + e.description, dlg::Buttons::Ok,
                dlg::Icon::Critical, QStringLiteral("EROARE"));
}

// The workbook's file, written and opened; a failure comes back as the error to show.
std::optional<ErrorInfo> exportRows(const platform::db::Recordset& rows) {
    // The opener is checked before a path is chosen or a row written, so a desktop without one
    // leaves no workbook behind.
    const std::shared_ptr<platform::system::Opener> opener = platform::services().opener;
    if (!opener)
        return Error::standard(err::CannotCreateObject, QString::fromLatin1(Source)).info();
    const QString path = platform::xlsx::uniqueExportPath();
    if (path.isEmpty())
        return ErrorInfo{75, QStringLiteral("Path/File access error"), QString::fromLatin1(Source)};
    if (auto failed = platform::xlsx::writeXlsx(rows, path))
        return failed;
    // The workbook is already on disk here; a refused open is reported but does not remove it.
    if (!opener->open(path))
        return Error::standard(err::CannotCreateObject, QString::fromLatin1(Source)).info();
    return std::nullopt;
}

} // namespace

void Export_To_Excel(std::shared_ptr<platform::db::Recordset>& recordset) {
    std::optional<ErrorInfo> failed;
    try {
        if (!recordset)
            failed = ErrorInfo{91, QStringLiteral("Object variable or With block variable not set"),
                               QString::fromLatin1(Source)};
        else
            failed = exportRows(*recordset);
    } catch (const Error& e) {
        failed = e.info();
    } catch (...) {
        failed =
            ErrorInfo{err::EngineError, QStringLiteral("Unexpected failure."), QString::fromLatin1(Source)};
    }
    if (failed) {
        showExportError(*failed);
        return;
    }
    // Drops only the reference passed in; the recordset itself lives on while another shared_ptr
    // holds it.
    recordset.reset();
}

void Send_Email(const QString& subject, const QString& to, const QString& body,
                const QString& attachmentPath) {
    bool composed = false;
    try {
        const auto mail = platform::services().mail;
        // A null mail service short-circuits to false and so ends in the same message as a refused
        // compose.
        composed = mail && mail->compose(subject, body, attachmentPath, to);
    } catch (...) {
        composed = false;
    }
    if (!composed)
        dlg::msgBox(QStringLiteral("Nu pot sa deschid clientul de email"), dlg::Buttons::Ok,
                    dlg::Icon::Critical, QStringLiteral("Default Outlook not found"));
}

} // namespace qo::core

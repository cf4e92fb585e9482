/*
 * Turns one declaration job into its XML file on disk and tells the user how it went. The header
 * and the month's rows are first composed into bytes in memory, and nothing is written if that
 * raises an error or yields offenders. The same bytes then go in turn to STR_1.xml, the program's
 * copy and the user's save folder, and the first failed write ends the run. The outcome is filled
 * along the way, so an early return still carries the cleaned company name and the file name.
 */
#include "intrastat/declaration_file_writer.h"

#include "core/value_tests.h"
#include "intrastat/declaration_file_checks.h"
#include "intrastat/declaration_file_source.h"
#include "platform/core/error.h"
#include "platform/core/paths.h"
#include "platform/db/recordset.h"
#include "platform/dialogs/dialog_service.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace qo::intrastat {

namespace dialogs = platform::dialogs;
namespace paths = platform::paths;

namespace {

const QString ErrorTitle = QStringLiteral("EROARE");

void showError(const QString& text) {
    dialogs::msgBox(text, dialogs::Buttons::Ok, dialogs::Icon::Critical, ErrorTitle);
}

// Writes the bytes to a temporary file beside the path and renames it over the path: the earlier
// file stays whole when any step fails. The reason of a failure, or "".
QString saveWhole(const QString& path, const QByteArray& bytes) {
    // QSaveFile does not create folders, so the parent path is made first; mkpath also succeeds
    // when it already exists.
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return QStringLiteral("Directorul nu poate fi creat.");
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // A short count is a failure as much as -1 is: a partly written file must not reach commit,
    // which would rename it over the earlier one.
    if (file.write(bytes) != bytes.size()) {
        // Copied before the writing is cancelled, so that the text describes the write that
        // failed.
        const QString reason = file.errorString();
        file.cancelWriting();
        return reason;
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

bool saveOrShow(const QString& path, const QByteArray& bytes) {
    const QString reason = saveWhole(path, bytes);
    if (reason.isEmpty())
        return true;
    showError(QStringLiteral("Fisierul nu a putut fi scris : ") + QDir::toNativeSeparators(path) +
              QStringLiteral("\r\n") + reason);
    return false;
}

} // namespace

DeclarationFileOutcome writeDeclarationFile(DeclarationFileJob& job) {
    DeclarationFileOutcome outcome;
    DeclarationHeader header = job.header;
    // Cleaned before the file name and the content are built, so that both come from the same
    // company name.
    header.numeCompanie = cleanCompanyName(header.numeCompanie);
    outcome.cleanedCompanyName = header.numeCompanie;
    outcome.fileName = declarationFileName(header);

    DeclarationFileContent content;
    try {
        const auto versions = chooseCodeVersions(job.common, header.anul.toInt(), header.luna.toInt());
        const auto rows = openDeclarationRows(job.company, job.month);
        content = composeDeclarationFile(header, versions, DeclarationRowReader(*rows));
    } catch (const Error& e) {
        showError(QStringLiteral("Fisierul XML nu a fost generat\r\n") + e.description());
        return outcome;
    }
    if (!content.offenders.isEmpty()) {
        showError(refusalText(content.offenders));
        return outcome;
    }

    if (!saveOrShow(paths::progPath(QStringLiteral("System/IntrastatSave/Machete/STR_1.xml")), content.bytes))
        return outcome;
    const QString programCopy = paths::progPath(QStringLiteral("System/IntrastatSave/") + outcome.fileName);
    if (!saveOrShow(programCopy, content.bytes))
        return outcome;
    // Set before the save folder is tried: from here on a missing folder or a failed save copy
    // still returns written as true.
    outcome.written = true;

    // A save folder that is gone is not made again: it is the user's. The user learns where the file is.
    if (!core::Folder_Exists(job.saveFolder)) {
        dialogs::msgBox(QStringLiteral("NU EXISTA DIRECTORUL :") + job.saveFolder +
                        QStringLiteral("\r\nFisierul a fost scris in : ") +
                        QDir::toNativeSeparators(programCopy));
        return outcome;
    }
    if (!saveOrShow(paths::normalizePath(job.saveFolder) + outcome.fileName, content.bytes))
        return outcome;
    dialogs::msgBox(QStringLiteral("A fost generat fisierul \r\n") + job.saveFolder + outcome.fileName,
                    dialogs::Buttons::Ok, dialogs::Icon::Information);
    return outcome;
}

} // namespace qo::intrastat

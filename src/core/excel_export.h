#pragma once

#include <QString>
#include <memory>

namespace qo::platform::db {
class Recordset;
}

// Handing data to the office programs: a recordset to a new spreadsheet, a file to a new e-mail.
namespace qo::core {

// Writes the recordset, from its current row on, to a new workbook in the temporary folder (row 1 the
// field names) and opens it with the desktop's spreadsheet program; the file is left to the user.
// Callers pass a clone of their grid's recordset, so their own keeps its row; the recordset is only
// read, never moved. On success the caller's reference is cleared. Any failure (no opener, a file that
// cannot be written or opened) shows "<number>" CR LF "<description>" with the critical icon and the
// title "EROARE", and the reference stays. Nothing is thrown.
void Export_To_Excel(std::shared_ptr<platform::db::Recordset>& recordset);

// Prepares a new e-mail in the user's mail program with one attachment and leaves it to the user
// (nothing is sent). Any failure (no mail program, a missing attachment) shows "Nu pot sa deschid
// clientul de email" with the critical icon and the title "Default Outlook not found".
void Send_Email(const QString& subject, const QString& to, const QString& body,
                const QString& attachmentPath);

} // namespace qo::core

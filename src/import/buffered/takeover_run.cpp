/*
 * Shared steps of a buffered take-over: reporting, tolerant field and row writes, and loading the
 * column mapping. Database errors caught here become status texts, so one bad value does not end
 * the run.
 */
#include "import/buffered/takeover_run.h"

#include "platform/core/error.h"
#include "platform/db/appender.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/db/transaction.h"
#include "platform/numbers/date_text.h"

#include <QLocale>

#include <optional>

namespace qo::import::buffered {

namespace db = platform::db;

void TakeoverRun::status(const QString& text) const {
    // The callbacks are optional; an empty one is skipped, since calling it would throw.
    if (sink_.status)
        sink_.status(text);
}

void TakeoverRun::error(const Error& e) const {
    status(Takeover_Error_Text(e.number(), e.description()));
}

void TakeoverRun::yield() const {
    if (sink_.yield)
        sink_.yield();
}

void TakeoverRun::set(db::Appender& row, const QString& field, const QVariant& value) const {
    try {
        row.setValue(field, value);
    } catch (const Error& e) {
        error(e);
    }
}

bool TakeoverRun::append(db::Appender& row) const {
    // SQLite undoes a failed statement alone and keeps the transaction going; a savepoint is needed
    // only where a failed statement aborts the transaction (PostgreSQL).
    std::optional<db::Transaction> one;
    // The nested transaction is committed only after a successful append; on failure it goes out
    // of scope uncommitted, which confines the loss to this row.
    if (!conn_.dialect().isSqlite())
        one.emplace(conn_);
    try {
        row.append();
        if (one)
            one->commit();
        return true;
    } catch (const Error& e) {
        error(e);
        // Empties the refused row, so its values do not reach the next one.
        row.clear();
        return false;
    }
}

QVariant TakeoverRun::typedDate(const char* control) const {
    const QString text = in_.text(control);
    if (text.isEmpty())
        return {};
    const auto date = platform::numbers::parseUserDate(text, QLocale());
    // Unreadable text is passed on unchanged, leaving the field or the database to accept or
    // refuse it.
    if (!date)
        return text;
    return *date;
}

void TakeoverRun::readMapping() {
    // An error keeps the mapping rows read so far.
    try {
        auto rows =
            conn_.query(QStringLiteral("SELECT Numar_Coloana, Dest_ColumnName FROM StructuraPreluare "
                                       "WHERE Nume_Structura = ? AND Antet = 0 ORDER BY Numar_Coloana"),
                        {in_.structure});
        for (rows->moveFirst(); !rows->eof(); rows->moveNext())
            mapping_.append({rows->value(0).toInt(), rows->value(1).toString()});
    } catch (const Error& e) {
        error(e);
    }
}

} // namespace qo::import::buffered

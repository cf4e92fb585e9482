#pragma once

#include "platform/db/connection.h"
#include "platform/db/sql_filter.h"

#include <QHash>
#include <QString>

#include <functional>
#include <memory>

namespace qo::platform::db {
class Recordset;
}

namespace qo::import::buffered {

// What one take-over reads: the header controls by name as the window shows them (text of a box, code of
// a combo, "0"/"1" of a check box), the chosen structure and the buffer rows.
struct TakeoverInput {
    QHash<QString, QString> controls;
    QString structure;
    std::shared_ptr<platform::db::Recordset> buffer;
    QString companyFiscalCode; // the current company's, for the export invoice's seller

    QString text(const char* name) const { return controls.value(QLatin1String(name)); }
};

// How a take-over ended.
enum class TakeoverEnd {
    Done,            // the document stored and the procedures run
    BadDate,         // a key date that does not read: nothing stored
    Duplicate,       // the key exists: nothing stored
    HeaderRefused,   // the header row refused: nothing stored
    NoArticleColumn, // the structure maps no article code: the header alone stored
};

struct TakeoverResult {
    TakeoverEnd end = TakeoverEnd::Done;
    platform::db::SqlFilter filter; // the new document's key (set from the duplicate check on)
    int lines = 0;                  // lines stored
};

// Where the run reports: each status text, and the one yield after the value completion.
struct TakeoverSink {
    std::function<void(const QString&)> status;
    std::function<void()> yield;
};

// Steps 3 to 8 of the purchase take-over from the buffer (the window writes the values file and makes
// the mandatory check first): duplicate check, header, mapping, lines with the articles they name,
// all in one transaction whose refused rows are passed over under savepoints, then the value
// completion and the supplementary units in their own transactions. The message boxes of the stops are
// the window's.
TakeoverResult Purchase_Takeover(platform::db::Connection& company, const TakeoverInput& input,
                                 const TakeoverSink& sink);

// "EROARE : <number> - <description>".
QString Takeover_Error_Text(qint32 number, const QString& description);

} // namespace qo::import::buffered

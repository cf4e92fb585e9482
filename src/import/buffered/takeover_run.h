#pragma once

#include "import/buffered/purchase_takeover.h"
#include "platform/core/error.h"

#include <QList>
#include <QString>
#include <QVariant>

namespace qo::platform::db {
class Appender;
class Connection;
} // namespace qo::platform::db

namespace qo::import::buffered {

// What the purchase and the export take-over share: the status line, fields set and rows appended one by
// one with each refusal shown, typed dates, and the structure's column mapping.
class TakeoverRun {
protected:
    struct MappingRow {
        int column = 0; // 1-based buffer column
        QString destination;
    };

    TakeoverRun(platform::db::Connection& company, const TakeoverInput& input, const TakeoverSink& sink)
        : conn_(company), in_(input), sink_(sink) {}

    void status(const QString& text) const;
    void error(const Error& e) const;
    void yield() const;

    // Sets one field; a refusal is shown and the field keeps what it had.
    void set(platform::db::Appender& row, const QString& field, const QVariant& value) const;
    // Appends the row under its own savepoint; false (the error shown) when the database refuses it.
    bool append(platform::db::Appender& row) const;
    // The date typed in a box: Null when empty, the text itself when it does not read as a date (the
    // column then refuses it with its own error).
    QVariant typedDate(const char* control) const;

    // The structure's detail columns, in column order (a failed read is shown and leaves none).
    void readMapping();

    platform::db::Connection& conn_;
    const TakeoverInput& in_;
    const TakeoverSink& sink_;
    QList<MappingRow> mapping_;
};

} // namespace qo::import::buffered

#pragma once

#include "platform/db/field.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace qo::platform::db {

// A date as the engines give it in text: "yyyy-MM-dd", optionally followed by a midnight time; an
// invalid day for any other text.
QDate isoDay(const char* utf8, int bytes);

// The rows of a snapshot, stored by column: one 8-byte slot per cell (integer, double, day number or
// the end offset of the cell's bytes in the column's arena), a null bitmap, and text or blob bytes in
// one arena per column. Values become QVariants only when read. A column whose cells do not fit its
// declared kind (SQLite keeps any value in any column) falls back to one QVariant per cell.
// Rows are addressed by their 0-based fetch ordinal and never move; edits sit in an overlay of
// per-row records above the fetched cells, and added rows are appended.
class RowStore {
public:
    // The edits of one row, from the fetched cells upwards: saved values (the row as last written),
    // values accepted for the next batch, and values set since the last update().
    struct RowEdit {
        QList<QVariant> saved;       // empty: the fetched cells are the saved values
        QMap<int, QVariant> batched; // accepted by update() in batch mode, not written yet
        QMap<int, QVariant> pending; // set since the last update()
        QMap<int, QString> invalid;  // fields holding a value that did not convert (the reason)
        bool isNew = false;          // added and not yet in the database
        bool accepted = false;       // a new row accepted by update() in batch mode
        bool deleted = false;        // deleted in batch mode, waiting for the batch
        bool removed = false;        // no longer one of the rows
        bool waitsForBatch() const { return deleted || !batched.isEmpty() || (isNew && accepted); }
    };

    explicit RowStore(QList<FieldInfo> fields);

    const QList<FieldInfo>& fields() const { return visible_; }
    int fieldCount() const { return int(visible_.size()); }
    const FieldInfo& field(int index) const { return fields_[index]; }
    int fieldIndex(const QString& name) const; // ignoring case; the first of equal names; -1 when unknown
    qsizetype rowCount() const { return rows_; }
    // Does the column keep its cells as text (and so sort ignoring case)?
    bool isTextColumn(int column) const { return columns_[std::size_t(column)].kind == Kind::Text; }

    bool isNull(qsizetype row, int column) const;
    QVariant value(qsizetype row, int column) const; // a typed Null for SQL NULL; shows pending edits
    // The value as last read from or written to the database (what an optimistic write compares).
    QVariant savedValue(qsizetype row, int column) const;
    // The saved value, or the one accepted for the batch (pending values left out).
    QVariant acceptedValue(qsizetype row, int column) const;
    // Replaces a saved value (a calculated field).
    void setSavedValue(qsizetype row, int column, const QVariant& value);

    // Takes the last field out of the fields (the engine's row identity of a table without key,
    // fetched for writes only): it keeps no field position and no name. Call once filled.
    void hideLastField();
    // The hidden row identity of a fetched row; Empty when there is none.
    QVariant rowIdentity(qsizetype row) const;

    // Edits.
    const RowEdit* edit(qsizetype row) const; // nullptr for a row never edited
    RowEdit& editOf(qsizetype row);           // made on first use
    void dropEdit(qsizetype row);
    bool hasEdits() const { return !edits_.empty(); }
    bool isRemoved(qsizetype row) const; // deleted rows, dropped new rows
    bool isHidden(qsizetype row) const;  // removed, or deleted waiting for the batch
    // Rows with an edit record, in ordinal order.
    std::vector<qsizetype> editedRows() const;
    // A new row of Nulls at the end, marked new; its ordinal.
    qsizetype appendRow();

    // Orders two rows by one column for sorting: Nulls first, text ignoring case; <0, 0, >0.
    int compare(qsizetype a, qsizetype b, int column) const;

    qsizetype memoryBytes() const;

    // Filling, for the builder: one call per cell in field order.
    void reserve(qsizetype rows);
    void appendNull(int column);
    void appendInt(int column, qint64 value);
    void appendDouble(int column, double value);
    void appendText(int column, const char* utf8, int bytes);
    void appendDate(int column, QDate value);
    void appendBytes(int column, const char* data, qsizetype bytes);
    void appendVariant(int column, const QVariant& value);
    void endRow() { ++rows_; }
    void squeeze(); // gives back spare capacity once filled

private:
    // How a column keeps its cells.
    enum class Kind : std::uint8_t { Int, Bool, Double, Decimal, Date, Text, Bytes, Variant };

    struct Column {
        Kind kind = Kind::Text;
        std::vector<std::uint64_t> slots; // per cell: value bits, or arena end offset
        std::vector<std::uint64_t> nulls; // bit per cell
        QByteArray arena;                 // text (UTF-8) and blob bytes
        std::vector<QVariant> variants;   // Kind::Variant only
    };

    static Kind kindOf(int adoType);
    void setNull(Column& c, qsizetype row, bool isNull);
    bool nullAt(const Column& c, qsizetype row) const {
        return (c.nulls[std::size_t(row >> 6)] >> (row & 63)) & 1U;
    }
    void pushSlot(int column, std::uint64_t bits);
    void toVariants(int column); // turns a column into one QVariant per cell
    QVariant typedValue(const Column& c, int column, qsizetype row) const;
    QVariant nullOf(int column) const;
    QVariant textCell(int column, const char* utf8, int bytes) const; // a text cell of a mixed column
    QString textAt(const Column& c, qsizetype row) const;
    QByteArray bytesAt(const Column& c, qsizetype row) const;

    QVariant fetchedValue(qsizetype row, int column) const;

    QList<FieldInfo> fields_;  // every column, the hidden one included
    QList<FieldInfo> visible_; // the fields callers see
    std::vector<Column> columns_;
    std::unordered_map<qsizetype, RowEdit> edits_;
    std::unordered_multimap<std::size_t, int> byName_; // hash of the case-folded name -> field index
    qsizetype rows_ = 0;
};

} // namespace qo::platform::db

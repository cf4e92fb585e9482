#pragma once

#include "platform/db/procedures.h"
#include "platform/numbers/decimal.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <optional>
#include <vector>

// What the server procedures of the purchase documents and of the export invoices share: a document
// kind described once, the reading of its key, header and lines, the refusal of a locked document and
// the two spreads over its lines.
namespace qo::server::documents {

// One column of a document's key, passed to the procedures as the parameter "@<name>".
struct KeyColumn {
    QString name;
    bool date = false; // a date; otherwise text of `size` characters at most
    int size = 0;
};

// A kind of document with lines. Every header has the rate Curs_Schimb; every line has Cantitate,
// Net, Valoare_Lei and Valoare_Adaos_Lei.
struct DocumentKind {
    QString headerTable;
    QString linesTable;
    QList<KeyColumn> key; // parameters 1 to key.size() of every procedure of the kind
    QString positionColumn;
    QString lockedColumn;        // the header's flag of a document that no procedure may change any more
    QString lockedMessage;       // the refusal a changing procedure raises on such a document
    QString redistributionTable; // the additional cost stored per document
    QString valueColumn;         // a line's value in the currency
    QStringList headerSums;      // the header's sums in the currency, shared over the lines by value

    // " WHERE <key 1> = ? AND ...", bound by DocumentKey::values.
    QString keyWhere() const;
    // The procedure parameter `n` places after the key.
    int afterKey(int n) const { return int(key.size()) + n; }
};

// The purchase documents, keyed by number, date, reception date and supplier; validated ones are locked.
const DocumentKind& purchaseDocuments();
// The export invoices, keyed by number and date; closed ones are locked.
const DocumentKind& exportInvoices();

// The key as the caller passed it; dates may come as typed text.
struct DocumentKey {
    QVariantList values;
    bool complete = false; // every date given
};

// Parameters 1 to key.size(); a text that is no date raises the procedure's error.
DocumentKey readKey(const platform::db::ProcedureContext& ctx, const DocumentKind& kind);

struct Header {
    bool locked = false;
    std::optional<Decimal> rate; // only a rate above 0 values anything in lei
    Decimal sums;                // the kind's header sums added up, blanks as 0
    QVariantList more;           // the further columns asked for, in their order
};

// The document's header, its row locked for the rest of the transaction. nullopt when the key is not
// complete or there is no such document.
std::optional<Header> readHeader(platform::db::ProcedureContext& ctx, const DocumentKind& kind,
                                 const DocumentKey& key, const QStringList& more = {});

struct Line {
    int position = 0;
    std::optional<Decimal> quantity;
    Decimal value; // blank as 0
    Decimal net;   // blank as 0
    std::optional<Decimal> lei;
    Decimal addedLei;  // blank as 0
    QVariantList more; // the further columns asked for, in their order
    qint64 rowId = 0;  // SQLite: the row's rowid, which finds the line again without the key's index
};

// The document's lines in position order.
std::vector<Line> readLines(platform::db::ProcedureContext& ctx, const DocumentKind& kind,
                            const DocumentKey& key, const QStringList& more = {});

// "UPDATE <lines> SET <assignments>" on one line, `values` bound to the assignments.
void updateLine(platform::db::ProcedureContext& ctx, const DocumentKind& kind, const DocumentKey& key,
                const Line& line, const QString& assignments, QVariantList values);

// The text updateLine runs, for a loop that writes many lines with the same assignments. On SQLite
// the line is found by its rowid (read by readLines), its key still checked.
QString lineUpdateSql(const platform::db::ProcedureContext& ctx, const DocumentKind& kind,
                      const QString& assignments);
// Runs a text of lineUpdateSql on one line.
void updateLine(platform::db::ProcedureContext& ctx, const QString& sql, const DocumentKey& key,
                const Line& line, QVariantList values);

// Raises the kind's refusal when the document is locked.
void refuseLocked(const platform::db::ProcedureContext& ctx, const DocumentKind& kind, const Header& header);

// The lines' net masses, in line order.
std::vector<Decimal> nets(const std::vector<Line>& lines);

// Each line's cost in the currency: its base value and its share of the header's sums, spread by value.
std::vector<Decimal> costs(const Header& header, const std::vector<Line>& lines,
                           const std::vector<Decimal>& base);

// An amount in the currency in lei at the document's rate, to two decimals; none without a rate.
std::optional<Decimal> inLei(const Header& header, const Decimal& amount);

// A line's cost per unit; none without a quantity.
std::optional<Decimal> unitCost(const Line& line, const Decimal& cost);

// Each line's additional cost in lei: the amount stored for the document spread again over the
// lines' values in lei `lei`, or the lines' own when none is stored.
std::vector<Decimal> addedCosts(platform::db::ProcedureContext& ctx, const DocumentKind& kind,
                                const DocumentKey& key, const std::vector<Line>& lines,
                                const std::vector<std::optional<Decimal>>& lei);

// A line's base value in the currency, from which its statistical value is computed, and the further
// line columns it reads (Line::more).
struct BaseValue {
    QStringList columns;
    std::function<Decimal(const Line&)> of;
};

// The net spread (key, then 1 by quantity / 0 by value, total net mass): rewrites the lines' net masses
// so that they add up to the total. Refuses a locked document and a negative total.
void redistributeNet(platform::db::ProcedureContext& ctx, const DocumentKind& kind);

// The additional-cost spread (key, then amount, currency, rate, currency decimals): stores the amount
// (an amount or rate of 0 removes it), spreads it in lei over the lines and writes their statistical
// values from their base values. Refuses a locked document.
void redistributeTransport(platform::db::ProcedureContext& ctx, const DocumentKind& kind,
                           const BaseValue& base);

// The key's parameters, as the procedures of the kind declare them.
QList<platform::db::ProcedureParameter> keyParameters(const DocumentKind& kind);

// Registers the two spreads of the kind under the given names.
void registerRedistributions(platform::db::ProcedureRegistry& registry, const DocumentKind& kind,
                             const QString& netName, const QString& transportName, BaseValue base);

} // namespace qo::server::documents

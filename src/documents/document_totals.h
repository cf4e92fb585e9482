#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace qo::platform::db {
class HeaderLines;
}

// The totals a document's footer shows: those its lines query adds to the header row.
namespace qo::documents {

// A total of the document's header row (one of the totals its lines query adds); Empty without a
// document, without a current header row, or when it cannot be read.
QVariant Document_Total(const platform::db::HeaderLines* document, const char* field);

// A total as its footer shows it: the plain number, a blank total counting as 0.
QString Footer_Number_Text(const QVariant& total);

// The footer of the lines' value column: the value total plus the supplier's additional sums typed in
// the header (each read by the workstation's number conventions, a blank one counting as 0). None when
// one of the sums is not a number: the footer then keeps what it shows.
std::optional<QString> Value_Footer_Text(const QVariant& totalValue, const QStringList& additionalSums);

} // namespace qo::documents

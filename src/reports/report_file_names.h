#pragma once

#include <QDate>
#include <QString>

// The names the report viewer gives the files it writes: the exported report and the e-mailed invoice.
namespace qo::reports {

// A base name made safe for a file name, in this order, every occurrence each time: "." becomes "_";
// ",", "!", "@", "%" and "$" go; "/" and "\" become "_"; "+", "-", "*", "&", ";" and ":" go. Blanks
// stay.
QString Clean_File_Name(const QString& name);

// The base name of an export, before cleaning: the caption's document part (what follows its first ":"
// and the blank after it) without blanks; a caption without a colon, or with nothing or a single blank
// after it, gives the title, "_" and today's date written dd.mm.yyyy.
QString Export_Base_Name(const QString& caption, const QString& title, const QDate& today);

// The base name of an e-mailed invoice, cleaned: the invoice number, "_" and its date, blanks kept.
QString Invoice_Mail_Base_Name(const QString& number, const QString& date);

} // namespace qo::reports

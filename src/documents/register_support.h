#pragma once

#include "platform/core/error.h"
#include "platform/db/connection.h"
#include "platform/forms/form.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <utility>

// What the document registers' commands share apart from their own rules.
namespace qo::documents {

// Gives a register's buttons their commands, by button name: action buttons take the command as their
// action; plain push buttons run it on each click, a failure reported for the register. A button the
// window does not have is left out.
void Connect_Register_Buttons(platform::forms::Form& registerWindow,
                              const QList<std::pair<QString, std::function<void()>>>& commands);

// How a register's "Sterge" reports a delete that failed: the database refusing because other records
// depend on the document ("NU SE POATE STERGE" CR LF "Din aceast document s-a consumat"), any other error
// as "Eroare:" with its number, CR LF and its description; critical icon, title "MESAJ".
void Report_Delete_Failure(const Error& e);

// The warning of the additional-cost dialog for a delivery-terms code: the code, CR LF, and which sign
// the amounts typed must have.
QString deliveryTermsWarning(const QString& deliveryTerms);

// A register value as the list shows it (a date in the workstation's short form).
QString registerText(const QVariant& value);
// The day of a register's date value (a date, a date and time, or ISO text); invalid for Null.
QDate registerDay(const QVariant& value);

// The company database the commands write to; raises when there is none.
platform::db::Connection& companyConnection();

} // namespace qo::documents

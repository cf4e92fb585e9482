/*
 * Carries the redistribution dialogs' work to the server. The net mass and the additional cost
 * each go to one of two stored procedures, for purchases or for exports, with the document key
 * first and the entries after it. Both pass through callProcedure, which sets values by position,
 * so the order in which a list is built is part of the contract with the procedure. The remaining
 * functions read the stored cost and build the dialogs' texts.
 */
#include "documents/redistribution.h"

#include "core/value_tests.h"
#include "platform/core/error.h"
#include "platform/core/values.h"
#include "platform/db/command.h"
#include "platform/db/connection.h"
#include "platform/db/field_value.h"
#include "platform/db/recordset.h"
#include "platform/numbers/date_text.h"
#include "platform/numbers/number_format.h"
#include "platform/numbers/number_text.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

namespace qo::documents {

using namespace platform::db;
namespace numbers = platform::numbers;

namespace {

const QString CrLf = QStringLiteral("\r\n");

// A value as the provider hands it to a parameter: a text for a number parameter is read by the
// workstation's number conventions, and one that reads as no number is refused before anything runs.
// Other values (dates as typed among them) pass unchanged; the procedure reads them.
QVariant parameterValue(const Command& command, const Parameter& parameter, const QVariant& value) {
    if (!isNumericType(parameter.adoType) || value.metaType().id() != QMetaType::QString)
        return value;
    // The number is passed on as a decimal, so the server never has to interpret the workstation's
    // decimal sign.
    if (const auto number = numbers::parseLocaleNumber(value.toString(), QLocale()))
        return QVariant::fromValue(*number);
    throw Error(err::FieldValue, err::standardText(err::FieldValue), command.text().trimmed());
}

// Calls a procedure with the values given by position (1 onwards).
void callProcedure(Connection& company, const QString& name, const QVariantList& values) {
    Command command(company, name, CommandKind::StoredProcedure);
    // Must come before the loop: parameterValue needs each parameter's type to decide whether a
    // text is to be read as a number.
    command.refreshParameters();
    // The list counts from 0 and the parameters from 1, so values[0] goes to parameter 1. A text
    // refused here stops the call before execute.
    for (int i = 0; i < values.size(); ++i)
        command.setValue(i + 1, parameterValue(command, command.parameter(i + 1), values[i]));
    command.execute();
}

// A key date as a day: the register's date (with or without a time of day) or a date typed as text.
QVariant dayOf(const QVariant& value) {
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        return value;
    case QMetaType::QDateTime:
        return value.toDateTime().date();
    case QMetaType::QString:
        // A text that does not read as a date is passed on as typed, not refused.
        if (const auto day = numbers::parseUserDate(value.toString().trimmed(), QLocale()))
            return *day;
        return value;
    default:
        return value;
    }
}

int keySize(bool purchase) {
    // Purchases are keyed by document number, document date, internal date and supplier code;
    // exports by number and date alone.
    return purchase ? 4 : 2;
}

// The row's key as the procedures and the stored amount take it: the dates as days.
QVariantList keyValues(bool purchase, const RegisterRow& row) {
    QVariantList key;
    for (int i = 0; i < keySize(purchase); ++i) {
        // For a purchase, positions 1 and 2 become days while 0 and 3 stay as they are; for an
        // export only position 1 does.
        const bool date = i == 1 || (purchase && i == 2);
        key << (date ? dayOf(row.key.value(i)) : row.key.value(i));
    }
    return key;
}

QString shown(const QVariant& value) {
    return numbers::vbStr(value, QLocale());
}

} // namespace

std::optional<Decimal> Net_Mass_Of(const QString& text) {
    // Blank and unreadable text both end as an empty optional, so the caller has a single case to
    // refuse.
    if (core::Is_Blank(text))
        return std::nullopt;
    return numbers::parseLocaleNumber(text, QLocale());
}

// Returns false without calling the server when any part of the key is blank, and true once the
// procedure has run; errors from the call are raised.
bool Spread_Net_Mass(Connection& company, const OpenDocumentKey& document, bool purchase, bool byQuantity,
                     const Decimal& total) {
    QStringList key{document.documentNumberText(), document.documentDateText()};
    if (purchase)
        key << document.receptionDateText() << document.partnerCodeText();
    for (const QString& text : key)
        if (core::Is_Blank(text))
            return false;
    QVariantList values;
    for (const QString& text : key)
        values << text;
    // The flag is 1 for quantity and 0 for value. A purchase sends six values in all (four of the
    // key, the flag, the total), an export four.
    values << (byQuantity ? 1 : 0) << QVariant::fromValue(total);
    callProcedure(company,
                  purchase ? QStringLiteral("Intrari_Redistribuie_Net")
                           : QStringLiteral("Iesiri_Redistribuie_Net"),
                  values);
    return true;
}

QString Delivery_Terms_Warning(const QString& code) {
    // The match is exact, case included: "FOB" asks for positive amounts, while "CIF", like every
    // code outside this list, asks for negative ones.
    static const QStringList positive{QStringLiteral("EXW"), QStringLiteral("FCA"), QStringLiteral("FAS"),
                                      QStringLiteral("FOB")};
    return code + CrLf +
           (positive.contains(code) ? QStringLiteral("Sumele trebuie sa fie pozitive")
                                    : QStringLiteral("Sumele trebuie sa fie NEGATIVE"));
}

QString Document_Number_Caption(const RegisterRow& row) {
    return QStringLiteral("Numar Document : ") + shown(row.key.value(0));
}

QString Document_Date_Caption(const RegisterRow& row) {
    return QStringLiteral("Data Document : ") + shown(row.key.value(1));
}

QString Validated_Document_Text(const RegisterRow& row, bool purchase) {
    return QStringLiteral("Acest document : ") + shown(row.key.value(0)) + QStringLiteral(" / ") +
           shown(row.key.value(1)) + CrLf +
           (purchase ? QStringLiteral("Este VALIDAT, nu se poate modifica")
                     : QStringLiteral("Este INCHIS, nu se poate modifica"));
}

std::optional<StoredCost> Read_Stored_Cost(Connection& company, bool purchase, const RegisterRow& row) {
    const QString sql =
        purchase ? QStringLiteral("SELECT * FROM Intrari_Redistribuire_Total WHERE Document_Numar = ? AND "
                                  "Document_Data = ? AND Document_Intern_Data = ? AND Cod_Furnizor = ?")
                 : QStringLiteral("SELECT * FROM Iesiri_Redistribuie_Total WHERE Document_Numar = ? AND "
                                  "Document_Data = ?");
    // keyValues gives the key in the order of the question marks, so a change to either WHERE
    // clause must keep that order.
    const auto rs = company.query(sql, keyValues(purchase, row));
    // No row means no cost has been stored for the document, which the caller can tell apart from
    // a stored row with null values.
    if (rs->recordCount() == 0)
        return std::nullopt;
    rs->moveFirst();
    return StoredCost{rs->value(QStringLiteral("Valoare_Transport")),
                      rs->value(QStringLiteral("Valoare_Transport_Moneda")),
                      rs->value(QStringLiteral("Valoare_Transport_Curs"))};
}

void Spread_Cost(Connection& company, bool purchase, const RegisterRow& row, const CostEntry& entry,
                 int currencyDecimals) {
    // The four entries follow the key, making eight values for a purchase and six for an export.
    // Amounts and rates given as text are converted in callProcedure where the parameter is
    // numeric; a failure is raised to the caller.
    QVariantList values = keyValues(purchase, row);
    values << entry.amount << entry.currency << entry.rate << currencyDecimals;
    callProcedure(company,
                  purchase ? QStringLiteral("Intrari_Redistribuie_Transport")
                           : QStringLiteral("Iesiri_Redistribuie_Transport"),
                  values);
}

} // namespace qo::documents

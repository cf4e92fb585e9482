/*
 * Covers choosing a declaration month, asking the server whether it already has lines and taking
 * its documents over through stored procedures. The free functions do the database work and the
 * conversion between list items and keys. TakeOverChoice builds on them as the state of one
 * choice: the flow is set first, then a period, which triggers the existence check. The result is
 * remembered together with the month it was made for, so that a changed choice can be told from a
 * checked one.
 */
#include "intrastat/declaration_months.h"

#include "core/text_split.h"
#include "core/value_tests.h"
#include "platform/core/values.h"
#include "platform/db/command.h"
#include "platform/db/recordset.h"

namespace qo::intrastat {

namespace db = platform::db;

namespace {

// Declaration_Months joins with this text and Split_Month_Item splits on it, so both must use the
// same one.
const QString Separator = QStringLiteral(" - ");

// The existence check's answer: Null (nothing came back) is no; a flag is read as non-zero; anything
// else cannot be read as an answer and counts as yes.
bool answerOf(const QVariant& answer) {
    if (platform::values::isEmptyOrNull(answer))
        return false;
    if (answer.metaType().id() == QMetaType::Bool || platform::values::isNumber(answer))
        return platform::values::flag(answer);
    // Text is read as a number where possible: "0" and " 0.00 " mean no, "1" means yes, and a word
    // such as "abc" means yes because it cannot be read.
    bool ok = false;
    const double number = answer.toString().trimmed().toDouble(&ok);
    return !ok || number != 0.0;
}

} // namespace

const QStringList& Flow_Items() {
    static const QStringList items = {QStringLiteral("I - Pentru achizitii (INTRARI)"),
                                      QStringLiteral("O - Pentru livrari (IESIRI)")};
    return items;
}

// Works on a list item and on a bare letter alike: "I - Pentru achizitii (INTRARI)" and "I" both
// give "I", and empty text gives empty text.
QString Flow_Letter(const QString& flowItem) {
    return flowItem.left(1);
}

QStringList Takeover_Periods(db::Connection& company, const QString& flowLetter, const QDate& today) {
    // The reception date of a purchase document counts for arrivals, the delivery date of an export
    // invoice for dispatches.
    const bool arrivals = flowLetter == QLatin1String("I");
    return core::Document_Periods(
        company, arrivals ? QStringLiteral("Intrari_Antet") : QStringLiteral("Factura_Export_Antet"),
        arrivals ? QStringLiteral("Document_Intern_Data") : QStringLiteral("Data_Livrarii"), today,
        core::FailedPeriodQuery::TodaysMonth);
}

QStringList Declaration_Months(db::Connection& company) {
    // Grouping gives one item per flow, year and month however many lines it has. The fiscal code
    // is not part of the group, so months that differ only in it appear as one item.
    const auto rows = company.query(QStringLiteral(
        "SELECT TIP, Anul, Luna FROM INTRASTAT GROUP BY TIP, Anul, Luna ORDER BY Anul DESC, Luna DESC, TIP"));
    QStringList months;
    for (; !rows->eof(); rows->moveNext())
        months << rows->value(0).toString() + Separator + rows->value(1).toString() + Separator +
                      rows->value(2).toString();
    return months;
}

std::optional<MonthItem> Split_Month_Item(const QString& item) {
    if (core::Is_Blank(item) || !item.contains(Separator))
        return std::nullopt;
    QStringList parts;
    if (core::Split_Text(parts, item, Separator) < 3)
        return std::nullopt;
    return MonthItem{parts.at(1), parts.at(2), parts.at(3)};
}

bool Month_Has_Lines(db::Connection& company, const DeclarationMonth& month) {
    QVariant answer;
    try {
        db::Command command(company, QStringLiteral("Intrastat_Verifica_Existenta"),
                            db::CommandKind::StoredProcedure);
        // Comes before the values are set, because they are addressed by parameter position from 1
        // on.
        command.refreshParameters();
        command.setValue(1, month.tip);
        command.setValue(2, month.codFiscal);
        command.setValue(3, month.anul);
        command.setValue(4, month.luna);
        // Parameter 5 receives the answer. It starts as Null, which answerOf reads as no if the
        // procedure leaves it untouched.
        command.setValue(5, platform::values::null(QMetaType::fromType<bool>()));
        try {
            command.execute();
        } catch (const Error&) {
            // What the call left in the answer still counts.
        }
        answer = command.value(5);
    } catch (const Error&) {
        // Reached when something other than the execution fails, such as reading the parameters:
        // the month then counts as having lines.
        return true;
    }
    return answerOf(answer);
}

// The procedure must take flow, fiscal code, year and month in this order. Errors are not caught
// here and reach the caller.
void Run_Month_Procedure(db::Connection& company, const QString& name, const DeclarationMonth& month) {
    db::Command command(company, name, db::CommandKind::StoredProcedure);
    command.refreshParameters();
    command.setValue(1, month.tip);
    command.setValue(2, month.codFiscal);
    command.setValue(3, month.anul);
    command.setValue(4, month.luna);
    command.execute();
}

// Any flow other than "I", even an empty one, runs Intrastat_O, so the flow must be settled before
// the call.
void Take_Over_Month(db::Connection& company, const DeclarationMonth& month) {
    Run_Month_Procedure(company,
                        month.tip == QLatin1String("I") ? QStringLiteral("Intrastat_I")
                                                        : QStringLiteral("Intrastat_O"),
                        month);
}

TakeOverChoice::TakeOverChoice(db::Connection company, QString fiscalCode)
    : company_(std::move(company)), fiscalCode_(std::move(fiscalCode)) {}

bool TakeOverChoice::setFlow(const QString& flowItem) {
    const QString letter = Flow_Letter(flowItem);
    // Choosing the same flow again keeps the period and the mark, and false tells the caller that
    // nothing changed.
    if (letter == tip_)
        return false;
    tip_ = letter;
    // The periods of the two flows come from different tables, so a year and month picked under
    // the old flow are dropped along with the mark.
    anul_.clear();
    luna_.clear();
    forgetMark();
    return true;
}

QStringList TakeOverChoice::periods(const QDate& today) const {
    if (tip_.isEmpty())
        return {};
    // Takeover_Periods needs a connection it may change, which a const method cannot give from its
    // member, so a copy is passed.
    db::Connection company = company_;
    return Takeover_Periods(company, tip_, today);
}

// The check runs each time a period is left, even if it is the same one, so the mark is refreshed
// from the server.
void TakeOverChoice::leavePeriod(const QString& period) {
    const PeriodParts parts = Split_Period(period);
    anul_ = parts.anul;
    luna_ = parts.luna;
    check();
}

DeclarationMonth TakeOverChoice::month() const {
    return DeclarationMonth{tip_, fiscalCode_, anul_, luna_};
}

bool TakeOverChoice::ready() const {
    return !core::Is_Blank(tip_) && !core::Is_Blank(anul_) && !core::Is_Blank(luna_);
}

void TakeOverChoice::confirmMark() {
    const DeclarationMonth now = month();
    // The server is asked again only when no check is remembered or one of the four key texts has
    // changed since.
    if (!markFor_ || markFor_->tip != now.tip || markFor_->codFiscal != now.codFiscal ||
        markFor_->anul != now.anul || markFor_->luna != now.luna)
        check();
}

// Does not test ready() itself: the caller must make sure that flow, year and month are filled.
void TakeOverChoice::takeOver() {
    Take_Over_Month(company_, month());
}

void TakeOverChoice::check() {
    // Without a whole month there is nothing the server could hold.
    const DeclarationMonth now = month();
    // ready() comes first so that an incomplete month costs no server call and simply leaves the
    // mark off.
    markTicked_ = ready() && Month_Has_Lines(company_, now);
    markShown_ = markTicked_;
    // Remembered for an incomplete month too, so confirmMark does not repeat the check until a
    // part of the key changes.
    markFor_ = now;
}

void TakeOverChoice::forgetMark() {
    markShown_ = false;
    markTicked_ = false;
    // With no month remembered, the next confirmMark is bound to check again.
    markFor_.reset();
}

} // namespace qo::intrastat

#pragma once

#include "core/period_months.h"
#include "intrastat/declaration_month.h"
#include "platform/db/connection.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

namespace qo::intrastat {

// The months a declaration is taken over for and opened on, without a window: the periods that hold
// documents, the months INTRASTAT holds, the existence check and the take-over on the server.

// The flow items of the take-over window, in this order; the flow letter is an item's first character.
const QStringList& Flow_Items();
// "I" or "O" for a flow item, "" for none.
QString Flow_Letter(const QString& flowItem);

using core::Period_Text;
using core::PeriodParts;
using core::Split_Period;

// The periods that hold documents of the flow ("I": the purchases by their reception date; any other
// flow: the export invoices by their delivery date), newest year first and, within a year, newest month
// first. Documents without that date offer none. When there is no period, or the query fails, the one
// period is the month of `today`.
QStringList Takeover_Periods(platform::db::Connection& company, const QString& flowLetter,
                             const QDate& today);

// The declaration months INTRASTAT holds, of every company: "TIP - Anul - Luna", year and month ordered
// as text, both descending, the flow letter breaking ties. Raises when the query fails.
QStringList Declaration_Months(platform::db::Connection& company);

// The flow letter, year and month of a month item (split at every " - "); nothing for a blank item, an
// item without " - " or one of fewer than three parts.
struct MonthItem {
    QString tip;
    QString anul;
    QString luna;
};
std::optional<MonthItem> Split_Month_Item(const QString& item);

// Intrastat_Verifica_Existenta for the month: true when INTRASTAT already holds its lines. Never raises:
// a failed call whose answer stayed Null is false; an answer that cannot be read as a flag is true, so
// that the question comes before a take-over.
bool Month_Has_Lines(platform::db::Connection& company, const DeclarationMonth& month);

// Runs the server procedure `name` over the month's key (flow, fiscal code, year, month). Raises what the
// server raised.
void Run_Month_Procedure(platform::db::Connection& company, const QString& name,
                         const DeclarationMonth& month);

// Intrastat_I (flow "I") or Intrastat_O (any other flow) for the month: its lines rebuilt from the
// documents, replacing those it held. Raises what the server raised.
void Take_Over_Month(platform::db::Connection& company, const DeclarationMonth& month);

// The take-over window's choice: the flow, the period, and the existence mark with the month it was
// computed for, so that OK never takes over a month other than the one the mark speaks of.
class TakeOverChoice {
public:
    TakeOverChoice(platform::db::Connection company, QString fiscalCode);

    // The flow item chosen. Another flow than before forgets the period and the mark.
    // True when it changed.
    bool setFlow(const QString& flowItem);
    const QString& flowLetter() const { return tip_; }
    // The periods of the chosen flow (Takeover_Periods); none without a flow.
    QStringList periods(const QDate& today) const;

    // Leaving the period list: the year and month of the period, then the existence check for them.
    void leavePeriod(const QString& period);
    const QString& anul() const { return anul_; }
    const QString& luna() const { return luna_; }

    // The mark as the user sees it; the user may clear it (or tick it) while it is shown.
    bool markShown() const { return markShown_; }
    bool markTicked() const { return markTicked_; }
    void setMarkTicked(bool ticked) { markTicked_ = ticked; }

    // The month OK takes over: flow, company, year and month.
    DeclarationMonth month() const;
    // OK does something only with a flow, a year and a month.
    bool ready() const;
    // Before OK decides: the check runs again when the mark was computed for another month than the one
    // about to be taken over. A mark the user cleared for this same month stays cleared.
    void confirmMark();
    // The take-over of month().
    void takeOver();

private:
    void check();
    void forgetMark();

    platform::db::Connection company_;
    QString fiscalCode_;
    QString tip_;
    QString anul_;
    QString luna_;
    bool markShown_ = false;
    bool markTicked_ = false;
    std::optional<DeclarationMonth> markFor_;
};

} // namespace qo::intrastat

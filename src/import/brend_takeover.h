#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace qo::platform::db {
class Connection;
}

namespace qo::import::brend {

// What a take-over copies from the customs-management program: its purchases, its deliveries or its
// export invoices (both of the latter land among this program's export invoices).
enum class Source { Purchases, Deliveries, ExportInvoices };

// The four procedures a take-over runs, in order: documents, lines, the EU settings, the units.
QStringList sequence(Source source);

// What the user typed and the current company, as the procedures take them (texts as typed).
struct Request {
    QString currentServer;
    QString currentDatabase;
    QString sourceServer;
    QString sourceDatabase;
    QString periodStart;
    QString periodEnd;
    QString companyFiscalCode; // the current company's, for the deliveries' unit step
};

// The parameter values (1 onwards) of one step of the sequence.
QStringList stepValues(Source source, int step, const Request& request);

// Runs the sequence on the company connection, `afterEach` after every step that returned. A failing
// step raises and the later ones do not run; the earlier steps' work stays.
void run(platform::db::Connection& company, Source source, const Request& request,
         const std::function<void()>& afterEach);

// A source company's fiscal code as the window shows it: "RO" in front unless it begins so already.
QString shownFiscalCode(const QString& code);

} // namespace qo::import::brend

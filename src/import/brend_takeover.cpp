/*
 * Copies documents from the other program by calling four stored procedures in a fixed order on
 * the company connection. run() takes the names from sequence() and, for each position, the values
 * from stepValues(), so both functions must agree on what a step index means.
 */
#include "import/brend_takeover.h"

#include "platform/db/command.h"
#include "platform/db/connection.h"

namespace qo::import::brend {

using platform::db::Command;
using platform::db::CommandKind;

QStringList sequence(Source source) {
    switch (source) {
    case Source::Purchases:
        return {QStringLiteral("Intrari_Preluare_In_Brend"),
                QStringLiteral("Intrari_Preluare_In_Brend_Continut"), QStringLiteral("Intrari_Setare_UE"),
                QStringLiteral("HS_Supl_Preluate_IN")};
    case Source::Deliveries:
        return {QStringLiteral("Iesiri_Preluare_In_Brend"),
                QStringLiteral("Iesiri_Preluare_In_Brend_Continut"), QStringLiteral("Iesiri_Setare_UE"),
                QStringLiteral("HS_Supl_Preluate_OUT")};
    case Source::ExportInvoices:
        return {QStringLiteral("Fact_Preluare_In_Brend"), QStringLiteral("Fact_Preluare_In_Brend_Continut"),
                QStringLiteral("Iesiri_Setare_UE"), QStringLiteral("HS_Supl_Preluate_OUT")};
    }
    return {};
}

QStringList stepValues(Source source, int step, const Request& r) {
    // The documents and lines steps share one list of seven values, the last of them empty.
    if (step < 2)
        return {r.currentServer, r.currentDatabase, r.sourceServer, r.sourceDatabase,
                r.periodStart,   r.periodEnd,       QString()};
    // Both outgoing sources end with HS_Supl_Preluate_OUT, which takes the fiscal code third; for
    // Purchases, step 3 gets only the two period bounds.
    if (step == 3 && source != Source::Purchases)
        return {r.periodStart, r.periodEnd, r.companyFiscalCode};
    return {r.periodStart, r.periodEnd};
}

void run(platform::db::Connection& company, Source source, const Request& request,
         const std::function<void()>& afterEach) {
    const QStringList names = sequence(source);
    for (int step = 0; step < names.size(); ++step) {
        Command command(company, names[step], CommandKind::StoredProcedure);
        command.refreshParameters();
        const QStringList values = stepValues(source, step, request);
        // The list counts from 0 but procedure parameters from 1, so values[0] goes to parameter
        // 1.
        for (int i = 0; i < values.size(); ++i)
            command.setValue(i + 1, values[i]);
        command.execute();
        if (afterEach)
            afterEach();
    }
}

QString shownFiscalCode(const QString& code) {
    // Case is ignored: "ro123" stays as it is, "123" becomes "RO123" and an empty code becomes
    // "RO".
    if (code.startsWith(QLatin1String("RO"), Qt::CaseInsensitive))
        return code;
    return QStringLiteral("RO") + code;
}

} // namespace qo::import::brend

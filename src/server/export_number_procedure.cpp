/*
 * Hands out the next free invoice number of a series and records it as the last one issued. The
 * series row is read with a lock, candidates are checked against the stored export invoices, and
 * the row is updated before the number is returned. Each failure is raised before that update.
 */
#include "server/export_number_procedure.h"

#include "platform/core/values.h"
#include "platform/db/connection.h"
#include "platform/db/procedures.h"
#include "platform/db/recordset.h"

#include <optional>

namespace qo::server {

using namespace platform::db;

namespace {

// Blank and unreadable values both give nullopt, which the caller replaces with a default or, for
// the series' last number, takes as no upper limit.
std::optional<qint64> integerOf(const QVariant& value) {
    if (platform::values::isEmptyOrNull(value))
        return std::nullopt;
    bool ok = false;
    const qint64 n = value.toLongLong(&ok);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

// The series code followed by the number, padded with '0' on the left to `length` characters.
QString invoiceNumber(const QString& series, qint64 number, int length) {
    // Padding does not shorten: with series AB and length 4, 7 gives AB0007 and 12345 gives
    // AB12345.
    return series + QString::number(number).rightJustified(length, QLatin1Char('0'));
}

void nrFacturaReturneaza(ProcedureContext& ctx) {
    const QString asked = ctx.in(1).toString().trimmed();
    Connection& c = ctx.connection();
    const QString invalid = QStringLiteral("Seria de facturi %1 nu exista sau nu este valida").arg(asked);
    if (asked.isEmpty() || asked == QLatin1String("0"))
        ctx.fail(invalid);

    // The series row, locked for the rest of the transaction.
    const auto row =
        c.query(QStringLiteral("SELECT Seria, Numar_Inceput, Numar_Sfarsit, Lungime, Ultimul_Numar "
                               "FROM SeriiFacturi WHERE Seria = ? AND SerieValida = 1") +
                    ctx.dialect().forUpdate(),
                {asked});
    if (row->recordCount() == 0)
        ctx.fail(invalid);
    const QString series = row->value(0).toString();
    const qint64 first = integerOf(row->value(1)).value_or(1);
    const std::optional<qint64> last = integerOf(row->value(2));
    const int length = int(integerOf(row->value(3)).value_or(0));
    const std::optional<qint64> issued = integerOf(row->value(4));

    // With no last number recorded, the series begins at its first number, or at 1 if that is
    // blank too.
    qint64 next = issued ? *issued + 1 : first;
    QString number = invoiceNumber(series, next, length);
    const QString used = QStringLiteral("SELECT COUNT(*) FROM Factura_Export_Antet WHERE Document_Numar = ?");
    // The limit is tested before the query, so the search ends one past the last number at most.
    // If the limit is 10, 8 was issued and both 9 and 10 are taken, next reaches 11 and the check
    // below raises. The comparison is on the full text, so AB7 does not block AB0007.
    while ((!last || next <= *last) && c.scalar(used, {number}).toInt() > 0)
        number = invoiceNumber(series, ++next, length);
    if (last && next > *last)
        ctx.fail(QStringLiteral("Seria %1 este epuizata").arg(series));

    // Exemplu shows the series' first number in its full format, not the number just issued.
    c.execute(QStringLiteral("UPDATE SeriiFacturi SET Ultimul_Numar = ?, Exemplu = ? WHERE Seria = ?"),
              {next, invoiceNumber(series, first, length), series});
    ctx.setOut(2, number);
}

} // namespace

void registerExportNumberProcedure(ProcedureRegistry& registry) {
    registry.registerProcedure(QStringLiteral("NrFactura_Returneaza"),
                               {{{QStringLiteral("@Seria"), ado::VarChar, ParameterDirection::In, 10},
                                 {QStringLiteral("@Numar"), ado::VarChar, ParameterDirection::Out, 30}},
                                true},
                               nrFacturaReturneaza);
}

void registerExportNumberProcedure() {
    registerExportNumberProcedure(ProcedureRegistry::program());
}

} // namespace qo::server

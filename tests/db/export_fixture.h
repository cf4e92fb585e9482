#pragma once

#include "company_fixture.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace qo::test {

// A company database with the export procedures registered on its own registry and helpers that write
// invoices and read their lines back.
class ExportFixture : public CompanyFixture {
protected:
    void registerProcedures(platform::db::ProcedureRegistry& procedures) override;

    // A header keyed (number, 10.02.2024) in euro at the rate (nullptr: none) with the calculation mode.
    void addInvoice(const char* rate, const QString& mode = QStringLiteral("1"),
                    const QString& number = QStringLiteral("E1"));
    // A line of invoice "E1": quantity, value in the currency, materials value and net mass.
    void addLine(int position, const char* quantity, const char* value, const char* materials = "0",
                 const char* net = "0");

    // A column of the lines of "E1" in position order, each value as its plain number text or "Null".
    QStringList column(const char* name);
    int count(const char* table);

    static inline const QDate InvoiceDate{2024, 2, 10};
    static constexpr const char* SuppressFlag = "suppress_update_fact_exp";
};

} // namespace qo::test

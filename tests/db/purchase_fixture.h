#pragma once

#include "company_fixture.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace qo::test {

// A company database with the purchase procedures registered on its own registry, a supplier "S1" and
// helpers that write documents and read their lines back.
class PurchaseFixture : public CompanyFixture {
protected:
    void SetUp() override;
    void registerProcedures(platform::db::ProcedureRegistry& procedures) override;

    // A header keyed ("F1", 05.02.2024, 07.02.2024, "S1") unless told otherwise.
    void addDocument(const char* rate, const char* sums = "0", int validated = 0,
                     const QString& number = QStringLiteral("F1"));
    // A line of document "F1" at a position: quantity, value in the currency and the percent of VAT.
    void addLine(int position, const char* quantity, const char* value,
                 const QVariant& vatPercent = QVariant(), const char* net = "0");

    // The four key values of "F1" followed by the given ones.
    QVariantList keyAnd(const QVariantList& more) const;

    // A column of the lines of "F1" in position order, each value as its plain number text or "Null".
    QStringList column(const char* name);

    static inline const QDate DocDate{2024, 2, 5};
    static inline const QDate ReceptionDate{2024, 2, 7};
};

} // namespace qo::test

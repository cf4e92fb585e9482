// The arithmetic of a taxed line: which cells a changed rate computes, in exact decimals rounded half to
// even, and which operands leave a cell as it was.
#include "purchases/tax_computation.h"

#include <gtest/gtest.h>

#include <QHash>

using namespace qo;
namespace col = purchases::tax_column;

namespace {

// The cells are given as text so that no binary floating point enters the test data. Listing the
// whole result in order also proves that no other cell was computed.
struct Case {
    const char* name;
    int changed;
    // The line's cells: value in lei, duty rate, duty, other-taxes rate, other taxes, VAT rate, VAT
    // (nullptr: Null).
    const char* lei;
    const char* dutyRate;
    const char* duty;
    const char* otherRate;
    const char* others;
    const char* vatRate;
    const char* vat;
    // What is computed, as "column=value" in order (values without trailing zeros).
    QStringList expected;
};

// Null is a QVariant that has the Decimal type but no value, unlike an invalid QVariant. The text
// is dereferenced unchecked, so it must be a readable decimal.
QVariant cellOf(const char* text) {
    if (!text)
        return QVariant(QMetaType::fromType<Decimal>());
    return QVariant::fromValue(*Decimal::fromString(QString::fromLatin1(text)));
}

// The computation reads the line through a callback and returns the new cells, so the map keeps
// the old values. Normalizing turns 100.00 into 100, which lets the expected text ignore the
// scale.
QStringList computed(const Case& c) {
    const QHash<int, QVariant> line = {
        {col::Valoare_Lei, cellOf(c.lei)},       {col::Proc_Taxe, cellOf(c.dutyRate)},
        {col::Valoare_Taxe, cellOf(c.duty)},     {col::Proc_Altele, cellOf(c.otherRate)},
        {col::Valoare_Altele, cellOf(c.others)}, {col::Proc_TVA, cellOf(c.vatRate)},
        {col::Valoare_TVA, cellOf(c.vat)},
    };
    QStringList out;
    for (const auto& cell :
         purchases::Compute_Line_Taxes(c.changed, [&](int column) { return line.value(column); }))
        out << QStringLiteral("%1=%2").arg(cell.column).arg(cell.value.normalized().toString());
    return out;
}

// Column 9 is the duty, 11 the other taxes and 13 the VAT. A duty rate of 4 on 2500 gives 100, and
// the VAT is taken over the sum: (2500 + 100) * 19% = 494. With a typed duty of 120 and other
// taxes at 2%, it is (2500 + 120 + 50) * 19% = 507.3.
TEST(TaxComputation, ChangedRatesComputeTheirCells) {
    // Ties go to the even digit: 0.045 becomes 0.04, 0.065 becomes 0.06 and 0.035 becomes 0.04.
    // The VAT uses the duty already rounded: for -0.45 the duty is -0.04, and -0.49 * 19% =
    // -0.0931 gives -0.09. A Null operand leaves its result out of the list, so the stored amount
    // stays. An amount typed by hand computes nothing.
    const QList<Case> cases = {
        {"duty and VAT", col::Proc_Taxe, "2500.00", "4", "0", "0", "0", "19", "0", {"9=100", "13=494"}},
        {"duty of 1000 at 10",
         col::Proc_Taxe,
         "1000.00",
         "10",
         "0",
         "0",
         "0",
         "19",
         "0",
         {"9=100", "13=209"}},
        {"half to even down", col::Proc_Taxe, "0.45", "10", "0", "0", "0", nullptr, "7", {"9=0.04"}},
        {"half to even up", col::Proc_Taxe, "0.65", "10", "0", "0", "0", nullptr, "7", {"9=0.06"}},
        {"0.025 rounds to 0.02", col::Proc_Taxe, "0.25", "10", "0", "0", "0", nullptr, nullptr, {"9=0.02"}},
        {"0.035 rounds to 0.04", col::Proc_Taxe, "0.35", "10", "0", "0", "0", nullptr, nullptr, {"9=0.04"}},
        {"other taxes over a typed duty",
         col::Proc_Altele,
         "2500.00",
         "4",
         "120.00",
         "2",
         "0",
         "19",
         "494",
         {"11=50", "13=507.3"}},
        {"VAT rate over the duty and other taxes",
         col::Proc_TVA,
         "2500.00",
         "4",
         "100",
         "2",
         "50",
         "9",
         "0",
         {"13=238.5"}},
        {"an emptied VAT rate keeps the VAT",
         col::Proc_TVA,
         "2500.00",
         "4",
         "100",
         "2",
         "50",
         nullptr,
         "5",
         {}},
        {"other taxes Null: the duty stands alone",
         col::Proc_Taxe,
         "2500.00",
         "4",
         "0",
         "0",
         nullptr,
         "19",
         "5",
         {"9=100"}},
        {"an emptied duty rate keeps the duty, the VAT follows it",
         col::Proc_Taxe,
         "2500.00",
         nullptr,
         "120",
         "0",
         "0",
         "19",
         "5",
         {"13=497.8"}},
        {"no value in lei computes nothing", col::Proc_Altele, nullptr, "4", "0", "2", "0", "19", "5", {}},
        {"a negative value",
         col::Proc_Taxe,
         "-0.45",
         "10",
         "0",
         "0",
         "0",
         "19",
         "0",
         {"9=-0.04", "13=-0.09"}},
        {"duty typed by hand", col::Valoare_Taxe, "2500.00", "4", "120", "0", "0", "19", "5", {}},
        {"other taxes typed by hand", col::Valoare_Altele, "2500.00", "4", "120", "0", "0", "19", "5", {}},
        {"VAT typed by hand", col::Valoare_TVA, "2500.00", "4", "120", "0", "0", "19", "5", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(computed(c), c.expected) << c.name;
}

// A double of 0.1 must become the decimal 0.1, not its long binary expansion. In text the dot
// groups thousands and the comma marks decimals.
TEST(TaxComputation, OperandsAreReadAsExactNumbers) {
    struct Operand {
        QVariant value;
        // No value means the operand cannot take part in a computation: unreadable or empty text,
        // an invalid QVariant and a typed null all end here.
        std::optional<Decimal> expected;
    };
    const QList<Operand> operands = {
        {QVariant(0.1), Decimal::fromString(u"0.1")},
        {QVariant(19), Decimal(19)},
        {QStringLiteral("1.234,5"), Decimal::fromString(u"1234.5")}, // the workstation's conventions
        {QStringLiteral("abc"), std::nullopt},
        {QString(), std::nullopt},
        {QVariant(), std::nullopt},
        {QVariant(QMetaType::fromType<double>()), std::nullopt},
    };
    for (const Operand& o : operands)
        EXPECT_EQ(purchases::Tax_Operand(o.value), o.expected) << o.value.toString().toStdString();
}

} // namespace

// The invoice series' example number, as the editor keeps it on save.
#include "reference/nomenclature_kinds.h"

#include <gtest/gtest.h>

namespace qo::test {
namespace {

TEST(NomenclatureKinds, InvoiceExampleIsTheSeriesWithItsPaddedFirstNumber) {
    struct Case {
        QVariant series, first, length;
        const char* example;
    };
    const QList<Case> cases = {
        {QStringLiteral("AB"), 7, 4, "AB0007"},
        {QStringLiteral("AB"), 12345, 3, "AB12345"}, // a longer number is never cut
        {QStringLiteral("AB"), 7, QVariant(), "AB7"},
        {QStringLiteral("AB"), 7, 0, "AB7"},
        {QStringLiteral("AB"), QVariant(), 4, ""},
        {QVariant(), 7, 4, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(reference::invoiceExample(c.series, c.first, c.length), QLatin1String(c.example))
            << c.example;
    EXPECT_EQ(reference::nomenclatureKind(8), nullptr);
    ASSERT_NE(reference::nomenclatureKind(13), nullptr);
    EXPECT_FALSE(reference::nomenclatureKind(13)->allowAddDelete);
}

} // namespace
} // namespace qo::test

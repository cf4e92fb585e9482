// The value footer of the purchase lines: the value total plus the supplier's additional sums.
#include "documents/document_totals.h"
#include "platform/numbers/decimal.h"
#include "purchases/purchase_document.h"

#include <gtest/gtest.h>

using namespace qo;

TEST(PurchaseDocument, ValueFooterAddsTheSumsAndRefusesOneThatIsNoNumber) {
    const auto dec = [](const char* text) {
        return QVariant::fromValue(*Decimal::fromString(QString::fromLatin1(text)));
    };
    const struct {
        QVariant total;
        QStringList sums;
        std::optional<QString> footer;
    } cases[] = {
        {dec("120"), {"3", "", "7"}, QStringLiteral("130")},
        {dec("100"), {"10", "", "5"}, QStringLiteral("115")},
        {QVariant(), {"0", "0", "0"}, QStringLiteral("0")},        // no lines
        {dec("0.1"), {"0,2", "", ""}, QStringLiteral("0,3")},      // exact, in the workstation's form
        {dec("1"), {"1.000,5", "", ""}, QStringLiteral("1001,5")}, // grouping accepted
        {dec("120"), {"3", "x", "7"}, std::nullopt},
        {dec("120"), {" ", "", ""}, std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(documents::Value_Footer_Text(c.total, c.sums), c.footer) << c.sums.join(u'/').toStdString();
}

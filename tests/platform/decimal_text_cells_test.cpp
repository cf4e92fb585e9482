// Decimal texts a server sends (PostgreSQL numeric) read as the double the recordset keeps: the same
// double as the exact decimal gives, or none when the decimal would not come back from it unchanged.
#include "platform/core/error.h"
#include "platform/db/decimalcell.h"
#include "platform/numbers/decimal.h"

#include <QRandomGenerator>
#include <gtest/gtest.h>

#include <optional>

namespace {

// The double of the exact decimal, when the decimal comes back from it unchanged.
std::optional<double> exactly(const QByteArray& text) {
    const auto d = qo::Decimal::fromString(QString::fromLatin1(text));
    if (!d)
        return std::nullopt;
    const double value = d->toDouble();
    try {
        if (qo::Decimal::fromDouble(value) == *d)
            return value;
    } catch (const qo::Error&) {
    }
    return std::nullopt;
}

TEST(DecimalTextCells, ReadAsTheDoubleOfTheExactDecimal) {
    const char* cases[] = {"0",
                           "-0.00",
                           "+7",
                           "1234.5600",
                           "0.000123",
                           "0.1",
                           "-98765.4321",
                           "999999999999999",
                           "123456789012.345",
                           "0.000000000000001",
                           "1234567890123456",
                           "12345678901234.567",
                           "0.1234567890123456",
                           "1e5",
                           "1.2.3",
                           "",
                           "-",
                           "12a"};
    for (const char* text : cases)
        EXPECT_EQ(qo::platform::db::decimalTextAsDouble(QByteArrayView(text)), exactly(text)) << text;

    QRandomGenerator random(36);
    for (int i = 0; i < 20000; ++i) {
        const qint64 digits = qint64(random.generate64() % 100000000000000000ULL) >> (random.bounded(50));
        const int scale = random.bounded(18);
        QByteArray text = QByteArray::number(digits);
        if (scale > 0) {
            text = text.rightJustified(scale + 1, '0');
            text.insert(text.size() - scale, '.');
        }
        if (random.bounded(2))
            text.prepend('-');
        EXPECT_EQ(qo::platform::db::decimalTextAsDouble(QByteArrayView(text)), exactly(text))
            << text.constData();
    }
}

} // namespace

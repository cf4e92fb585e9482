/*
 * Checks Split_Text, which replaces a list with an empty element 0 followed by the parts of a
 * text, and returns the number of parts as a 16-bit number. A table covers the ways of splitting,
 * and a second test the largest count.
 */
#include "core/text_split.h"
#include "platform/core/error.h"

#include <gtest/gtest.h>

using qo::core::Split_Text;

TEST(SplitText, PartsAsTheyStand) {
    struct Case {
        const char* text;
        const char* separator;
        QStringList parts;
    };
    const Case cases[] = {
        {"a,,b", ",", {"a", "", "b"}},
        {"", ",", {""}},
        {"fara separator", ",", {"fara separator"}},
        {",a", ",", {"", "a"}},
        {"a,", ",", {"a", ""}},
        {",", ",", {"", ""}},
        {"Aparate + electrice", "+", {"Aparate ", " electrice"}},
        {"2024 - 03", " - ", {"2024", "03"}},
        {"2024-03", " - ", {"2024-03"}},
        {"aXbxc", "x", {"aXb", "c"}}, // case-sensitive
        {"unu||doi||||trei", "||", {"unu", "doi", "", "trei"}},
        {"tot", "", {"tot"}}, // no separator: the whole text
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " / " + c.separator);
        // Old content in the list shows that it is replaced and not added to.
        QStringList result{QStringLiteral("vechi"), QStringLiteral("rest")};
        const qint16 n = Split_Text(result, QString::fromUtf8(c.text), QString::fromUtf8(c.separator));
        // The count leaves out element 0: "a,,b" gives 3, while the list holds 4 elements.
        EXPECT_EQ(n, c.parts.size());
        EXPECT_EQ(result, QStringList{QString()} + c.parts); // element 0 is always empty
    }
}

TEST(SplitText, MorePartsThanTheCountHoldsOverflows) {
    QStringList result;
    // 32766 commas make 32767 parts, the most a qint16 can hold. One comma more must raise error
    // 6.
    EXPECT_EQ(Split_Text(result, QString(32766, QLatin1Char(',')), QStringLiteral(",")), 32767);
    try {
        Split_Text(result, QString(32767, QLatin1Char(',')), QStringLiteral(","));
        FAIL() << "no overflow";
    } catch (const qo::Error& e) {
        EXPECT_EQ(e.number(), 6);
    }
}

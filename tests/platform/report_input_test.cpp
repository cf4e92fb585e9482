// Bad input to the report engine: definition files and expressions that the engine must refuse with
// an error, never crash on. Inputs the fuzz targets found go in the tables below.
#include "platform/core/error.h"
#include "platform/report/report_definition.h"
#include "platform/report/report_evaluate.h"
#include "platform/report/report_expression.h"
#include "support/error_of.h"

#include <gtest/gtest.h>

using namespace qo::platform::report;
using qo::test::errorOf;

// Feeds malformed XML to readDefinition, then good and bad text to parseExpression and parseLink.
// Refusals run inside errorOf, whose result is compared with the expected error number. Accepted
// expressions continue through evaluate and showValue, so their tables compare displayed text, not
// parse trees. The definition test reaches the expression parser too, since a Field body starting
// with "=" holds an expression.
TEST(ReportDefinitionInput, MalformedInputRaisesCleanly) {
    const QByteArray deep =
        QByteArray("<Reports><Report name=\"R\"><Section kind=\"Detail\"><Field name=\"A\">=") +
        QByteArray(200, '(') + "1" + QByteArray(200, ')') + "</Field></Section></Report></Reports>";
    // The three zero bytes need an explicit length, because a plain C string would end at the
    // first one. The entity case grows tenfold per level: 10 characters in a, 100 in b, 1,000 in
    // c, 10,000 in d. The height 99999999999 does not fit a 32-bit integer.
    const QByteArray cases[] = {
        QByteArray(),
        QByteArray("\0\0\0", 3),
        "<Reports>",
        "<Reports/>trailing",
        "<Reports></Reports><Reports/>",
        "<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
        "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\"><!ENTITY d \"&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;\">]>"
        "<Reports><Report name=\"&d;\"/></Reports>",
        "<Reports><Report name=\"R\"><Section kind=\"Detail\" height=\"-1\"/></Report></Reports>",
        "<Reports><Report name=\"R\"><Section kind=\"Detail\" height=\"99999999999\"/></Report></Reports>",
        "<Reports><Report name=\"R\"><Section kind=\"Detail\"><Field name=\"A\" "
        "size=\"0\"/></Section></Report>"
        "</Reports>",
        "<Reports><Report name=\"R\"><Section kind=\"Detail\"><Field "
        "name=\"A\"><b/></Field></Section></Report>"
        "</Reports>",
        "<Reports><Report name=\"R\"><Section kind=\"Detail\"><Field name=\"A\">=[</Field></Section></Report>"
        "</Reports>",
        "<Reports><Report name=\"R\"><Section kind=\"Detail\"><Field name=\"A\">=1.2.3</Field></Section>"
        "</Report></Reports>",
        "<Reports><Report name=\"R\"><Section kind=\"Detail\"><Field name=\"A\" kind=\"subreport\">a=</Field>"
        "</Section></Report></Reports>",
        "<Reports><Report name=\"R\"><Page/><Page/></Report></Reports>",
        "<Reports><Report name=\"R\">text</Report></Reports>",
        deep,
    };
    for (const QByteArray& bytes : cases) {
        const qint32 number =
            errorOf([&] { readDefinition(bytes, QStringLiteral("bad.xml"), QStringLiteral("R")); });
        EXPECT_TRUE(number == InvalidDefinition || number == qo::err::UnknownField)
            << bytes.left(80).toStdString();
    }
}

TEST(ReportExpressionInput, TheLanguageIsClosed) {
    struct Good {
        const char* text;
        const char* value;
    };
    // Function and page names match in either case, and a doubled quote stands for one. 2.675 is
    // stored in binary slightly below its decimal value, so 2,68 requires rounding by the decimal
    // digits; rounding the binary value would give 2,67.
    const Good good[] = {
        {"\"a\" & \"b\"", "ab"},
        {"  \"x\"\"y\"  ", "x\"y"},
        {"Format(2.675, \"##,##0.00\")", "2,68"},
        {"fOrMaT(1234, \"##,##0\") & \"!\"", "1.234!"},
        {"\"Pagina \" & page & \" din \" & PAGES", "Pagina 2 din 3"},
        {"((1)) & (2 & 3)", "123"},
        {"Sum(1)", "0"}, // no rows to add up
        {"99999999999999999999", "1E+20"},
    };
    EvalContext context;
    // The context keeps the address of this list, so the list must outlive every evaluate call.
    // Being empty, it makes Sum(1) give 0, not 1.
    const QList<qsizetype> none;
    context.sumRows = &none;
    context.page = 2;
    context.pages = 3;
    for (const Good& g : good) {
        const auto e = parseExpression(QString::fromUtf8(g.text));
        EXPECT_EQ(showValue(evaluate(*e, context), QString(), QLocale()), QString::fromUtf8(g.value))
            << g.text;
    }

    // Page without parentheses is accepted above, but Page() is not. A comma is no decimal sign in
    // the input, though Format prints one.
    const char* bad[] = {"",   "[A] + 1", "Left([A], 2)", "Format(1)", "Sum([A], 2)", "\"open",
                         "[A", "[ ]",     "1 &",          "& 1",       "(1",          "1)",
                         "A",  "Page()",  "[A] [B]",      "1,2",       "#1#",         "1.2.3"};
    for (const char* text : bad)
        EXPECT_EQ(errorOf([&] { parseExpression(QString::fromUtf8(text)); }), InvalidDefinition) << text;
    // Depth alone is refused here: the parentheses balance, and the shallow ((1)) above parses.
    EXPECT_EQ(errorOf([&] { parseExpression(QString(QString(100, u'(') + u'1' + QString(100, u')'))); }),
              InvalidDefinition);

    // Links: columns equal to values, joined by AND.
    EXPECT_EQ(parseLink(u"").size(), 0u);
    // The left side may go without brackets, the right side may be a field, a quoted text or a
    // number, and AND matches in either case.
    EXPECT_EQ(parseLink(u"a=[b] AND [c] = \"d\" and e=1").size(), 3u);
    for (const char* text : {"a", "a=", "=[b]", "a=[b] OR c=[d]", "a=[b] AND", "a=[b] c=[d]"})
        EXPECT_EQ(errorOf([&] { parseLink(QString::fromUtf8(text)); }), InvalidDefinition) << text;
}

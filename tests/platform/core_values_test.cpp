/*
 * Checks the small value, error and path helpers of the platform core. Values are compared under
 * rules that keep empty, Null and text apart; errors are either handed to a handler as number and
 * text, or swallowed one step at a time. The path tests create files in the program folder of the
 * fixture and look them up by names in another case.
 */
#include "platform/core/error.h"
#include "platform/core/go_on.h"
#include "platform/core/paths.h"
#include "platform/core/values.h"
#include "support/fixture.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

using namespace qo::platform;

TEST(Values, EmptyNullAndTextAreDistinct) {
    EXPECT_TRUE(values::isEmpty(QVariant()));
    EXPECT_FALSE(values::isNull(QVariant()));
    EXPECT_TRUE(values::isNull(values::null()));
    // A null QString is still text, so it must not pass for a database Null.
    EXPECT_FALSE(values::isNull(QVariant(QString())));
    // Null equals nothing, not even another Null, whereas numbers compare by value across types.
    EXPECT_FALSE(values::sameValue(values::null(), values::null()));
    EXPECT_TRUE(values::sameValue(QVariant(3), QVariant(3.0)));
    EXPECT_FALSE(values::sameValue(QVariant(QStringLiteral("a")), QVariant(QStringLiteral("A"))));
}

TEST(Values, CheckStatesAndLineBreaks) {
    // The numbering differs from Qt, where Checked is 2 and 1 means partly checked, so a plain
    // cast would mix up the two states.
    for (int vb : {0, 1, 2})
        EXPECT_EQ(values::toVbCheck(values::fromVbCheck(vb)), vb);
    EXPECT_EQ(values::fromVbCheck(1), Qt::Checked);
    // The CR LF already present must not be doubled when the bare line feed is widened.
    EXPECT_EQ(values::toCrLf(QStringLiteral("a\nb\r\nc")), QStringLiteral("a\r\nb\r\nc"));
    EXPECT_EQ(values::fromCrLf(QStringLiteral("a\r\nb")), QStringLiteral("a\nb"));
}

TEST(Errors, GuardedHandsOverNumberAndText) {
    qo::ErrorInfo seen;
    qo::guarded([] { throw qo::Error::standard(qo::err::DivisionByZero); },
                [&](const qo::ErrorInfo& e) { seen = e; });
    EXPECT_EQ(seen.number, 11);
    EXPECT_EQ(seen.description, QStringLiteral("Division by zero"));
}

// Each failing step is dropped where it failed (what it did before stays) and the next step runs;
// something that is not an exception of the program's kind still reaches the caller.
TEST(Errors, GoOnDropsAFailedStepAndRunsTheNext) {
    QStringList done;
    qo::goOn([&] {
        done << QStringLiteral("a");
        throw qo::Error::standard(qo::err::Overflow);
        done << QStringLiteral("never");
    });
    qo::goOn([&] {
        done << QStringLiteral("b");
        // A standard exception is swallowed just like the program's own error; the thrown int
        // below is not.
        throw std::runtime_error("engine");
    });
    qo::goOn([&] { done << QStringLiteral("c"); });
    EXPECT_EQ(done, (QStringList{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}));
    EXPECT_THROW(qo::goOn([] { throw 42; }), int);
}

class Paths : public qo::test::Fixture {};

TEST_F(Paths, ProgramFolderAndCaseInsensitiveLookups) {
    // Backslashes in the given path come out as forward slashes.
    EXPECT_EQ(paths::progPath(QStringLiteral("System\\ReportDefinition")),
              programFolder() + QStringLiteral("/System/ReportDefinition"));
    QFile f(programFolder() + QStringLiteral("/Model.XML"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    QFile g(programFolder() + QStringLiteral("/b.xml"));
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.close();
    EXPECT_EQ(paths::resolveNoCase(programFolder(), QStringLiteral("model.xml")), f.fileName());
    EXPECT_EQ(paths::resolveNoCase(programFolder(), QStringLiteral("none.xml")), QString());
    // The pattern also matches .XML, and the order ignores case: by character code the capital M
    // would come before b.
    EXPECT_EQ(paths::listFolder(programFolder(), {QStringLiteral("*.xml")}),
              (QStringList{QStringLiteral("b.xml"), QStringLiteral("Model.XML")}));
}

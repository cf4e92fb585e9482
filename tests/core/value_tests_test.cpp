/*
 * Checks the small tests on values and paths: when a value counts as blank, as missing or as zero,
 * how quotes are stripped from a path, and which paths count as a file or a folder. The value
 * tests are tables run through three functions side by side, since the same value can be blank for
 * one and present for another. The file and message checks use the fixture for its program folder
 * and recorded dialogs.
 */
#include "core/value_tests.h"
#include "platform/core/error.h"
#include "platform/core/values.h"
#include "platform/dialogs/dialog_recorder.h"
#include "support/fixture.h"

#include <QDate>
#include <QDir>
#include <QFile>

using qo::core::File_Exists;
using qo::core::Folder_Exists;
using qo::core::Is_Blank;
using qo::core::Number_Or_Default;
using qo::core::Strip_Quotes;
using qo::core::Value_Or_Default;
namespace values = qo::platform::values;

namespace {
QVariant text(const char* s) {
    return QVariant(QString::fromUtf8(s));
}
// Empty is an invalid QVariant and Null a database null. They are different values, but the
// functions must treat them alike.
const QVariant Empty;
const QVariant Null = values::null();
// Differs from the values in the table, so finding it in a result means that the default was
// returned.
const QVariant Dflt = text("dflt");
} // namespace

TEST(ValueTests, BlankMissingAndZeroTable) {
    struct Case {
        const char* what;
        QVariant value;
        bool blank;         // Is_Blank
        bool missing;       // Value_Or_Default gives the default
        bool zeroOrMissing; // Number_Or_Default gives the default
    };
    // A single blank is blank but not missing, so Value_Or_Default gives it back unchanged. For
    // Number_Or_Default the leading digits of a text decide: "12abc" counts as 12 and "1,5" as 1,
    // but "0,5" stops at the comma, counts as 0 and gives the default.
    const Case cases[] = {
        {"Empty", Empty, true, true, true},
        {"Null", Null, true, true, true},
        {"Null database integer", values::null(QMetaType::fromType<int>()), true, true, true},
        {"empty text", text(""), true, true, true},
        {"one blank", text(" "), true, false, true},
        {"two blanks", text("  "), false, false, true},
        {"text 0", text("0"), false, false, true},
        {"text 0.00", text("0.00"), false, false, true},
        {"text 0,5 (comma is no decimal point)", text("0,5"), false, false, true},
        {"text with no leading digit", text("abc"), false, false, true},
        {"text 12abc", text("12abc"), false, false, false},
        {"text 1,5", text("1,5"), false, false, false},
        {"number 0", QVariant(0), false, false, true},
        {"number 0.0", QVariant(0.0), false, false, true},
        {"number 0.5", QVariant(0.5), false, false, false},
        {"number -0.25", QVariant(-0.25), false, false, false},
        {"a date", QVariant(QDate(2024, 1, 31)), false, false, false},
        {"a list", QVariant(QVariantList{1, 2}), true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Is_Blank(c.value, QStringLiteral("D"), false), c.blank);
        const QVariant v = Value_Or_Default(c.value, Dflt);
        EXPECT_EQ(values::sameValue(v, Dflt), c.missing);
        if (!c.missing) {
            EXPECT_TRUE(values::sameValue(v, c.value) || values::isNull(c.value));
        }
        const QVariant n = Number_Or_Default(c.value, Dflt);
        EXPECT_EQ(values::sameValue(n, Dflt), c.zeroOrMissing);
        if (!c.zeroOrMissing) { // the value itself comes back, not its number
            // The text "12abc" must return as text and not as the number 12.
            EXPECT_EQ(n.metaType(), c.value.metaType());
        }
    }
}

TEST(ValueTests, StripQuotesTable) {
    // Outer blanks go first, then one pair of enclosing quotes. Quotes inside stay, as in a"b, and
    // an opening quote without its partner is left in place.
    const std::pair<const char*, const char*> cases[] = {
        {"  \"/opt/a b/x\"  ", "/opt/a b/x"},
        {"\"\"", ""},
        {"plain", "plain"},
        {"\"a\"b\"", "a\"b"},
        {"\"open", "\"open"},
        {"", ""},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(Strip_Quotes(QString::fromUtf8(in)), QString::fromUtf8(out)) << in;
    // After trimming, a single quote character remains, which cannot be a pair. This raises an
    // error, while two quotes give an empty text.
    EXPECT_THROW(Strip_Quotes(QStringLiteral(" \" ")), qo::Error);
}

class FileChecks : public qo::test::Fixture {};

TEST_F(FileChecks, FilesAndFolders) {
    // The folder's name contains a blank, as paths stored in quotes often do.
    const QString folder = programFolder() + QStringLiteral("/Sub Folder");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + QStringLiteral("/Note.txt");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();

    struct Case {
        QString path;
        bool file, folder;
    };
    // File_Exists strips quotes, but Folder_Exists does not. Folder_Exists also accepts the path
    // of a file and a pattern that matches something: *.txt finds Note.txt, while *.pdf finds
    // nothing. Backslashes work as separators. A lone quote gives false in both and raises no
    // error, unlike in Strip_Quotes.
    const Case cases[] = {
        {file, true, true},
        {QStringLiteral("  \"") + file + QStringLiteral("\"  "), true, false},
        {file + QStringLiteral("/"), true, true},
        {folder, false, true},
        {folder + QStringLiteral("/"), false, true},
        {QString(folder).replace(QLatin1Char('/'), QLatin1Char('\\')) + QStringLiteral("\\"), false, true},
        {folder + QStringLiteral("/*.txt"), false, true},
        {folder + QStringLiteral("/*.pdf"), false, false},
        {QString(), false, false},
        {QStringLiteral(" "), false, false},
        {QStringLiteral("\""), false, false},
        {QStringLiteral("Z:\\Nowhere\\"), false, false},
        {programFolder() + QStringLiteral("/missing.txt"), false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        EXPECT_EQ(File_Exists(c.path), c.file);
        EXPECT_EQ(Folder_Exists(c.path), c.folder);
    }
}

TEST_F(FileChecks, BlankWithMessageNamesTheLabel) {
    // A message needs both a blank value and the last argument true. These two calls each lack one
    // of them, so nothing may have been recorded before the third.
    EXPECT_FALSE(Is_Blank(text("x"), QStringLiteral("Cod Vamal"), true));
    EXPECT_TRUE(Is_Blank(Null, QStringLiteral("Cod Vamal"), false));
    EXPECT_TRUE(dialogs().records().isEmpty());
    EXPECT_TRUE(Is_Blank(text(" "), QStringLiteral("Cod Vamal"), true));
    ASSERT_EQ(dialogs().records().size(), 1);
    const auto& r = dialogs().records().front();
    EXPECT_EQ(r.text, QStringLiteral("Cod Vamal  -  Obligatoriu de completat !"));
    EXPECT_EQ(r.title, QStringLiteral("EROARE"));
    EXPECT_EQ(r.icon, qo::platform::dialogs::Icon::Critical);
    EXPECT_EQ(r.buttons, qo::platform::dialogs::Buttons::Ok);
}

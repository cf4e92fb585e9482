// The letterhead picture kept in Firme: stored byte for byte, read back, replaced, and refused when the
// file is not a picture.
#include "company_support.h"

#include "core/letterhead.h"

using namespace qo;

namespace {

using Letterhead = test::CompanyTest;

TEST_F(Letterhead, StoredPictureComesBackByteForByteAndASecondReplacesIt) {
    EXPECT_TRUE(core::Load_Letterhead(QLatin1String(FiscalCode)).isNull()); // none stored yet

    const QString first = pictureFile("antet.bmp", Qt::red);
    ASSERT_TRUE(core::Save_Letterhead(QLatin1String(FiscalCode), first));
    // The column is compared with the raw bytes of the file, so a save that decoded the picture
    // and encoded it again would fail here even if it looked the same.
    EXPECT_EQ(firmeValue(QLatin1String(FiscalCode), "Antet").toByteArray(), bytesOf(first));
    const QImage loaded = core::Load_Letterhead(QStringLiteral("ro777")); // codes compare ignoring case
    ASSERT_FALSE(loaded.isNull());
    EXPECT_EQ(loaded.size(), QSize(4, 3));
    EXPECT_EQ(QColor(loaded.pixel(0, 0)), QColor(Qt::red));

    const QString second = pictureFile("altul.bmp", Qt::blue);
    ASSERT_TRUE(core::Save_Letterhead(QLatin1String(FiscalCode), second));
    EXPECT_EQ(firmeValue(QLatin1String(FiscalCode), "Antet").toByteArray(), bytesOf(second));
    EXPECT_EQ(QColor(core::Load_Letterhead(QLatin1String(FiscalCode)).pixel(0, 0)), QColor(Qt::blue));
    EXPECT_TRUE(dialogs().records().isEmpty());
}

TEST_F(Letterhead, TextFileNamedLikeAPictureIsRefusedAndTheStoredOneStays) {
    const QString picture = pictureFile("antet.bmp", Qt::green);
    ASSERT_TRUE(core::Save_Letterhead(QLatin1String(FiscalCode), picture));

    // The name ends in .jpg but the content is text, so a check of the extension alone would let
    // this file through. The refusal has to come before the write, because the column must still
    // hold the green picture afterwards.
    EXPECT_FALSE(core::Save_Letterhead(QLatin1String(FiscalCode), textFile("logo.jpg")));
    EXPECT_EQ(dialogs().lines(), QStringList{QStringLiteral("EROARE | Invalid Picture File!")});
    EXPECT_EQ(firmeValue(QLatin1String(FiscalCode), "Antet").toByteArray(), bytesOf(picture));
}

TEST_F(Letterhead, UnknownCompanyOrRefusedWriteFailsSilently) {
    const QString picture = pictureFile("antet.bmp", Qt::green);
    EXPECT_FALSE(core::Save_Letterhead(QStringLiteral("RO000"), picture));
    EXPECT_TRUE(core::Load_Letterhead(QStringLiteral("RO000")).isNull());

    // A connection that may only read: the write is refused without a word.
    useCommonConnection([&] {
        // The lambda is called on the spot and hands over a changed copy of the usual access, so
        // the rest of the fixture keeps its own.
        auto d = access(QLatin1String(platform::db::CommonDatabase));
        d.readOnly = true;
        return d;
    }());
    EXPECT_FALSE(core::Save_Letterhead(QLatin1String(FiscalCode), picture));
    // Nothing was saved for this company earlier in the test, so a null column shows that the
    // refused write left no trace.
    EXPECT_TRUE(firmeValue(QLatin1String(FiscalCode), "Antet").isNull());
    // The dialogs are not cleared in between, so this covers the unknown company as well as the
    // read-only connection.
    EXPECT_TRUE(dialogs().records().isEmpty());
}

} // namespace

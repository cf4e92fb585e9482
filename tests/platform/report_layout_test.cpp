// Tables laid out on pages: page header, repeated captions, footer with page numbers, wide tables.
#include "platform/report/table_layout.h"
#include "report_support.h"

#include <gtest/gtest.h>

using namespace qo::platform::report;

namespace {

// Lays out generated tables and checks the page model itself: texts, fonts and rectangles in
// twips, with nothing painted. Each cell is named after its row and column, such as r12c0, so a
// test can pick one column's cells out of a page's texts and see lost, repeated or misplaced rows.
// The shared settings supply the header, footer and title that the expectations look for, and
// single tests change only the setting they are about.
TableData table(int rows, int columns = 3, int width = 2000) {
    TableData t;
    for (int c = 0; c < columns; ++c)
        t.columns << TableColumn{QStringLiteral("Col%1").arg(c), width,
                                 c == 0 ? Qt::AlignLeft : Qt::AlignRight};
    for (int r = 0; r < rows; ++r) {
        QStringList row;
        for (int c = 0; c < columns; ++c)
            row << QStringLiteral("r%1c%2").arg(r).arg(c);
        t.rows << row;
    }
    return t;
}

// Orientation, margins and header boldness keep their PrintSettings defaults, so the first test
// also pins those defaults down: portrait and a bold header.
PrintSettings settings() {
    PrintSettings s;
    s.pageHeader = QStringLiteral("TARI -  TOTAL INREGISTRARI :  100");
    s.pageFooter = defaultPageFooter(QStringLiteral("ion"));
    s.previewTitle = QStringLiteral("Quorendo  REPORT - TARI");
    return s;
}

// The cell texts of column `column` found on a page, top to bottom.
QStringList columnTexts(const PageModel& model, int page, int column) {
    QStringList out;
    // The "c" belongs to the suffix: with the digit alone, column 1 would also pick up r0c11.
    const QString suffix = QStringLiteral("c%1").arg(column);
    for (const QString& text : pageTexts(model, page)) {
        if (text.startsWith(u'r') && text.endsWith(suffix))
            out << text;
    }
    return out;
}

// Returns the first text item that matches exactly, or null. The pointer goes into the page's own
// item list, so it holds only while the model lives unchanged.
const PageItem* findText(const Page& page, const QString& text) {
    for (const PageItem& item : page.items) {
        if (item.kind == PageItem::Kind::Text && item.text == text)
            return &item;
    }
    return nullptr;
}

} // namespace

TEST(ReportLayout, HundredRowsRunOverPagesWithHeaderCaptionsAndNumberedFooter) {
    const PrintSettings s = settings();
    const PageModel model = layoutTable(table(100), s);

    ASSERT_GE(model.pages.size(), 2);
    const int n = int(model.pages.size());
    EXPECT_EQ(model.title, s.previewTitle);
    EXPECT_EQ(model.layout.orientation(), QPageLayout::Portrait);
    EXPECT_EQ(model.layout.pageSize().id(), QPageSize::A4);

    QStringList allRows;
    for (int p = 0; p < n; ++p) {
        const QStringList texts = pageTexts(model, p);
        // Stops the test here, because first() and last() below must not be called on an empty
        // list.
        ASSERT_FALSE(texts.isEmpty());
        // Header first, then the captions, then rows, then the footer.
        EXPECT_EQ(texts.first(), s.pageHeader) << "page " << p + 1;
        EXPECT_EQ(texts.mid(1, 3),
                  (QStringList{QStringLiteral("Col0"), QStringLiteral("Col1"), QStringLiteral("Col2")}))
            << "page " << p + 1;
        // The total already stands on page 1, although it is known only once all rows have been
        // placed.
        EXPECT_EQ(texts.last(), QStringLiteral("Pagina : %1 din %2   / User Name:ion").arg(p + 1).arg(n));

        const PageItem* header = findText(model.pages.at(p), s.pageHeader);
        ASSERT_NE(header, nullptr);
        EXPECT_TRUE(header->font.bold());
        const PageItem* footer = findText(model.pages.at(p), texts.last());
        ASSERT_NE(footer, nullptr);
        EXPECT_EQ(footer->font.family(), QStringLiteral("Times New Roman"));
        EXPECT_EQ(footer->font.pointSizeF(), 7.0);
        EXPECT_FALSE(footer->font.bold());

        // Nothing of the table reaches into the footer or past the bottom margin.
        for (const PageItem& item : model.pages.at(p).items) {
            // Compared by address, which works because findText returned a pointer into this same
            // list.
            if (&item != footer) {
                EXPECT_LE(item.rect.bottom(), footer->rect.top()) << item.text.toStdString();
            }
        }
        // A4 is 842 points high, and at 20 twips a point that makes 16840.
        EXPECT_LE(footer->rect.bottom(), 16840 - s.marginBottom);
        allRows << columnTexts(model, p, 0);
    }

    // Every row once, in the given order.
    QStringList expected;
    for (int r = 0; r < 100; ++r)
        expected << QStringLiteral("r%1c0").arg(r);
    // Comparing the joined lists catches a row that is dropped at a page break, printed twice or
    // out of order.
    EXPECT_EQ(allRows, expected);
}

TEST(ReportLayout, HeaderBoldnessAndFooterFollowTheSettings) {
    PrintSettings s = settings();
    s.pageHeaderBold = false;
    // Page fields are expanded in the header as well as in the footer.
    s.pageHeader = QStringLiteral("Pagina \\p");
    s.pageFooter.clear();
    const PageModel model = layoutTable(table(3), s);
    ASSERT_EQ(model.pages.size(), 1);
    const QStringList texts = pageTexts(model, 0);
    EXPECT_EQ(texts.first(), QStringLiteral("Pagina 1"));
    EXPECT_FALSE(findText(model.pages.first(), texts.first())->font.bold());
    // With three rows and three columns, r2c2 is the bottom right cell.
    EXPECT_EQ(texts.last(), QStringLiteral("r2c2")); // no footer
}

TEST(ReportLayout, EmptyTableStillGivesOnePageWithCaptions) {
    const PageModel model = layoutTable(table(0), settings());
    ASSERT_EQ(model.pages.size(), 1);
    // The whole list is compared, so a stray body cell would fail the test too; the page total is
    // 1, not 0.
    EXPECT_EQ(pageTexts(model, 0),
              (QStringList{settings().pageHeader, QStringLiteral("Col0"), QStringLiteral("Col1"),
                           QStringLiteral("Col2"), QStringLiteral("Pagina : 1 din 1   / User Name:ion")}));
}

TEST(ReportLayout, LandscapeHoldsFewerRowsAPageThanPortrait) {
    PrintSettings portrait = settings();
    PrintSettings landscape = settings();
    landscape.orientation = QPageLayout::Landscape;
    const PageModel p = layoutTable(table(100), portrait);
    const PageModel l = layoutTable(table(100), landscape);
    EXPECT_EQ(l.layout.orientation(), QPageLayout::Landscape);
    // The first pages are compared because both are full; a last page may hold just the leftover
    // rows.
    EXPECT_GT(columnTexts(p, 0, 0).size(), columnTexts(l, 0, 0).size());
    // The three columns fit side by side in portrait already, so the extra pages come from the
    // lower page height and not from column bands.
    EXPECT_GT(l.pages.size(), p.pages.size());
}

TEST(ReportLayout, TableWiderThanThePaperContinuesColumnsOnFollowingPages) {
    PrintSettings s = settings();
    s.marginLeft = 1000; // the reference list's margins
    // A4 portrait is 11906 twips wide: 10339 printable; four 4000-twip columns make two bands.
    const PageModel model = layoutTable(table(5, 4, 4000), s);
    // Two columns take 8000 twips and a third would need 12000, more than the 10339 available.
    // Five rows fit on one page, so each band takes exactly one.
    ASSERT_EQ(model.pages.size(), 2);
    EXPECT_EQ(pageTexts(model, 0).mid(1, 2), (QStringList{QStringLiteral("Col0"), QStringLiteral("Col1")}));
    EXPECT_EQ(pageTexts(model, 1).mid(1, 2), (QStringList{QStringLiteral("Col2"), QStringLiteral("Col3")}));
    // The second band repeats all five rows for its own columns.
    EXPECT_EQ(columnTexts(model, 1, 3).size(), 5);
    for (const Page& page : model.pages) {
        for (const PageItem& item : page.items) {
            EXPECT_GE(item.rect.left(), s.marginLeft);
            EXPECT_LE(item.rect.right(), 11906 - s.marginRight);
        }
    }
}

TEST(ReportLayout, MarginsInTwipsAndPageFields) {
    PrintSettings s;
    s.marginLeft = 400;
    s.marginRight = 100;
    s.marginTop = 600;
    s.marginBottom = 100;
    // A point is 20 twips, so 400 becomes 20, 100 becomes 5 and 600 becomes 30.
    const QMarginsF m = s.pageLayout().margins(QPageLayout::Point);
    EXPECT_DOUBLE_EQ(m.left(), 20.0);
    EXPECT_DOUBLE_EQ(m.right(), 5.0);
    EXPECT_DOUBLE_EQ(m.top(), 30.0);
    EXPECT_DOUBLE_EQ(m.bottom(), 5.0);
    EXPECT_EQ(s.pageLayout().pageSize().id(), QPageSize::A4);
    // The default footer stops after "User Name:"; defaultPageFooter is what adds a name there.
    EXPECT_EQ(PrintSettings().pageFooter, QStringLiteral("Pagina : \\p din \\P   / User Name:"));
    EXPECT_EQ(PrintSettings().pageFooterFont.family(), QStringLiteral("Times New Roman"));

    // Case matters: \p is the current page and \P the total. With page 3 of 12, the two side by
    // side give 312, with no separator added.
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"Pagina : \\p din \\P", "Pagina : 3 din 12"},
        {"\\p\\P", "312"},
        {"a\\b\\n \\", "a\\b\\n \\"}, // other escapes and a trailing backslash stay
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(expandPageFields(QString::fromUtf8(c.text), 3, 12), QString::fromUtf8(c.expected))
            << c.text;
}

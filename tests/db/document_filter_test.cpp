// The document and period filters: the text they show, and the bound statement that actually runs
// over the purchase tables on both engines.
#include "purchase_fixture.h"

#include "support/error_of.h"

#include "core/document_filters.h"
#include "platform/db/recordset.h"
#include "platform/db/sql_filter.h"

#include <gtest/gtest.h>

using namespace qo;
using namespace qo::platform::db;

namespace {

// Adds supplier S2, so two headers can agree in number and dates and differ only by supplier.
class DocumentFilter : public qo::test::PurchaseFixture {
protected:
    void SetUp() override {
        PurchaseFixture::SetUp();
        company.execute(
            QStringLiteral("INSERT INTO Furnizori (Cod_Partener, Nume_Partener) VALUES ('S2', 'Doi')"));
    }
    // The values are bound, so a number containing quotes is stored exactly as given.
    void addHeader(const QString& number, QDate date, QDate reception, const char* supplier) {
        company.execute(QStringLiteral("INSERT INTO Intrari_Antet (Document_Numar, Document_Data, "
                                       "Document_Intern_Data, Cod_Furnizor) VALUES (?, ?, ?, ?)"),
                        {number, date, reception, QLatin1String(supplier)});
    }
    // The document numbers a filter selects from a table, in number order.
    QStringList numbers(const char* table, const SqlFilter& filter) {
        // The filter's text brings its own leading " WHERE", or is empty for an empty filter, so
        // it can follow the table name directly. Its parameters go along in the order of its
        // question marks. The ORDER BY keeps the expected lists independent of the order in which
        // an engine returns rows.
        auto rs = company.query(QStringLiteral("SELECT Document_Numar FROM ") + QLatin1String(table) +
                                    filter.sql() + QStringLiteral(" ORDER BY Document_Numar"),
                                filter.params());
        QStringList out;
        for (; !rs->eof(); rs->moveNext())
            out << rs->value(0).toString();
        return out;
    }
};

TEST_F(DocumentFilter, DocumentKeyShowsItsTextAndRunsWithFourBoundValues) {
    const QDate feb5(2024, 2, 5), feb7(2024, 2, 7);
    addHeader(QStringLiteral("F1-A"), feb5, feb7, "S1");
    // This header and the two after it each differ from the wanted one in a single key column:
    // number, supplier, then reception date. A filter that dropped one of those conditions would
    // return F1 or a second F1-A.
    addHeader(QStringLiteral("F1"), feb5, feb7, "S1");
    addHeader(QStringLiteral("F1-A"), feb5, feb7, "S2");
    addHeader(QStringLiteral("F1-A"), feb5, QDate(2024, 2, 8), "S1");
    company.execute(QStringLiteral("INSERT INTO Intrari_Continut (Document_Numar, Document_Data, "
                                   "Document_Intern_Data, Cod_Furnizor, Document_Pozitia) "
                                   "VALUES ('F1-A', ?, ?, 'S1', 1), ('F1', ?, ?, 'S1', 1)"),
                    {feb5, feb7, feb5, feb7});

    const SqlFilter f =
        core::purchaseDocumentFilter(QStringLiteral("F1-A"), feb5, feb7, QStringLiteral("S1"));
    // The shown text differs from the statement that runs: bracketed columns, values written in,
    // and dates as CONVERT with style 120. Both are compared in full because they are built for
    // different uses and must each keep their form.
    EXPECT_EQ(f.displayText(),
              QStringLiteral(" WHERE [Document_Numar]='F1-A' AND [Document_Data]= "
                             "CONVERT(DATETIME,'2024-02-05',120) AND [Document_Intern_Data]= "
                             "CONVERT(DATETIME,'2024-02-07',120) AND [Cod_Furnizor]='S1'"));
    // What runs carries no value in its text.
    EXPECT_EQ(f.sql(), QStringLiteral(" WHERE Document_Numar = ? AND Document_Data = ? AND "
                                      "Document_Intern_Data = ? AND Cod_Furnizor = ?"));
    // The order must follow the columns in sql(), since the values are matched to the question
    // marks by position.
    EXPECT_EQ(f.params(), (QVariantList{QStringLiteral("F1-A"), feb5, feb7, QStringLiteral("S1")}));
    // The same filter serves the header and the lines.
    EXPECT_EQ(numbers("Intrari_Antet", f), QStringList{QStringLiteral("F1-A")});
    EXPECT_EQ(numbers("Intrari_Continut", f), QStringList{QStringLiteral("F1-A")});
}

TEST_F(DocumentFilter, QuotesInAKeyStayValuesAndANewDocumentSelectsNone) {
    const QDate feb5(2024, 2, 5), feb7(2024, 2, 7);
    // Holds quotes that would end the literal and add a condition that is true for any row if the
    // text were pasted into a statement. In the display text each quote is doubled, so F'1 becomes
    // F''1, and the final '' becomes '''' followed by the closing quote.
    const QString quoted = QStringLiteral("F'1 OR ''=''");
    addHeader(quoted, feb5, feb7, "S1");
    addHeader(QStringLiteral("F2"), feb5, feb7, "S1");

    const SqlFilter f = core::purchaseDocumentFilter(quoted, feb5, feb7, QStringLiteral("S1"));
    EXPECT_TRUE(f.displayText().startsWith(QLatin1String(" WHERE [Document_Numar]='F''1 OR ''''=''''' AND")))
        << f.displayText().toStdString();
    // F2 stays out, so the OR inside the key was compared as text and not run as a condition.
    EXPECT_EQ(numbers("Intrari_Antet", f), QStringList{quoted});

    // A document not stored yet: empty values, a filter that selects nothing on either engine.
    const SqlFilter none = core::purchaseDocumentFilter({}, {}, {}, {});
    EXPECT_EQ(none.displayText(), QStringLiteral(" WHERE [Document_Numar]='' AND [Document_Data]='' AND "
                                                 "[Document_Intern_Data]='' AND [Cod_Furnizor]=''"));
    // Empty values still make four conditions. Were they left out, the filter would be empty and
    // select every row, as the empty filter in the next test does.
    EXPECT_EQ(none.params().size(), 4);
    EXPECT_TRUE(numbers("Intrari_Antet", none).isEmpty());
    EXPECT_TRUE(numbers("Lista_Intrari", none).isEmpty());
}

TEST_F(DocumentFilter, PeriodAndLineTermsAndTheEmptyFilter) {
    // The rows separate the two dates and the year. A is dated in June but received on 1 July, C
    // is dated 31 July but received on 1 August, and D falls in July of 2023. Filtering July 2024
    // on the reception date must therefore give A and B.
    addHeader(QStringLiteral("A"), QDate(2024, 6, 30), QDate(2024, 7, 1), "S1");
    addHeader(QStringLiteral("B"), QDate(2024, 7, 20), QDate(2024, 7, 31), "S2");
    addHeader(QStringLiteral("C"), QDate(2024, 7, 31), QDate(2024, 8, 1), "S1");
    addHeader(QStringLiteral("D"), QDate(2023, 7, 5), QDate(2023, 7, 5), "S1");

    // One month, written as the period pickers write it.
    SqlFilter july;
    // Both terms are needed: the month alone would also select D.
    july.yearEquals(QStringLiteral("Document_Intern_Data"), 2024)
        .monthEquals(QStringLiteral("Document_Intern_Data"), 7);
    // No space stands between '2024' and AND in the shown text, and the comparison holds that form
    // exactly.
    EXPECT_EQ(july.displayText(), QStringLiteral(" WHERE DATEPART(yyyy, Document_Intern_Data)='2024'AND "
                                                 "DATEPART(mm, Document_Intern_Data)='7'"));
    EXPECT_EQ(numbers("Intrari_Antet", july), (QStringList{"A", "B"}));
    EXPECT_EQ(numbers("Lista_Intrari", july), (QStringList{"A", "B"}));

    // A line by its position, after the key of its document.
    company.execute(QStringLiteral("INSERT INTO Intrari_Continut (Document_Numar, Document_Data, "
                                   "Document_Intern_Data, Cod_Furnizor, Document_Pozitia) "
                                   "VALUES ('B', ?, ?, 'S2', 1), ('B', ?, ?, 'S2', 2)"),
                    {QDate(2024, 7, 20), QDate(2024, 7, 31), QDate(2024, 7, 20), QDate(2024, 7, 31)});
    SqlFilter line = core::purchaseDocumentFilter(QStringLiteral("B"), QDate(2024, 7, 20), QDate(2024, 7, 31),
                                                  QStringLiteral("S2"));
    // Appends to the document key with AND. The position is shown as a bare 2, without the quotes
    // that text values get.
    line.numberEquals(QStringLiteral("Document_Pozitia"), 2);
    EXPECT_TRUE(line.displayText().endsWith(QLatin1String("[Cod_Furnizor]='S2' AND [Document_Pozitia]=2")));
    auto rs = company.query(QStringLiteral("SELECT Document_Pozitia FROM Intrari_Continut") + line.sql(),
                            line.params());
    // Stops the test here if the count is wrong, before value(0) is read from a row that may not
    // exist.
    ASSERT_EQ(rs->recordCount(), 1);
    EXPECT_EQ(rs->value(0).toInt(), 2);

    // No filter: nothing to add to the statement, every row.
    const SqlFilter all;
    EXPECT_TRUE(all.isEmpty());
    EXPECT_EQ(all.sql(), QString());
    EXPECT_EQ(all.displayText(), QString());
    EXPECT_EQ(numbers("Intrari_Antet", all), (QStringList{"A", "B", "C", "D"}));

    // A column is a name, never an expression.
    SqlFilter bad;
    // The column name becomes part of the statement and cannot be bound, so a name that is not a
    // plain identifier raises an error. The refused term must leave nothing behind, which the
    // isEmpty check afterwards confirms.
    EXPECT_EQ(
        test::errorOf([&] { bad.textEquals(QStringLiteral("1=1 OR Cod_Furnizor"), QStringLiteral("x")); }),
        err::EngineError);
    EXPECT_TRUE(bad.isEmpty());
}

} // namespace

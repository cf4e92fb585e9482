// The lines grid inside the declaration editor, opened as its openers open it: a line typed by keys and
// stored with the month's key, the footers after a store and a delete, the sort after a verification
// reduced the lines, the heading clicked with the mouse.
#include "declaration_lines_support.h"
#include "intrastat/frm_intrastat.h"
#include "intrastat/intrastat_forms.h"

#include <QHeaderView>
#include <QLabel>

namespace qo::test {
namespace {

namespace dialogs = platform::dialogs;
namespace Col = intrastat::declaration_column;

class DeclarationLinesEditorTest : public DeclarationLinesFixture {
protected:
    void SetUp() override {
        DeclarationLinesFixture::SetUp();
        intrastat::registerIntrastatForms();
        auto& s = core::shared();
        s.Company_Fiscal_Code = QStringLiteral("RO123");
        s.Company_Name = QStringLiteral("Firma");
        auto& forms = platform::forms::registry();
        editor = forms.load<intrastat::Frm_INTRASTAT>(QLatin1String(intrastat::Frm_INTRASTAT::Name));
        ASSERT_NE(editor, nullptr);
        for (const auto& [box, value] : {std::pair{"TXT_Tip", "I"}, std::pair{"TXT_CodFiscal", "RO123"},
                                         std::pair{"TXT_Anul", "2016"}, std::pair{"TXT_Luna", "3"}})
            editor->setControlValue(QLatin1String(box), QLatin1String(value));
        forms.show(editor);
        QApplication::processEvents();
        grid = &editor->linesGrid();
        dialogs().clear();
    }

    QStringList footers() const {
        return {grid->footerText(Col::Val_Fiscala), grid->footerText(Col::Val_Stat),
                grid->footerText(Col::Net)};
    }
    QStringList shownPositions() const {
        QStringList out;
        const auto& rows = grid->recordset();
        for (qsizetype i = 0; i < rows->recordCount(); ++i)
            out << rows->rowAt(i).value(Col::Pozitia).toString();
        return out;
    }

    intrastat::Frm_INTRASTAT* editor = nullptr;
};

// A line typed into the new-row line: without a transport mode it is refused; completed, it is stored with
// the month's key and "RO" as the country of destination, the unit left empty opened no list, and the
// footers count it. Yes on the delete question takes a line's values off the footers.
TEST_F(DeclarationLinesEditorTest, ATypedLineIsCheckedStoredAndCounted) {
    ASSERT_EQ(footers(), (QStringList{"350", "385", "35"}));
    const int row = lineCount();
    const QList<QPair<int, const char*>> typed = {
        {Col::Pozitia, "4"},      {Col::Cod_NC, "22222222"}, {Col::Tara_Orig, "fr"}, {Col::Tara_Exp, "FR"},
        {Col::Val_Fiscala, "40"}, {Col::Val_Stat, "44"},     {Col::Net, "4"},        {Col::Cod_UMS, ""},
        {Col::Nat_Tranz, "1.1"},  {Col::Incoterms, "DAP"}};
    for (const auto& [c, text] : typed)
        typeCell(row, c, QLatin1String(text));
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(u'\n').toStdString();
    EXPECT_EQ(text(Col::Descriere), QStringLiteral("Cu unitate 2016"));
    EXPECT_EQ(text(Col::Cod_UMS), QStringLiteral("<null>"));
    EXPECT_EQ(text(Col::Tara_Orig), QStringLiteral("FR"));
    EXPECT_EQ(editor->control<QLabel>(QStringLiteral("Lbl_Mesaj"))->text(),
              QStringLiteral("VALOARE GASITA: DAP : Livrat la locul de destinatie (Delivered At Place)"));

    EXPECT_FALSE(grid->setCurrentCell(0, Col::Descriere));
    EXPECT_EQ(lastMessage(), QStringLiteral("EROARE | Mod transp  -  Obligatoriu de completat !"));
    EXPECT_EQ(storedColumn(QStringLiteral("Pozitia")), (QStringList{"1", "2", "3"}));

    dialogs().clear();
    typeCell(row, Col::Mod_Transp, QStringLiteral("3"));
    ASSERT_TRUE(grid->setCurrentCell(0, Col::Descriere)) << dialogs().lines().join(u'\n').toStdString();
    auto stored =
        company().query(QStringLiteral("SELECT TIP, Cod_Fiscal, Anul, Luna, Tara_Dest, Cod_UMS FROM "
                                       "INTRASTAT WHERE Pozitia = 4"));
    ASSERT_EQ(stored->recordCount(), 1);
    EXPECT_EQ(
        (QStringList{stored->value(0).toString(), stored->value(1).toString(), stored->value(2).toString(),
                     stored->value(3).toString(), stored->value(4).toString()}),
        (QStringList{"I", "RO123", "2016", "3", "RO"}));
    EXPECT_TRUE(stored->value(5).isNull());
    EXPECT_EQ(footers(), (QStringList{"390", "429", "39"}));

    ASSERT_TRUE(grid->setCurrentCell(1, Col::Descriere));
    dialogs().reply(dialogs::Answer::Yes);
    ASSERT_TRUE(grid->deleteCurrentRow());
    EXPECT_EQ(footers(), (QStringList{"190", "209", "19"}));
    EXPECT_EQ(storedColumn(QStringLiteral("Pozitia")), (QStringList{"1", "3", "4"}));
}

// After a verification showed only the flagged line, a click on the "Tara Orig" heading shows every line of
// the month by country of origin, then by position; the "Poz" heading goes back to the positions.
TEST_F(DeclarationLinesEditorTest, AHeadingClickSortsEveryLineAfterAVerification) {
    company().execute(QStringLiteral("UPDATE INTRASTAT SET Probleme = 1 WHERE Pozitia = 3 AND Luna = '3'"));
    ASSERT_EQ(editor->Reopen_Lines(true), 1);
    auto clickHeading = [this](int c) {
        QHeaderView* header = grid->horizontalHeader();
        const QPoint at(header->sectionViewportPosition(c) + header->sectionSize(c) / 2,
                        header->height() / 2);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
    };
    clickHeading(Col::Tara_Orig);
    EXPECT_EQ(shownPositions(), (QStringList{"2", "3", "1"}));
    EXPECT_EQ(core::shared().Register_Order, QStringLiteral("Tara_Orig,POZITIA"));
    EXPECT_EQ(grid->gridColumn(Col::Tara_Orig).caption, QStringLiteral("Tara Orig"));
    clickHeading(Col::Pozitia);
    EXPECT_EQ(shownPositions(), (QStringList{"1", "2", "3"}));
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(u'\n').toStdString();
}

} // namespace
} // namespace qo::test

// "Fisier XML" of the declaration editor: the file made from the editor's boxes, the company name cleaned
// in its box, and the grid showing all lines of the month afterwards.
#include "core/shared_state.h"
#include "intrastat/declaration_file_text.h"
#include "intrastat/frm_intrastat.h"
#include "platform/core/paths.h"
#include "platform/db/recordset.h"
#include "platform/dialogs/dialog_recorder.h"
#include "platform/forms/form_registry.h"
#include "support/session_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>

#include <gtest/gtest.h>

namespace qo::intrastat {
namespace {

// Sets up a company with an ampersand in its name and two arrival lines for March 2024, which is
// enough to see the name change and the items being counted.
class DeclarationFileButton : public qo::test::SessionFixture {
protected:
    void SetUp() override {
        SessionFixture::SetUp();
        openSession();
        auto& s = core::shared();
        s.Company_Fiscal_Code = QStringLiteral("RO12345678");
        s.Company_Name = QStringLiteral("Pod & Co");
        // The closing slash is needed because the file name is appended to the folder as it
        // stands.
        s.Declaration_Save_Folder = programFolder() + QStringLiteral("/Declaratii/");
        QDir().mkpath(s.Declaration_Save_Folder);
        for (int p = 1; p <= 2; ++p)
            s.Company_Connection->execute(
                QStringLiteral(
                    "INSERT INTO INTRASTAT (TIP, Cod_Fiscal, Anul, Luna, Pozitia, Cod_NC, Tara_Orig, "
                    "Tara_Exp, Tara_Dest, Val_Fiscala, Val_Stat, Net, Nat_Tranz, Incoterms, Mod_Transp) "
                    "VALUES ('I', 'RO12345678', '2024', '3', ?, '84713000', 'CN', 'DE', 'RO', 10, 10, 1, "
                    "'1.1', 'DAP', '3')"),
                {p});
    }
};

TEST_F(DeclarationFileButton, WritesTheMonthFromTheBoxesAndShowsAllLinesAgain) {
    const DeclarationMonth month{"I", "RO12345678", "2024", "3"};
    // Set before the load, as the editor's lines are chosen by this filter.
    core::shared().Intrastat_Filter = month.filter();
    registerDeclarationEditor();
    auto* editor = platform::forms::registry().load<Frm_INTRASTAT>(QLatin1String(Frm_INTRASTAT::Name));
    ASSERT_NE(editor, nullptr);
    editor->control<QLineEdit>(QStringLiteral("TXT_Tip"))->setText(month.tip);
    editor->control<QLineEdit>(QStringLiteral("TXT_CodFiscal"))->setText(month.codFiscal);
    editor->control<QLineEdit>(QStringLiteral("TXT_Anul"))->setText(month.anul);
    editor->control<QLineEdit>(QStringLiteral("TXT_Luna"))->setText(month.luna);
    platform::forms::registry().show(editor);
    QApplication::processEvents();
    // Starting from an empty grid makes the two lines at the end proof that the button brought
    // them back, rather than left them there.
    editor->Reopen_Lines(true); // the grid shows only flagged lines: none

    editor->Cmd_Fisier_Click();

    // "RO" is dropped from the fiscal code and the eight digits left are padded to ten:
    // 0012345678. A stands for arrivals, with no R after it because this is not a correction, and
    // 20243 is the year followed by the month without a leading zero.
    const QString name = QStringLiteral("0012345678_A_20243.xml");
    EXPECT_EQ(dialogs().texts(), QStringList{QStringLiteral("A fost generat fisierul \r\n") +
                                             core::shared().Declaration_Save_Folder + name});
    QFile file(core::shared().Declaration_Save_Folder + name);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The ampersand was replaced before the file was made, so the name holds a dash and not an
    // escaped ampersand.
    EXPECT_TRUE(bytes.contains("        <FirmName>Pod - Co</FirmName>\r\n"));
    EXPECT_EQ(bytes.count("<InsArrivalItem OrderNr="), 2);
    // The box itself has changed as well, so what the user sees agrees with the file.
    EXPECT_EQ(editor->control<QLineEdit>(QStringLiteral("TXT_NumeCompanie"))->text(),
              QStringLiteral("Pod - Co"));
    ASSERT_TRUE(editor->linesRecordset());
    EXPECT_EQ(editor->linesRecordset()->recordCount(), 2);
    // The count of fields shows which query is behind the grid, which two matching rows alone
    // would not.
    EXPECT_EQ(editor->linesRecordset()->fieldCount(), 22); // the lines query, not the view
}

} // namespace
} // namespace qo::intrastat

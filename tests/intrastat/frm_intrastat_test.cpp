/*
 * Opens the declaration editor on a month and checks what its boxes, buttons, lines grid and
 * county and locality lists then show. Where a test needs INTRASTAT lines, a representative file
 * or a company setting, it puts them in place before openEditor, because the editor takes them in
 * while it opens. Dispatches and Arrivals are the two months used, with flow "O" and flow "I".
 * Results are read back from the controls, from the recordset behind the grid and, after
 * unloading, from the file the editor wrote. The editor's reactions are set off by clicks and key
 * presses or by calling its handlers directly.
 */
#include "declaration_editor_support.h"

#include "intrastat/declarant_file.h"
#include "intrastat/declaration_grid_format.h"
#include "platform/core/text_files.h"
#include "platform/db/recordset.h"
#include "platform/dialogs/dialog_recorder.h"
#include "platform/forms/stub_form.h"
#include "platform/grid/grid.h"
#include "platform/grid/multi_column_combo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QTest>

namespace qo::test {
namespace {

namespace col = intrastat::declaration_column;
using intrastat::Frm_INTRASTAT;
using platform::grid::MultiColumnCombo;

class DeclarationEditor : public DeclarationEditorTest {
protected:
    // Must run before openEditor to have an effect on the boxes. The folder is created first,
    // since the file cannot be written into one that does not exist.
    void writeDeclarantFile(const QStringList& lines) const {
        QDir().mkpath(programFolder() + QStringLiteral("/System/Default"));
        platform::textfiles::writeLines(intrastat::Declarant_File_Path(), lines);
    }
    static MultiColumnCombo* combo(Frm_INTRASTAT* editor, const char* name) {
        return editor->control<MultiColumnCombo>(QLatin1String(name));
    }
    // Names are taken from the second column, as the first holds the code. A combo with no list
    // yet gives the same empty result as one whose list has no rows.
    static QStringList listNames(MultiColumnCombo* combo) {
        QStringList names;
        const auto& list = combo->list();
        for (qsizetype i = 0; list && i < list->recordCount(); ++i)
            names << list->rowAt(i).value(1).toString();
        return names;
    }
};

// The text boxes and combos of the representative block, which must all read "" when there is no
// representative. Check_Dec_Tert is left out because an unticked check box reads "0".
const char* const RepresentativeBoxes[] = {
    "TXT_CUI_Dec",  "TXT_Nume_Dec", "TXT_Strada_Dec", "TXT_Nr_Dec",        "TXT_BL_Dec",
    "TXT_Sc_Dec",   "TXT_Ap_Dec",   "TXT_Sect_Dec",   "TXT_CodPostal_Dec", "TXT_Judet_Dec",
    "TXT_Oras_Dec", "TDBCombo1",    "TDBCombo2"};

// No representative file is written here, so whatever the boxes show comes from the company alone.
TEST_F(DeclarationEditor, AFirstOpeningShowsTheCompanyAndAnEmptyRepresentativeBlock) {
    auto* editor = openEditor(Dispatches);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->windowTitle(), "INTRASTAT");
    auto* kind = editor->control<QComboBox>(QStringLiteral("Combo_Tip"));
    ASSERT_EQ(kind->count(), 2);
    EXPECT_EQ(kind->itemText(1), "C-Corectie");
    EXPECT_EQ(kind->currentText(), "N-Noua");
    // Names and expected texts. The contact person is spread over two boxes, and the check box is
    // compared through the same text() helper as the others.
    const QList<std::pair<const char*, const char*>> company = {{"TXT_CodFiscal", "RO123"},
                                                                {"TXT_NumeCompanie", "Firma Test SRL"},
                                                                {"TXT_Nume_Pers", "Ana"},
                                                                {"TXT_Nume_Prenume", "Maria Pop"},
                                                                {"TXT_PozitieCompanie", "Contabil"},
                                                                {"TXT_Tel", "0211"},
                                                                {"TXT_Fax", "0212"},
                                                                {"TXT_Email", "ana@firma.ro"},
                                                                {"Check_Dec_Tert", "0"}};
    for (const auto& [name, value] : company)
        EXPECT_EQ(text(editor, name), QLatin1String(value)) << name;
    for (const char* name : RepresentativeBoxes)
        EXPECT_EQ(text(editor, name), "") << name;
    EXPECT_EQ(editor->month().filter(), Dispatches.filter());
}

TEST_F(DeclarationEditor, ARepresentativeFileBringsBackTheBlockButNeverTheContactBoxes) {
    // The file gives the locality before the county, and its contact values differ from the
    // company's, so each check below tells which source won: TXT_Tel must read 0211, not the
    // file's 999.
    writeDeclarantFile({"TDBCombo2=Turda", "TDBCombo1=Cluj", "TXT_Oras_Dec=55998", "TXT_Judet_Dec=12",
                        "TXT_CUI_Dec=RO99", "TXT_Strada_Dec=Lunga|5", "Check_Dec_Tert=1", "TXT_Tel=999",
                        "TXT_Nume_Pers=Ion", "Combo_Tip=C-Corectie", "TXT_CodFiscal=RO000"});
    auto* editor = openEditor(Dispatches);
    ASSERT_NE(editor, nullptr);
    for (const auto& [name, value] : QList<std::pair<const char*, const char*>>{{"TDBCombo1", "Cluj"},
                                                                                {"TDBCombo2", "Turda"},
                                                                                {"TXT_Judet_Dec", "12"},
                                                                                {"TXT_Oras_Dec", "55998"},
                                                                                {"TXT_CUI_Dec", "RO99"},
                                                                                {"TXT_Strada_Dec", "Lunga|5"},
                                                                                {"Check_Dec_Tert", "1"},
                                                                                {"TXT_Tel", "0211"},
                                                                                {"TXT_Nume_Pers", "Ana"},
                                                                                {"TXT_CodFiscal", "RO123"}})
        EXPECT_EQ(text(editor, name), QLatin1String(value)) << name;
    // The declaration kind is not restored either: the file says C-Corectie, yet a new opening
    // starts at N-Noua.
    EXPECT_EQ(editor->control<QComboBox>(QStringLiteral("Combo_Tip"))->currentText(), "N-Noua");
}

TEST_F(DeclarationEditor, AFileWithoutARepresentativeLeavesTheBlockEmpty) {
    // The empty Check_Dec_Tert decides the outcome: the county, the codes and the fiscal code
    // stand in the file with values, and still none of them may reach the boxes.
    writeDeclarantFile(
        {"TDBCombo1=Cluj", "TXT_Judet_Dec=12", "TXT_Oras_Dec=55998", "TXT_CUI_Dec=RO99", "Check_Dec_Tert="});
    auto* editor = openEditor(Dispatches);
    ASSERT_NE(editor, nullptr);
    for (const char* name : RepresentativeBoxes)
        EXPECT_EQ(text(editor, name), "") << name;
}

TEST_F(DeclarationEditor, ClosingWritesTheDeclarantFileAndForgetsTheMonth) {
    auto* editor = openEditor(Arrivals);
    ASSERT_NE(editor, nullptr);
    editor->setControlValue(QStringLiteral("Check_Dec_Tert"), 1);
    editor->setControlValue(QStringLiteral("TXT_Nume_Dec"), QStringLiteral("Broker\r\nSRL"));
    editor->setControlValue(QStringLiteral("TXT_Tel"), QStringLiteral("0744"));
    // Unloading is what writes the file and clears the shared month filter, so both are checked
    // only after it has succeeded.
    ASSERT_TRUE(platform::forms::registry().unload(editor));
    EXPECT_TRUE(core::shared().Intrastat_Filter.isEmpty());
    const QStringList lines = platform::textfiles::readLines(intrastat::Declarant_File_Path());
    // The checks below address lines by index, so the number and order of the written controls are
    // part of what is tested.
    ASSERT_EQ(lines.size(), 20);
    // A control without a value still gets its line, which keeps the positions of those after it
    // fixed.
    EXPECT_EQ(lines[0], "TDBCombo2=");
    // The line break inside the value becomes one bar. Written as it is, it would split the entry
    // in two and shift each later line.
    EXPECT_EQ(lines[11], "TXT_Nume_Dec=Broker|SRL");
    EXPECT_EQ(lines[13], "Check_Dec_Tert=1");
    // Contact boxes are written as well, although opening does not read them back: this 0744 gives
    // way to 0211 below.
    EXPECT_EQ(lines[16], "TXT_Tel=0744");
    EXPECT_EQ(lines[19], "TXT_PozitieCompanie=Contabil");

    // Opened again: the representative comes back, the contact boxes from the company record.
    editor = openEditor(Arrivals);
    ASSERT_NE(editor, nullptr);
    // The bar stays a bar; reading does not turn it back into a line break.
    EXPECT_EQ(text(editor, "TXT_Nume_Dec"), "Broker|SRL");
    EXPECT_EQ(text(editor, "TXT_Tel"), "0211");
}

TEST_F(DeclarationEditor, TheStatisticalValueSwitchFollowsTheCompanyAndTheBox) {
    // Set before the opening, which copies the company's choice into the check box.
    core::shared().Company_Declares_Statistical_Value = 0;
    auto* editor = openEditor(Dispatches);
    ASSERT_NE(editor, nullptr);
    auto* box = editor->control<QCheckBox>(QStringLiteral("Check_ValStatistica"));
    auto* adjust = editor->control<QPushButton>(QStringLiteral("CmdRecalcValStat"));
    EXPECT_FALSE(box->isChecked());
    EXPECT_FALSE(adjust->isEnabled());
    // From here the button follows the box alone, while the company's setting is still 0.
    box->click();
    EXPECT_TRUE(adjust->isEnabled());
    box->click();
    EXPECT_FALSE(adjust->isEnabled());

    core::shared().Company_Declares_Statistical_Value = 1;
    // The second click left the box unticked, so a tick now can come only from the reload reading
    // the company's setting again.
    editor->Reload_Window();
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(adjust->isEnabled());
}

TEST_F(DeclarationEditor, TheAdjustmentGetsTheMonthOfTheEditor) {
    auto* editor = openEditor(Arrivals);
    ASSERT_NE(editor, nullptr);
    // A disabled button ignores click(), so this relies on the adjustment being enabled when the
    // editor opens.
    editor->control<QPushButton>(QStringLiteral("CmdRecalcValStat"))->click();
    auto* adjustment = platform::forms::registry().find(QStringLiteral("Frm_Recalculare_ValStat"));
    ASSERT_NE(adjustment, nullptr);
    EXPECT_TRUE(adjustment->isVisible());
    EXPECT_EQ(text(adjustment, "TXT_Anul"), "2024");
    EXPECT_EQ(text(adjustment, "TXT_Luna"), "5");
    EXPECT_EQ(text(adjustment, "TXT_Tip"), "I");
}

TEST_F(DeclarationEditor, ActivationLocksTheCountryColumnTheFlowFixes) {
    // Each flow fixes one country and leaves the other to the user: dispatches fix Tara_Exp,
    // arrivals fix Tara_Dest. The fixed column is locked and has no drop-down button; the open one
    // is the reverse.
    for (const auto& [month, fixed, open] : {std::tuple{Dispatches, int(col::Tara_Exp), int(col::Tara_Dest)},
                                             std::tuple{Arrivals, int(col::Tara_Dest), int(col::Tara_Exp)}}) {
        auto* editor = openEditor(month);
        ASSERT_NE(editor, nullptr);
        const auto& grid = editor->linesGrid();
        EXPECT_TRUE(grid.gridColumn(fixed).locked) << month.tip.toStdString();
        EXPECT_FALSE(grid.gridColumn(fixed).button) << month.tip.toStdString();
        EXPECT_TRUE(grid.gridColumn(open).button) << month.tip.toStdString();
        EXPECT_FALSE(grid.gridColumn(open).locked) << month.tip.toStdString();
        // Closed at the end of each pass so that the other flow gets an opening of its own. The
        // grid reference belongs to this editor and must not be used after this.
        platform::forms::registry().unload(editor);
    }
}

TEST_F(DeclarationEditor, TotalsCoverTheWholeMonthInWholeUnits) {
    // The amounts show that the sum is rounded, not each line: 1234.4 + 10.2 = 1244.6 gives
    // "1.245", where lines rounded first would give 1.244. Likewise 0.4 + 1.3 = 1.7 gives "2" and
    // not 1. The dot in the footers parts the thousands.
    addLine(Dispatches, 1, "1234.4", "1300", "0.4");
    addLine(Dispatches, 2, "10.2", "11", "1.3", 1);
    addLine(Arrivals, 1, "5000", "5000", "50");                    // another flow
    addLine({"O", "RO999", "2024", "5"}, 1, "7000", "7000", "70"); // another company
    auto* editor = openEditor(Dispatches);
    ASSERT_NE(editor, nullptr);
    auto& grid = editor->linesGrid();
    EXPECT_EQ(grid.recordset()->recordCount(), 2);
    EXPECT_TRUE(grid.recordset()->isUpdatable());
    EXPECT_EQ(grid.footerText(col::Val_Fiscala), "1.245");
    EXPECT_EQ(grid.footerText(col::Val_Stat), "1.311");
    EXPECT_EQ(grid.footerText(col::Net), "2");

    // Only the flagged lines shown: the totals still cover the month.
    EXPECT_EQ(editor->Reopen_Lines(true), 1);
    editor->Show_Column_Totals();
    EXPECT_EQ(grid.footerText(col::Val_Fiscala), "1.245");
    // The line left is the one added with the flag, at position 2.
    EXPECT_EQ(grid.recordset()->value(QStringLiteral("Pozitia")).toInt(), 2);
}

TEST_F(DeclarationEditor, AMonthWithoutLinesShowsEmptyFooters) {
    // The table is not empty, so the empty footers come from the editor's own month having no
    // lines. They must be blank, not "0".
    addLine(Arrivals, 1, "5000", "5000", "50");
    auto* editor = openEditor(Dispatches);
    ASSERT_NE(editor, nullptr);
    for (int c : {int(col::Val_Fiscala), int(col::Val_Stat), int(col::Net)})
        EXPECT_EQ(editor->linesGrid().footerText(c), "") << c;
    EXPECT_EQ(editor->linesRecordset()->recordCount(), 0);
}

TEST_F(DeclarationEditor, RefreshShowsWhatAnotherConnectionChanged) {
    addLine(Dispatches, 1, "100", "100", "1");
    auto* editor = openEditor(Dispatches);
    ASSERT_NE(editor, nullptr);
    auto other = open(QLatin1String(Company));
    // Runs before the second line is added, because its condition takes in all dispatches;
    // afterwards it would change that line too. The new total is 2500 + 500 = 3000.
    other.execute(QStringLiteral("UPDATE INTRASTAT SET Val_Fiscala = 2500 WHERE TIP = 'O'"));
    addLine(Dispatches, 2, "500", "500", "2");
    editor->control<QPushButton>(QStringLiteral("CmdRefresh"))->click();
    auto& grid = editor->linesGrid();
    ASSERT_EQ(grid.recordset()->recordCount(), 2);
    EXPECT_EQ(grid.footerText(col::Val_Fiscala), "3.000");
    EXPECT_FALSE(grid.gridColumn(col::Tara_Exp).button); // the layout kept the flow
}

TEST_F(DeclarationEditor, ReopeningOrdersByTheGivenColumnsThenShowsAllLinesAgain) {
    addLine(Dispatches, 1, "1", "1", "1", 1);
    addLine(Dispatches, 2, "2", "2", "2");
    addLine(Dispatches, 3, "3", "3", "3", 1);
    company().execute(QStringLiteral("UPDATE INTRASTAT SET Tara_Orig = 'AT' WHERE Pozitia = 3"));
    auto* editor = openEditor(Dispatches);
    ASSERT_NE(editor, nullptr);
    // Asks the editor for its recordset on each call, so it reads the current one even after a
    // reopening has replaced it.
    const auto positions = [editor] {
        QList<int> p;
        const auto& rs = editor->linesRecordset();
        for (qsizetype i = 0; i < rs->recordCount(); ++i)
            p << rs->rowAt(i).value(QStringLiteral("Pozitia")).toInt();
        return p;
    };
    EXPECT_EQ(positions(), (QList<int>{1, 2, 3}));
    EXPECT_EQ(editor->Reopen_Lines(false, QStringLiteral("[Tara_Orig],[POZITIA]")), 3);
    EXPECT_EQ(positions(), (QList<int>{3, 1, 2}));
    // Grid and editor must hold the same recordset after a reopening, or the user would see rows
    // the editor no longer works on.
    EXPECT_EQ(editor->linesGrid().recordset(), editor->linesRecordset());
    EXPECT_EQ(editor->Reopen_Lines(true, QStringLiteral("[Tara_Orig],[POZITIA]")), 2);
    EXPECT_EQ(positions(), (QList<int>{3, 1}));
    // Called without arguments it goes back to all lines by position; neither the filter nor the
    // order of the previous call is kept.
    EXPECT_EQ(editor->Reopen_Lines(), 3);
    EXPECT_EQ(positions(), (QList<int>{1, 2, 3}));
}

TEST_F(DeclarationEditor, ACountyNarrowsTheLocalitiesAndBothCodesGoToTheHiddenBoxes) {
    auto* editor = openEditor(Dispatches);
    ASSERT_NE(editor, nullptr);
    auto* county = combo(editor, "TDBCombo1");
    auto* locality = combo(editor, "TDBCombo2");
    EXPECT_EQ(listNames(county), (QStringList{"Alba", "Bucuresti", "Cluj"}));
    EXPECT_EQ(county->text(), "");

    // With no county chosen, entering the localities lists none.
    editor->TDBCombo2_GotFocus();
    EXPECT_TRUE(listNames(locality).isEmpty());

    // The user picks the county and moves on to the locality: leaving one and entering the other are
    // the window's own reactions.
    editor->activateWindow();
    // The county must really hold the focus, since its leaving reaction runs only when focus moves
    // away from it.
    county->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    county->setText(QStringLiteral("Cluj"));
    // The key goes to whichever widget has the focus at that moment, which also works if the combo
    // passes its focus to an inner field.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
    // The list checked below is filled on entering the locality, so the test stops if the Tab did
    // not get there.
    ASSERT_TRUE(locality->hasFocus());
    EXPECT_EQ(text(editor, "TXT_Judet_Dec"), "12");
    EXPECT_EQ(listNames(locality), (QStringList{"Cluj-Napoca", "Turda", "Turda"}));
    bool cancel = false;
    // A name the county holds twice resolves to the first.
    locality->setText(QStringLiteral("Turda"));
    editor->TDBCombo2_Validate(cancel);
    EXPECT_FALSE(cancel);
    // The names are Cluj-Napoca, Turda, Turda, so the first match is row 1 and row 2 must not be
    // chosen.
    const qsizetype first = listNames(locality).indexOf(QStringLiteral("Turda"));
    EXPECT_EQ(locality->currentRow(), first);
    // The expected code is read from the chosen row instead of being written out, so the check
    // holds whichever of the two namesakes is listed first.
    EXPECT_EQ(text(editor, "TXT_Oras_Dec"), locality->list()->rowAt(first).value(0).toString());
}

TEST_F(DeclarationEditor, TheCountyCodeReachesTheLocalityQueryAsAValue) {
    auto* editor = openEditor(Dispatches);
    ASSERT_NE(editor, nullptr);
    // Put straight into the hidden box, past the county list. Compared as a value, this text
    // equals no county's code and gives no rows; as part of the statement, its OR would be true
    // for every locality.
    editor->setControlValue(QStringLiteral("TXT_Judet_Dec"), QStringLiteral("12' OR '1'='1"));
    editor->TDBCombo2_GotFocus();
    EXPECT_TRUE(listNames(combo(editor, "TDBCombo2")).isEmpty());
    // An empty list could also follow from a failed query, so the absence of a reported error is
    // checked too.
    EXPECT_TRUE(dialogs().records().isEmpty());
}

} // namespace
} // namespace qo::test

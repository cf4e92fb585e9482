// The structure chooser ("Selectie Mod Preluare"): its mandatory name, the delete question and what every
// answer leaves, the refusal of a structure with column rows, and a name holding a quote.
#include "import_window_support.h"

#include "import/frm_selectie_mod_preluare.h"
#include "import/frm_structura_fisiere.h"
#include "login/menu_dispatch.h"
#include "platform/db/recordset.h"
#include "platform/grid/multi_column_combo.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace qo::test {
namespace {

using import::Frm_Selectie_Mod_Preluare;
using import::Frm_Structura_Fisiere;
using platform::dialogs::Answer;
using platform::dialogs::Icon;
using platform::forms::registry;
using platform::grid::MultiColumnCombo;

// Opens the chooser through a menu entry, which decides whether it offers deleting or changing,
// and lets the tests compare the window's own list with the rows really stored.
class StructureChooser : public ImportWindows {
protected:
    // Null when the window did not open, since qobject_cast passes on the registry's null.
    Frm_Selectie_Mod_Preluare* open(const char* item) {
        login::MenuDispatcher::run(QLatin1String(item));
        QApplication::processEvents();
        return qobject_cast<Frm_Selectie_Mod_Preluare*>(
            registry().find(QLatin1String(Frm_Selectie_Mod_Preluare::Name)));
    }
    static MultiColumnCombo* combo(Frm_Selectie_Mod_Preluare* f) {
        return f->control<MultiColumnCombo>(QStringLiteral("TDBSelectieModPreluare"));
    }
    // Counts in the table itself, so a list that was not read again cannot hide a missing or an
    // extra delete.
    int structures() { return count(QStringLiteral("SELECT COUNT(*) FROM StructuraFisiereAntet")); }
};

TEST_F(StructureChooser, NoNameChosenShowsOnlyTheMandatoryMessage) {
    auto* f = open("Setare_Sterge");
    ASSERT_NE(f, nullptr);
    // This entry shows the delete button and hides the change button.
    EXPECT_FALSE(f->findControl(QStringLiteral("CmdSterge"))->isHidden());
    EXPECT_TRUE(f->findControl(QStringLiteral("CmdModifica"))->isHidden());
    f->CmdSterge_Click();
    EXPECT_EQ(dialogs().lines(), QStringList{QStringLiteral("EROARE | Nume  -  Obligatoriu de completat !")});
    dialogs().clear();
    // Called directly although its button is hidden here. It has its own check and its own
    // wording, "Nume structura" in place of "Nume", and must stop before the editor opens.
    f->CmdModifica_Click();
    EXPECT_EQ(dialogs().lines(),
              QStringList{QStringLiteral("EROARE | Nume structura  -  Obligatoriu de completat !")});
    EXPECT_EQ(registry().find(QLatin1String(Frm_Structura_Fisiere::Name)), nullptr);
}

TEST_F(StructureChooser, EveryAnswerReReadsTheListAndOnlyYesDeletes) {
    addStructure(QStringLiteral("Achizitii"), QStringLiteral("ACHIZITIE"), QStringLiteral("TEXT"));
    addStructure(QStringLiteral("Livrari"), QStringLiteral("LIVRARE"), QStringLiteral("EXCEL"));
    auto* f = open("Setare_Sterge");
    ASSERT_EQ(f->list()->recordCount(), 2);
    // No and Cancel must do the same: keep both structures but empty the combo. The name is
    // therefore typed again in each round.
    for (Answer answer : {Answer::No, Answer::Cancel}) {
        combo(f)->setText(QStringLiteral("Achizitii"));
        // The answer has to be waiting before the click, because the question is asked inside it.
        dialogs().reply(answer);
        f->CmdSterge_Click();
        ASSERT_EQ(dialogs().records().size(), 1);
        const auto& question = dialogs().records().front();
        // The question names the structure and its destination, so the user sees which one would
        // go.
        EXPECT_EQ(question.text, QStringLiteral("Stergeti modul de preluare ? \r\nAchizitii - ACHIZITIE"));
        EXPECT_EQ(question.title, QStringLiteral("CONFIRMARE STERGERE"));
        EXPECT_EQ(question.icon, Icon::Question);
        EXPECT_EQ(structures(), 2);
        EXPECT_EQ(combo(f)->text(), QString());
        dialogs().clear();
    }
    combo(f)->setText(QStringLiteral("Livrari"));
    dialogs().reply(Answer::Yes);
    f->CmdSterge_Click();
    EXPECT_EQ(structures(), 1);
    // The list falls from 2 to 1 without reopening the window, which shows it was read again after
    // the delete.
    EXPECT_EQ(f->list()->recordCount(), 1);
    EXPECT_EQ(combo(f)->text(), QString());
}

TEST_F(StructureChooser, AStructureWithColumnRowsStaysAndKeepsItsName) {
    addStructure(QStringLiteral("Cu coloane"), QStringLiteral("ACHIZITIE"), QStringLiteral("TEXT"),
                 {QStringLiteral("Document_Numar")});
    auto* f = open("Setare_Sterge");
    combo(f)->setText(QStringLiteral("Cu coloane"));
    dialogs().reply(Answer::Yes);
    f->CmdSterge_Click();
    // The question comes first and the refusal second, so the refusal is the last record.
    ASSERT_EQ(dialogs().records().size(), 2);
    const auto& refusal = dialogs().records().back();
    EXPECT_EQ(refusal.line(), QStringLiteral("MESAJ | Exista inregistrari legate\r\nNu se poate sterge"));
    EXPECT_EQ(refusal.icon, Icon::Critical);
    EXPECT_EQ(structures(), 1);
    // A refused delete leaves the name in the combo, unlike the other answers, which empty it.
    EXPECT_EQ(combo(f)->text(), QStringLiteral("Cu coloane"));
}

TEST_F(StructureChooser, ANameHoldingAQuoteOpensAndDeletesOnlyItsOwnStructure) {
    // "O" and "Brien" are the two halves of the quoted name, so a condition cut at the quote would
    // show up as a wrong match or a wrong delete.
    for (const char* name : {"O'Brien", "O", "Brien"})
        addStructure(QLatin1String(name), QStringLiteral("ACHIZITIE"), QStringLiteral("EXCEL"));
    auto* f = open("SetareExistenta");
    combo(f)->setText(QStringLiteral("O'Brien"));
    f->CmdModifica_Click();
    QApplication::processEvents();
    // The chooser is gone once the editor is open; only one of the two stays registered.
    EXPECT_EQ(registry().find(QLatin1String(Frm_Selectie_Mod_Preluare::Name)), nullptr);
    auto* editor =
        qobject_cast<Frm_Structura_Fisiere*>(registry().find(QLatin1String(Frm_Structura_Fisiere::Name)));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->header()->recordCount(), 1);
    EXPECT_EQ(editor->control<QLineEdit>(QStringLiteral("NumeSalvare"))->text(), QStringLiteral("O'Brien"));
    // Mode 1 is the one the editor gets for a structure that already exists.
    EXPECT_EQ(core::shared().Document_Mode, 1);
    // The quote is doubled inside the literal, so O'Brien stays one value in the condition.
    EXPECT_EQ(core::shared().Import_Model_Filter.displayText(),
              QStringLiteral(" WHERE [Nume_structura]='O''Brien'"));
    discardWindows();

    f = open("Setare_Sterge");
    combo(f)->setText(QStringLiteral("O'Brien"));
    dialogs().reply(Answer::Yes);
    f->CmdSterge_Click();
    // Three structures less the one deleted. The query that follows binds the name, so it needs no
    // quoting of its own.
    EXPECT_EQ(structures(), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM StructuraFisiereAntet WHERE Nume_Structura = ?"),
                    {QStringLiteral("O'Brien")}),
              0);
}

} // namespace
} // namespace qo::test

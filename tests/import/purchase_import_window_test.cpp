// The purchase window of the buffered import: what the first opening and the remembered-values file give,
// and the values file and mandatory check "Preluare" begins with.
#include "import_window_support.h"

#include "core/shared_state.h"
#include "import/buffered/frm_intrari_tampon.h"
#include "import/buffered/purchase_takeover.h"
#include "platform/core/error.h"
#include "platform/core/paths.h"
#include "platform/db/recordset.h"
#include "platform/forms/status_label.h"
#include "platform/grid/multi_column_combo.h"
#include "server/purchase_procedures.h"
#include "server/report_rows.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

namespace qo::test {
namespace {

using import::buffered::Frm_INTRARI_TAMPON;
using platform::forms::registry;

class PurchaseImportWindow : public ImportWindows {
protected:
    // The cast gives null when the registry returns nothing or a window of another type, which is
    // why tests assert the result first. Whatever the opening reads, such as the values file or
    // the tables behind the lists, has to be prepared before this call.
    Frm_INTRARI_TAMPON* open() {
        return dynamic_cast<Frm_INTRARI_TAMPON*>(registry().load(QLatin1String(Frm_INTRARI_TAMPON::Name)));
    }
    // Opening a file for writing does not create its folder, so the path is made first. Call this
    // before open(), because the remembered values are taken in when the window loads.
    void writeValues(const QByteArray& text) {
        QDir().mkpath(platform::paths::progPath(QStringLiteral("System/Default")));
        QFile f(platform::paths::progPath(QStringLiteral("System/Default/FRM_INTRARI_TAMPON.TXT")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    static QString text(Frm_INTRARI_TAMPON* w, const char* name) {
        return w->controlValue(QLatin1String(name)).toString();
    }
    // The pointer is used at once, so the name must be that of a check box in the window.
    static bool ticked(Frm_INTRARI_TAMPON* w, const char* name) {
        return w->control<QCheckBox>(QLatin1String(name))->isChecked();
    }
};

// No values file is written here, so whatever the boxes show comes from the window's own presets.
TEST_F(PurchaseImportWindow, FirstOpeningShowsOnlyThePresets) {
    auto* w = open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(text(w, "TXT_CondLivrareLoc"), QStringLiteral("Loc conditie de livrare"));
    for (const char* sum : {"TXT_Suma_1", "TXT_Suma_2", "TXT_Suma_3"})
        EXPECT_EQ(text(w, sum), QStringLiteral("0"));
    EXPECT_EQ(text(w, "TXT_ProcTVA"), QStringLiteral("20"));
    EXPECT_EQ(text(w, "TXT_DocumentNumar"), QString());
    for (const char* check : {"Check_Proprietate", "Check_OpTriunghiulara", "Check_TVA_Furnizor"})
        EXPECT_FALSE(ticked(w, check));
    // Pins the number of controls in the walk. Adding or removing one changes this figure, and the
    // order of the walk also decides which blank mandatory control is reported first.
    EXPECT_EQ(w->walkOrder().size(), 38);
}

TEST_F(PurchaseImportWindow, RememberedValuesComeBackAndOddLinesChangeNothing) {
    // Good lines are mixed with ones for a label, a button, an unknown name and one without an
    // equals sign. The odd ones must neither stop the opening nor keep the lines after them from
    // being read.
    writeValues("Check_OpTriunghiulara=\r\nCheck_Proprietate=0\r\nLbl_Msg=x\r\nCmdPreluare=1\r\nNimic=1\r\n"
                "fara egal\r\nTXT_DocumentNumar=A=B\r\nTXT_Observatii=unu|doi\r\nTXT_Suma_1=7\r\n"
                "TXT_ProcTVA=9\r\nTXT_Curs=4,97\r\n");
    auto* w = open();
    ASSERT_NE(w, nullptr);
    // An empty value ticks the box; "0" leaves it unticked.
    EXPECT_TRUE(ticked(w, "Check_OpTriunghiulara"));
    EXPECT_FALSE(ticked(w, "Check_Proprietate"));
    // Only the first equals sign separates name from value, so the rest of "A=B" belongs to the
    // value.
    EXPECT_EQ(text(w, "TXT_DocumentNumar"), QStringLiteral("A=B"));
    // In the file a bar stands for a line break, so that a text of several lines fits on one line.
    EXPECT_EQ(w->control<QPlainTextEdit>(QStringLiteral("TXT_Observatii"))->toPlainText(),
              QStringLiteral("unu\ndoi"));
    // The file holds 7 for the sum and 9 for the VAT rate, yet the presets win for these two. The
    // exchange rate has no such preset and comes back as written.
    EXPECT_EQ(text(w, "TXT_Suma_1"), QStringLiteral("0"));
    EXPECT_EQ(text(w, "TXT_ProcTVA"), QStringLiteral("20"));
    EXPECT_EQ(text(w, "TXT_Curs"), QStringLiteral("4,97"));
}

TEST_F(PurchaseImportWindow, ABlankMandatoryControlStopsWithTheFileCutAfterIt) {
    auto* w = open();
    ASSERT_NE(w, nullptr);
    // Filled in so that the document date cannot be the control that stops the run.
    w->setControlValue(QStringLiteral("TXT_DocumentData"), QStringLiteral("15.03.2024"));
    w->CmdPreluare_Click();
    // TXT_ReceptieData comes before the document number in the walk: it stops the run first.
    EXPECT_EQ(dialogs().lines(),
              QStringList{QStringLiteral("EROARE | ReceptieData  -  Obligatoriu de completat !")});
    // The values file is written along the walk and ends with the control that stopped it, so the
    // last line is the blank one. Splitting with empty parts skipped drops the piece after the
    // final line break.
    QFile f(Frm_INTRARI_TAMPON::valuesFilePath());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList lines =
        QString::fromUtf8(f.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("DEF_UM=")));
    EXPECT_TRUE(lines.last().startsWith(QStringLiteral("TXT_ReceptieData=")));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Intrari_Antet")), 0);
}

TEST_F(PurchaseImportWindow, AValuesFileThatCannotBeWrittenIsToldInTheStatus) {
    // A folder where the file should be: the write fails, the run goes on to its own check.
    QDir().mkpath(Frm_INTRARI_TAMPON::valuesFilePath());
    auto* w = open();
    ASSERT_NE(w, nullptr);
    // The folder was made before the window was opened, so the opening too has had to cope with a
    // path that is no readable file.
    w->CmdPreluare_Click();
    EXPECT_EQ(
        w->control<platform::forms::StatusLabel>(QStringLiteral("Lbl_Msg"))->text(),
        import::buffered::Takeover_Error_Text(err::PathFileAccess, QStringLiteral("Path/File access error")));
    // The write failure goes to the status label alone; the single dialog comes from the mandatory
    // check. The folder must also still be there, not replaced by a file.
    EXPECT_EQ(dialogs().lines().size(), 1);
    EXPECT_TRUE(QFileInfo(Frm_INTRARI_TAMPON::valuesFilePath()).isDir());
}

TEST_F(PurchaseImportWindow, ASupplierFillsOnlyBlankCountriesAndAlwaysTheVatNumber) {
    company().execute(QStringLiteral(
        "INSERT INTO Furnizori (Cod_Partener, Nume_Partener, Cod_Tara_Partener, Cod_Tara_Expeditie, VAT_No) "
        "VALUES ('S1', 'Unu', 'DE', 'AT', 'DE1'), ('S2', 'Doi', 'FR', 'FR', NULL)"));
    auto* w = open();
    ASSERT_NE(w, nullptr);
    auto* supplier = w->control<platform::grid::MultiColumnCombo>(QStringLiteral("Combo_Furnizor"));
    // Setting the text does not stand for leaving the box, so supplierLeft() is called directly.
    // The window is not cleared between calls: the second choice starts from what the first one
    // filled in.
    const auto choose = [&](const char* code) {
        supplier->setText(QLatin1String(code));
        w->supplierLeft();
        return QStringList{text(w, "Combo_TaraFurnizor"), text(w, "Combo_TaraExp"), text(w, "TXT_VAT_ID")};
    };
    EXPECT_EQ(choose("S1"), (QStringList{"DE", "AT", "DE1"}));
    // S2 has FR for both countries, but the boxes already hold DE and AT and keep them. The VAT
    // number is overwritten even by a NULL, which leaves the box empty.
    EXPECT_EQ(choose("S2"), (QStringList{"DE", "AT", ""}));
}

TEST_F(PurchaseImportWindow, AFailedPartnerListLeavesItAndTheFollowingCombosWithoutAList) {
    // The table is renamed before the window opens, so the query for the partner list fails during
    // loading. Lists filled earlier stay; the failed one and those due after it are missing.
    company().execute(QStringLiteral("ALTER TABLE Furnizori RENAME TO Furnizori_Alt"));
    auto* w = open();
    ASSERT_NE(w, nullptr);
    const auto hasList = [&](const char* name) {
        return bool(w->control<platform::grid::MultiColumnCombo>(QLatin1String(name))->list());
    };
    for (const char* name :
         {"Combo_TipDocument", "Combo_TipOperatiune", "Combo_TipTranzactie", "Combo_ModTransport"})
        EXPECT_TRUE(hasList(name)) << name;
    for (const char* name : {"Combo_Furnizor", "Combo_Moneda", "Combo_CondLivrare", "Combo_TaraFurnizor",
                             "Combo_TaraExp", "DEF_Combo_TaraOrigine", "Combo_OP_Conta"})
        EXPECT_FALSE(hasList(name)) << name;
}

TEST_F(PurchaseImportWindow, PreluareTakesTheBufferOverOnceAndRefusesTheSameKeyAfterwards) {
    server::registerPurchaseProcedures(*procedures_);
    company().execute(
        QStringLiteral("INSERT INTO Furnizori (Cod_Partener, Nume_Partener) VALUES ('S1', 'Unu')"));
    addStructure(QStringLiteral("Achizitii"), QStringLiteral("ACHIZITIE"), QStringLiteral("TEXT"),
                 {QStringLiteral("Cod_MA_PF"), QStringLiteral("Cantitate")});
    // The structure name is not handed to the purchase window. It is chosen in this other form,
    // which therefore has to be loaded, with its combo set, before the takeover starts.
    auto* opener = registry().load(QStringLiteral("Frm_Preluare_Tampon"));
    ASSERT_NE(opener, nullptr);
    opener->control<platform::grid::MultiColumnCombo>(QStringLiteral("TDBSelectieModPreluare"))
        ->setText(QStringLiteral("Achizitii"));
    // The buffer columns follow the structure by position: F1 holds the article code and F2 the
    // quantity, both as text.
    platform::db::RecordsetBuilder rows({server::reportrows::textField(QStringLiteral("F1"), 50),
                                         server::reportrows::textField(QStringLiteral("F2"), 50)});
    for (const char* code : {"A1", "A2"}) {
        rows.appendText(QLatin1String(code));
        rows.appendText(QStringLiteral("3"));
        rows.endRow();
    }
    core::shared().Import_Buffer = rows.finish();
    auto* w = open();
    ASSERT_NE(w, nullptr);
    // Enough values to pass the mandatory check. The currency is RON, so no exchange rate has to
    // be given.
    const QList<QPair<const char*, const char*>> header = {{"TXT_DocumentNumar", "F7"},
                                                           {"TXT_DocumentData", "15.03.2024"},
                                                           {"TXT_ReceptieData", "16.03.2024"},
                                                           {"Combo_TipDocument", "FF"},
                                                           {"Combo_TipOperatiune", "UE"},
                                                           {"Combo_TipTranzactie", "1.1"},
                                                           {"Combo_ModTransport", "3"},
                                                           {"Combo_Furnizor", "S1"},
                                                           {"Combo_CondLivrare", "EXW"},
                                                           {"Combo_TaraFurnizor", "DE"},
                                                           {"Combo_TaraExp", "DE"},
                                                           {"Combo_Moneda", "RON"}};
    for (const auto& [name, value] : header)
        w->setControlValue(QLatin1String(name), QLatin1String(value));
    w->CmdPreluare_Click();
    EXPECT_EQ(dialogs().texts(), QStringList{QStringLiteral("Preluare Terminata")});
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Intrari_Continut WHERE Document_Numar = 'F7'")), 2);
    // A finished takeover leaves a filter for the document in the shared state; unloading the
    // window clears it again, as checked at the end.
    EXPECT_FALSE(core::shared().Purchase_Document_Filter.isEmpty());
    // Nothing was changed in the window, so the second click brings the same document key. It must
    // be refused before any line is added, and the count stays at 2.
    w->CmdPreluare_Click();
    EXPECT_EQ(dialogs().texts().last(), QStringLiteral("Exista Documentul : F7 din : 15.03.2024"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Intrari_Continut")), 2);
    registry().unload(w);
    EXPECT_TRUE(core::shared().Purchase_Document_Filter.isEmpty());
}

TEST_F(PurchaseImportWindow, TheRateIsAskedOnlyForABlankBoxAndAFailedCallIsTold) {
    auto* w = open();
    ASSERT_NE(w, nullptr);
    w->control<platform::grid::MultiColumnCombo>(QStringLiteral("Combo_Moneda"))
        ->setText(QStringLiteral("EUR"));
    w->fetchRate(); // no reception date: nothing asked
    w->setControlValue(QStringLiteral("TXT_ReceptieData"), QStringLiteral("16.03.2024"));
    w->setControlValue(QStringLiteral("TXT_Curs"), QStringLiteral("4,9"));
    w->fetchRate(); // a rate already there: nothing asked
    // A rate that was asked for would fail in this database and open a dialog, so an empty record
    // list shows that neither call above asked.
    EXPECT_TRUE(dialogs().records().isEmpty());
    // The common database of the test knows no Return_Curs: the failure is told, the box stays empty.
    w->setControlValue(QStringLiteral("TXT_Curs"), QString());
    w->fetchRate();
    // Stops the test when no dialog came, because first() on an empty list is not allowed.
    ASSERT_EQ(dialogs().records().size(), 1);
    EXPECT_EQ(dialogs().records().first().title, QStringLiteral("EROARE"));
    EXPECT_TRUE(dialogs().texts().first().startsWith(QStringLiteral("Eroare : ")))
        << dialogs().texts().first().toStdString();
    EXPECT_EQ(text(w, "TXT_Curs"), QString());
}

} // namespace
} // namespace qo::test

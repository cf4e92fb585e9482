// The whole-package import windows: the structures of the menu's destination, the read of a package
// through the mapped readers into header and line rows, what a missing file, a failed or an empty read
// leaves, and the take-over behind "2. Preluare Date".
#include "import_window_support.h"

#include "import/packages/frm_preluare_tampon_tot.h"
#include "login/menu_dispatch.h"
#include "platform/db/recordset.h"
#include "platform/dialogs/dialog_types.h"
#include "platform/grid/multi_column_combo.h"
#include "server/export_procedures.h"
#include "server/package_procedures.h"
#include "server/purchase_procedures.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace qo::test {
namespace {

using import::packages::Frm_Preluare_Tampon_TOT;
using platform::dialogs::Icon;
using platform::forms::registry;
using platform::grid::MultiColumnCombo;

// Fixture for the package window tests. SetUp registers the forms and the three groups of
// procedures, then fills the structure tables with four purchase structures and one delivery
// structure. A test opens a window through the menu, picks a structure with choose, writes a file
// into folder_ and calls the click handlers directly.
class PackageWindow : public ImportWindows {
protected:
    void SetUp() override {
        // The base runs first because the lines below use the inherited procedures_ and company().
        ImportWindows::SetUp();
        import::packages::registerPackageForms();
        server::registerPurchaseProcedures(*procedures_);
        server::registerExportProcedures(*procedures_);
        server::registerPackageProcedures(*procedures_);
        // A fatal failure here leaves SetUp at once and GoogleTest then skips the test body, so no
        // test runs without a folder to write into.
        ASSERT_TRUE(folder_.isValid());
        addPackageStructure(QStringLiteral("Pachet"), QStringLiteral("TEXT"), QStringLiteral("DELIMITATA"),
                            QStringLiteral("Format=TabDelimited\r\nColNameHeader=False"));
        // The widths add up to 21 characters a line: 3 + 10 + 2 + 3 + 3. The data lines of the
        // fixed-width test must be padded to match, or the fields shift.
        addPackageStructure(
            QStringLiteral("Fix"), QStringLiteral("TEXT"), QStringLiteral("FIXA"),
            QStringLiteral("Format=FixedLength\r\nColNameHeader=False\r\nCol1=Nr Text Width 3\r\n"
                           "Col2=Data Text Width 10\r\nCol3=Poz Integer Width 2\r\n"
                           "Col4=Art Text Width 3\r\nCol5=Cant Text Width 3"));
        addPackageStructure(QStringLiteral("Foaie"), QStringLiteral("EXCEL"), {}, {},
                            QStringLiteral("Facturi"));
        // Differs from Pachet in the lower-case kind word and the empty schema. The failure test
        // uses it as a kind that is not read.
        addPackageStructure(QStringLiteral("Mic"), QStringLiteral("text"), QStringLiteral("DELIMITATA"), {});
        company().execute(
            QStringLiteral("INSERT INTO StructuraFisiereAntet (Nume_Structura, Destinatia, Tip_Fisier) "
                           "VALUES ('Livrari', 'LIVRARE', 'EXCEL')"));
    }

    // Adds one purchase structure and its column mapping. The destination, the TAB delimiter, the
    // absent column header and the default path are the same for every structure added here; only
    // the kind, layout, schema and sheet vary.
    void addPackageStructure(const QString& name, const QString& kind, const QString& layout,
                             const QString& schema, const QString& sheet = {}) {
        company().execute(
            QStringLiteral("INSERT INTO StructuraFisiereAntet (Nume_Structura, Destinatia, Tip_Fisier, "
                           "Structura, Delimitator, Column_Header, SchemaIni_Name, Work_Sheet_Name, "
                           "Locatie_Implicita, Extensie_Fisier) VALUES (?, 'ACHIZITIE', ?, ?, 'TAB', 0, "
                           "?, ?, '/date/implicit.txt', 'txt')"),
            {name, kind, layout, schema, sheet});
        // Columns 1 and 2 are mapped twice, once to the header table and once to the line table,
        // while 3 to 5 go to the lines only. A file therefore needs five fields a line, and its
        // header rows differ only by document number and date.
        const QList<std::tuple<int, bool, const char*>> columns = {
            {1, true, "Document_Numar"}, {2, true, "Document_Data"},     {1, false, "Document_Numar"},
            {2, false, "Document_Data"}, {3, false, "Document_Pozitia"}, {4, false, "Cod_MA_PF"},
            {5, false, "Cantitate"}};
        for (const auto& [number, header, destination] : columns)
            company().execute(
                QStringLiteral("INSERT INTO StructuraFisiereContinut (Nume_Structura, Numar_Coloana, "
                               "Antet, Tabel_Destinatie, Dest_ColumnName) VALUES (?, ?, ?, ?, ?)"),
                {name, number, header,
                 header ? QStringLiteral("Intrari_Antet") : QStringLiteral("Intrari_Continut"),
                 QLatin1String(destination)});
    }

    // Runs the menu item, lets pending events finish, then looks the window up by its registered
    // name. The result is null if no such window is registered or it is of another class, which is
    // why the tests assert it before use.
    Frm_Preluare_Tampon_TOT* open(const char* item, const char* name) {
        login::MenuDispatcher::run(QLatin1String(item));
        QApplication::processEvents();
        return qobject_cast<Frm_Preluare_Tampon_TOT*>(registry().find(QLatin1String(name)));
    }
    Frm_Preluare_Tampon_TOT* purchaseWindow() {
        return open("PRL_IN_OTHER_TOT", Frm_Preluare_Tampon_TOT::PurchaseName);
    }
    // Setting the text from code is followed by a direct call of the validate handler, so the
    // choice takes effect without a focus change.
    static void choose(Frm_Preluare_Tampon_TOT* f, const QString& name) {
        f->control<MultiColumnCombo>(QStringLiteral("TDBSelectieModPreluare"))->setText(name);
        f->TDBSelectieModPreluare_Validate();
    }
    static QLineEdit* box(Frm_Preluare_Tampon_TOT* f, const char* name) {
        return f->control<QLineEdit>(QLatin1String(name));
    }
    // isHidden reports the control's own hidden state, whether or not its parent window is on
    // screen. The control must exist: findControl gives null for an unknown name, and that would
    // be dereferenced here.
    static bool hidden(Frm_Preluare_Tampon_TOT* f, const char* name) {
        return f->findControl(QLatin1String(name))->isHidden();
    }
    // Writes the bytes unchanged, replacing a file of the same name, and returns the full path.
    // The QFile closes when the function returns, so the data is on disk before the window reads
    // it. EXPECT is used because ASSERT cannot stand in a function that returns a value.
    QString write(const char* name, const QByteArray& bytes) {
        const QString path = folder_.filePath(QLatin1String(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // Deleted with the fixture object, which GoogleTest creates anew for each test, so files never
    // carry over from one test to another.
    QTemporaryDir folder_;
};

// Controls that are hidden in a new window and shown together once a read has produced rows.
const char* const TakeOverControls[] = {"Frame1",  "CmdPreluareTOT", "Lbl_Msg",
                                        "Txt_Log", "LblAntet",       "LblContinut"};

TEST_F(PackageWindow, TheMenuOpensEachWindowWithItsStructuresAndPresets) {
    auto* f = purchaseWindow();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->destination(), import::packages::Destination::Purchase);
    // Pachet, Fix, Foaie and Mic; Livrari is left out because its destination is LIVRARE.
    EXPECT_EQ(f->structures()->recordCount(), 4);
    EXPECT_EQ(f->control<MultiColumnCombo>(QStringLiteral("CMB_CondLivrare"))->text(), QStringLiteral("CIP"));
    EXPECT_EQ(f->control<MultiColumnCombo>(QStringLiteral("Combo_TaraExp"))->text(), QStringLiteral("DE"));
    EXPECT_EQ(f->control<MultiColumnCombo>(QStringLiteral("Combo_TipTranzactie"))->text(),
              QStringLiteral("1.1"));
    // The calculation mode exists only in the export window, where it is preset to 1 below, so
    // this checks for a missing control and not a hidden one.
    EXPECT_EQ(f->findControl(QStringLiteral("CMB_ModCalcul")), nullptr);
    for (const char* name : TakeOverControls)
        EXPECT_TRUE(hidden(f, name)) << name;

    auto* e = open("PRL_OUT_OTHER_TOT", Frm_Preluare_Tampon_TOT::ExportName);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->structures()->recordCount(), 1);
    EXPECT_EQ(e->control<MultiColumnCombo>(QStringLiteral("CMB_CondLivrare"))->text(), QStringLiteral("EXW"));
    EXPECT_EQ(e->control<MultiColumnCombo>(QStringLiteral("CMB_ModCalcul"))->text(), QStringLiteral("1"));
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(u';').toStdString();
}

TEST_F(PackageWindow, ChoosingAStructureKeepsATypedPathAndFillsTheSheetOfAnExcelOne) {
    auto* f = purchaseWindow();
    ASSERT_NE(f, nullptr);
    choose(f, QStringLiteral("Pachet"));
    // The path box was still empty, so the structure's default path went in.
    EXPECT_EQ(box(f, "Txt_Fisier")->text(), QStringLiteral("/date/implicit.txt"));
    box(f, "Txt_Fisier")->setText(QStringLiteral("/alt/fisier.txt"));
    // Foaie carries the same default path as Pachet, so an overwritten box would show
    // /date/implicit.txt again.
    choose(f, QStringLiteral("Foaie"));
    EXPECT_EQ(box(f, "Txt_Fisier")->text(), QStringLiteral("/alt/fisier.txt"));
    EXPECT_FALSE(hidden(f, "Txt_Sheet"));
    EXPECT_EQ(box(f, "Txt_Sheet")->text(), QStringLiteral("Facturi"));
    box(f, "Txt_Sheet")->setText(QStringLiteral("Altă"));
    choose(f, QStringLiteral("Foaie"));
    EXPECT_EQ(box(f, "Txt_Sheet")->text(), QStringLiteral("Altă")); // a sheet already there stays
    choose(f, QStringLiteral("Pachet"));
    // Going back to a text structure hides the sheet box and also empties it, so the typed sheet
    // name does not linger.
    EXPECT_TRUE(hidden(f, "Txt_Sheet"));
    EXPECT_TRUE(box(f, "Txt_Sheet")->text().isEmpty());
}

TEST_F(PackageWindow, ADelimitedPackageIsReadGroupedAndTakenOverOnce) {
    auto* f = purchaseWindow();
    ASSERT_NE(f, nullptr);
    choose(f, QStringLiteral("Pachet"));
    box(f, "Txt_Fisier")
        ->setText(write("pachet.csv", "F1\t2026-03-02\t1\tA1\t2\r\nF1\t2026-03-02\t2\tB2\t3\r\n"
                                      "F2\t2026-03-04\t1\ta1\t4\r\n"));
    f->CmdCitesteTOT_Click();
    // Reading pachet.csv leaves a file named pachet_Nou.txt in the same folder.
    ASSERT_TRUE(QFile::exists(folder_.filePath(QStringLiteral("pachet_Nou.txt"))));
    // The two F1 lines share number and date and fold into one header row, F2 gives the second;
    // all three lines stay as detail rows.
    EXPECT_EQ(f->headerCount(), 2);
    EXPECT_EQ(f->detailCount(), 3);
    EXPECT_EQ(f->control<QLabel>(QStringLiteral("LblAntet"))->text(),
              QStringLiteral("Antet (Numar de facturi) ce au fost citite : 2"));
    for (const char* name : TakeOverControls)
        EXPECT_FALSE(hidden(f, name)) << name;
    // The exit button works the other way round from the take-over controls: hidden after the
    // read, shown again once the take-over has ended.
    EXPECT_TRUE(hidden(f, "CmdExit"));

    f->CmdPreluareTOT_Click();
    ASSERT_EQ(dialogs().records().size(), 1) << dialogs().lines().join(u';').toStdString();
    EXPECT_EQ(dialogs().records().front().text, QStringLiteral("PRELUARE TERMINATA"));
    EXPECT_EQ(dialogs().records().front().icon, Icon::None);
    EXPECT_FALSE(hidden(f, "CmdExit"));
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Intrari_Antet")), 2);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Intrari_Continut")), 3);
    // The three lines name A1, B2 and a1. The last differs from A1 only in case and adds no
    // article of its own, so two rows remain.
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM MA")), 2) << f->logText().toStdString();
    EXPECT_TRUE(f->logText().endsWith(QStringLiteral("\r\n * * * * * CONTINUT - INREGISTRARI PRELUATE: 3")))
        << f->logText().toStdString();

    // A further click before a new read does nothing.
    dialogs().clear();
    f->CmdPreluareTOT_Click();
    EXPECT_TRUE(dialogs().records().isEmpty());

    // Two lines of one document that differ in a header value give two header rows.
    box(f, "Txt_Fisier")
        ->setText(write("doua.csv", "F9\t2026-03-02\t1\tA1\t2\r\nF9\t2026-03-05\t2\tA1\t3\r\n"));
    f->CmdCitesteTOT_Click();
    // F9 appears with 2026-03-02 and 2026-03-05, hence two rows. The count covers this read alone;
    // added to the two headers of the first file it would be 4.
    EXPECT_EQ(f->headerCount(), 2);
}

TEST_F(PackageWindow, AFixedWidthPackageIsReadFromTheFileItself) {
    auto* f = purchaseWindow();
    ASSERT_NE(f, nullptr);
    choose(f, QStringLiteral("Fix"));
    // A Schema.ini for another file is put in place before the read, so the check below shows that
    // the read writes its own section at the top even when the file already exists.
    write("Schema.ini", "[altul.txt]\r\n");
    // The first line splits by the widths into "F1 ", "2026-03-02", " 1", "A1 " and "  2".
    box(f, "Txt_Fisier")->setText(write("fix.txt", "F1 2026-03-02 1A1   2\r\nF1 2026-03-02 2B2   3\r\n"));
    f->CmdCitesteTOT_Click();
    QFile schema(folder_.filePath(QStringLiteral("Schema.ini")));
    ASSERT_TRUE(schema.open(QIODevice::ReadOnly));
    EXPECT_TRUE(schema.readAll().startsWith("[fix.txt]\r\n"));
    EXPECT_EQ(f->headerCount(), 1);
    EXPECT_EQ(f->detailCount(), 2);
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(u';').toStdString();
}

TEST_F(PackageWindow, AMissingFileAFailedReadAnUnreadableKindAndAnEmptyPackage) {
    auto* f = purchaseWindow();
    ASSERT_NE(f, nullptr);
    choose(f, QStringLiteral("Pachet"));
    box(f, "Txt_Fisier")->setText(QStringLiteral("/nu/exista.csv"));
    f->CmdCitesteTOT_Click();
    EXPECT_EQ(dialogs().lines(), QStringList{QStringLiteral("Mesaj | Nu exista fisierul: /nu/exista.csv")});
    EXPECT_EQ(dialogs().records().front().icon, Icon::Critical);
    // The recorded dialogs add up, so they are cleared before the next case counts its own.
    dialogs().clear();

    const QString good = write("bun.csv", "F1\t2026-03-02\t1\tA1\t2\r\n");
    box(f, "Txt_Fisier")->setText(good);
    f->CmdCitesteTOT_Click();
    // A good read comes first so that there are rows and a visible take-over button for the
    // failing read to remove.
    ASSERT_FALSE(hidden(f, "CmdPreluareTOT"));

    // A column beyond the fields of the file: the read fails twice, each with its entry glued to the last.
    box(f, "Txt_Fisier")->setText(write("scurt.csv", "F1\t2026-03-02\r\n"));
    f->CmdCitesteTOT_Click();
    f->CmdCitesteTOT_Click();
    ASSERT_EQ(dialogs().records().size(), 2);
    EXPECT_EQ(dialogs().records().front().text, QStringLiteral("EROARE Citire date"));
    EXPECT_FALSE(dialogs().records().front().givenTitle.has_value());
    EXPECT_TRUE(f->logText().startsWith(QStringLiteral("EROARE "))) << f->logText().toStdString();
    // The search starts at 1 to skip the entry at position 0. The assertion after it guards the
    // look at the character before the second entry.
    const int second = f->logText().indexOf(QStringLiteral("EROARE "), 1);
    ASSERT_GT(second, 0);
    EXPECT_NE(f->logText().at(second - 1), QLatin1Char('\n'));
    EXPECT_FALSE(hidden(f, "Txt_Log"));
    EXPECT_TRUE(hidden(f, "CmdPreluareTOT")); // no rows of an earlier read stay on offer
    // The handler is called although its button is hidden; the empty header table shows that the
    // row of the earlier good read was dropped too.
    f->CmdPreluareTOT_Click();
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM Intrari_Antet")), 0);
    dialogs().clear();

    // A kind word in other letters reads nothing and says so in the log.
    box(f, "Txt_Fisier")->setText(good);
    // Another good read brings the take-over button back, so that finding it hidden afterwards is
    // the result of switching to Mic and reading again. The typed path survives the switch.
    f->CmdCitesteTOT_Click();
    choose(f, QStringLiteral("Mic"));
    f->CmdCitesteTOT_Click();
    EXPECT_TRUE(hidden(f, "CmdPreluareTOT"));
    EXPECT_TRUE(f->logText().contains(QStringLiteral("Mic")));
    EXPECT_TRUE(dialogs().records().isEmpty());

    // A file without data rows (only its line of column names): both counts 0, the take-over stays hidden.
    company().execute(QStringLiteral("UPDATE StructuraFisiereAntet SET Column_Header = 1, SchemaIni_Name = ? "
                                     "WHERE Nume_Structura = 'Pachet'"),
                      {QStringLiteral("Format=TabDelimited\r\nColNameHeader=True")});
    // Mic is still the chosen structure, so Pachet has to be chosen again, and only after the
    // UPDATE has changed its header settings.
    choose(f, QStringLiteral("Pachet"));
    box(f, "Txt_Fisier")->setText(write("gol.csv", "Nr\tData\tPoz\tArt\tCant\r\n"));
    f->CmdCitesteTOT_Click();
    EXPECT_TRUE(dialogs().records().isEmpty()) << f->logText().toStdString();
    // The single line of the file is taken as column names and gives no row. Unlike the failed
    // read, this raises no message.
    EXPECT_EQ(f->headerCount(), 0);
    EXPECT_EQ(f->detailCount(), 0);
    EXPECT_EQ(f->control<QLabel>(QStringLiteral("LblContinut"))->text(),
              QStringLiteral("Continut (Numar de pozitii) ce au fost citite : 0"));
    EXPECT_TRUE(hidden(f, "Frame1"));
    EXPECT_TRUE(hidden(f, "CmdPreluareTOT"));
}

} // namespace
} // namespace qo::test

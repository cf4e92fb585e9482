// The main window, its menu commands and the About box, built offscreen over stand-ins of the windows
// the menu opens.
#include "login/about_window.h"
#include "login/menu_dispatch.h"
#include "login/menu_tree.h"
#include "mainwindow_support.h"
#include "platform/core/paths.h"
#include "platform/db/connection.h"
#include "platform/dialogs/dialog_recorder.h"
#include "platform/system/fakes.h"
#include "platform/ui/menus.h"
#include "platform/ui/twips.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>

namespace qo::test {
namespace {

using login::MenuDispatcher;
using platform::forms::Form;
using platform::forms::registry;

// Gives null when the registry holds no window of that name. The tests read null as proof that a
// window was closed or did not open, and assert on it before they use the pointer for more.
Form* loaded(const char* name) {
    return registry().find(QLatin1String(name));
}

// A column without a header item gives a null string instead of being skipped, so the list has one
// entry per column and a comparison also checks the column count and order.
QStringList headers(QTableWidget* grid) {
    QStringList out;
    for (int i = 0; i < grid->columnCount(); ++i)
        out << (grid->horizontalHeaderItem(i) ? grid->horizontalHeaderItem(i)->text() : QString());
    return out;
}

// Converts the pixel widths back to twips. A width set in twips was first rounded to whole pixels,
// so the value that comes back can be off by up to a pixel and callers compare with a tolerance.
QList<int> widthsTwips(QTableWidget* grid) {
    QList<int> out;
    for (int i = 0; i < grid->columnCount(); ++i)
        out << platform::ui::pixelsToTwips(grid->columnWidth(i));
    return out;
}

// Checks the menu tree in both directions. Each row is looked up by object name and compared for
// caption and parent menu, and the count at the end catches a command that has no row here. A new
// menu command therefore needs a new row in this table. Lookup is by name because captions repeat:
// "Vizualizare toate facturile" stands under both the import and the export menu.
TEST_F(MainWindowTest, MenuBarHoldsEveryItemWithItsCaptionUnderItsMenu) {
    struct Row {
        const char* menu;
        const char* control;
        const char* caption;
    };
    const Row rows[] = {
        {"IMP_Facturi_Import", "Facturi_Import", "Facturi de intrare"},
        {"IMP_Facturi_Import", "IN_TOATE", "Vizualizare toate facturile"},
        {"Preluare_IMP", "PRL_IN_Brend", "Prog. Brendalo"},
        {"Preluare_IMP", "PRL_IN_OTHER", "Alte Surse"},
        {"Preluare_IMP", "PRL_IN_OTHER_TOT", "Pachete Intregi (SAP, AS 400, etc)"},
        {"EXP_Facturi_Export", "FacturiExport", "Facturi de export"},
        {"EXP_Facturi_Export", "OUT_TOATE", "Vizualizare toate facturile"},
        {"Preluare_EXP", "PRL_OUT_Brend", "Prog. Brendalo"},
        {"Preluare_EXP", "PRL_OUT_OTHER", "Alte Surse"},
        {"Preluare_EXP", "PRL_OUT_OTHER_TOT", "Pachete Intregi (SAP, AS 400, etc)"},
        {"Intrastat", "Intrastat_Preluare", "Preluare Date"},
        {"Intrastat", "Intrastat_Vizualizare", "Vizualizare Date"},
        {"Diverse", "CautareAltele", "Rapoarte Dinamice"},
        {"ActualizariGenerale", "Curs_Schimb", "Curs Schimb"},
        {"ActualizariGenerale", "Actualizari_Fel_Importuri", "Fel Operatiuni"},
        {"ActualizariGenerale", "Actualizari_Articole", "Nomenclator Articole"},
        {"ActualizariGenerale", "Actualizari_Parteneri_Externi", "Parteneri Externi"},
        {"ActualizariGenerale", "Ambalaje", "Ambalaje"},
        {"ActualizariGenerale", "Facturi_Serii", "Serii Facturi"},
        {"ActualizariGenerale", "Op_Conta", "Op Contabile"},
        {"ActualizariGenerale", "Jurnale_TVA", "Jurnale TVA"},
        {"ActualizariGenerale", "DateFirma", "Date Firma"},
        {"IMP_Tabele_Referinta", "Tari", "Tari"},
        {"IMP_Tabele_Referinta", "Tari_UE", "Tari UE"},
        {"IMP_Tabele_Referinta", "Monezi", "Monezi"},
        {"IMP_Tabele_Referinta", "Conditii_Livrare", "Cond. Livrare"},
        {"IMP_Tabele_Referinta", "Mod_Transport", "Mod Transport"},
        {"IMP_Tabele_Referinta", "Nat_Tranzactiei", "Natura tranzactiei"},
        {"IMP_Tabele_Referinta", "UM_Supl", "UM Suplimentare"},
        {"IMP_Tarif_Vamal", "HS_1", "Sectiuni"},
        {"IMP_Tarif_Vamal", "HS_2", "Capitole (2)"},
        {"IMP_Tarif_Vamal", "HS_4", "Grupe (4)"},
        {"IMP_Tarif_Vamal", "HS_6", "HS (6)"},
        {"IMP_Tarif_Vamal", "HS_8", "Cod Vamal (8+4)"},
        {"NoteExplicative", "Explicativ_Selectie", "Selectie Cod Vamal"},
        {"NoteExplicative", "Explicativ_TOT_Html", "Tot Explicativul (Html)"},
        {"NoteExplicative", "Explicativ_TOT_PDF", "Tot Explicativul (PDF)"},
        {"Meniu", "SelectieFirma", "Selectare Firma"},
        {"Meniu", "CreareFirma", "Creare Firma Noua"},
        {"Setari", "Setari_Generale", "Setari Generale"},
        {"Setari", "SetariServer", "Setari Server"},
        {"Setari", "CreareUtilizator", "Creare Utilizator"},
        {"Setari", "Rep_Description", "Denumire Rapoarte"},
        {"Struct_Model_Preluare", "Setare_Noua", "Setare Noua"},
        {"Struct_Model_Preluare", "SetareExistenta", "Setare Existenta"},
        {"Struct_Model_Preluare", "Setare_Sterge", "Setare Sterge"},
        {"ReparareReindexare", "Reindexare", "Reindexare"},
        {"Ajutor_", "Ajutor", "Ajutor"},
        {"Ajutor_", "Info", "Despre program"},
        {"Iesire_", "Iesire", "Iesire"},
    };
    // Built directly on the stack and not through loadMain, since the menus already exist once the
    // constructor has run and nothing here depends on the window being loaded or shown.
    login::Frm_Meniu_Principal main;
    for (const Row& r : rows) {
        // findChild searches the whole tree below the menu bar, so this finds the action whatever
        // menu it hangs under. The assertion stops the test before a null action is used in the
        // next line.
        auto* action = main.menuBar()->findChild<QAction*>(QLatin1String(r.control));
        ASSERT_NE(action, nullptr) << r.control;
        EXPECT_EQ(action->text(), QLatin1String(r.caption)) << r.control;
        auto* menu = main.menuBar()->findChild<QMenu*>(QLatin1String(r.menu));
        ASSERT_NE(menu, nullptr) << r.menu;
        // The recursive search above says nothing about the parent, so membership is tested on the
        // menu's own action list.
        EXPECT_TRUE(menu->actions().contains(action)) << r.control << " not under " << r.menu;
    }
    // Every row was found above, so equal counts mean that the tree has no further command. Adding
    // a command without a row makes the two sizes differ.
    EXPECT_EQ(login::menuCommands().size(), qsizetype(std::size(rows)));

    QStringList bar;
    for (QAction* a : main.menuBar()->actions())
        bar << a->text();
    // The trailing blanks belong to the captions: four after "Achizitii", three after "Livrari",
    // "Rapoarte" and none after "Actualizari". Joining with a bar makes them visible, and the
    // order of the menus is tested along with the texts.
    EXPECT_EQ(bar.join(QLatin1Char('|')).toStdString(), "Achizitii    |Livrari   |Rapoarte   |Actualizari|"
                                                        "Tabele Referinta|Firme Meniu|Setari|Ajutor|Iesire");
}

// Loads the main window twice: first with no picture on disk, where the label stays empty and no
// message appears, then with a taller screen and a picture file in place. The caption joins the
// second and third version numbers without a point between them, so {2, 4, 0} reads 2.40.
TEST_F(MainWindowTest, LoadWritesTheCaptionAndShowsThePictureOnlyWhenItsFileIsThere) {
    // Set before loadMain, because the caption is written from the version while the window loads.
    system().version = {2, 4, 0};
    auto* main = loadMain();
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->windowTitle(), QStringLiteral("Quorendo   versiunea  2.40  --  Alfa Trading SRL"));
    EXPECT_TRUE(main->control<QLabel>(QStringLiteral("Image2"))->pixmap().isNull());
    EXPECT_TRUE(main->windowState() & Qt::WindowMaximized);
    // The footer labels stand below the separator line, at the left margin.
    using platform::ui::twipsToPixels;
    // The expected values go through the same twips conversion as the layout, so rounding to
    // pixels cannot make them differ. In twips the line stands at 7350, the first label 50 below
    // it at 7400 and the third at 7900, while the picture is 7300 high.
    EXPECT_EQ(main->findControl(QStringLiteral("Line1"))->y(), twipsToPixels(7350));
    EXPECT_EQ(main->findControl(QStringLiteral("Label1"))->pos(),
              QPoint(twipsToPixels(720), twipsToPixels(7400)));
    EXPECT_EQ(main->findControl(QStringLiteral("Label3"))->pos(),
              QPoint(twipsToPixels(720), twipsToPixels(7900)));
    EXPECT_EQ(main->findControl(QStringLiteral("Image2"))->height(), twipsToPixels(7300));
    // The menu sheet is built from the colour and a flag, so comparing the whole sheet also proves
    // which colour the window took.
    EXPECT_EQ(main->menuBar()->styleSheet(), platform::ui::menuStyleSheet(0xC0FFFF, true));
    // An absent picture is not an error for the user: the load must stay silent.
    EXPECT_TRUE(dialogs().records().isEmpty());
    // The first window has to go before loadMain can build another one under the same name. The
    // pointer main is not used again until the second load gives it a new value.
    registry().discardAll();

    // A taller screen takes the second picture.
    core::shared().Extra_Height = 201;
    // QImage::save does not create folders, so the folder has to exist before the picture is
    // written.
    QDir().mkpath(platform::paths::progPath(QStringLiteral("System/Imagini")));
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    // The suffix selects the file format. This is the one picture the test writes, so a load that
    // looked for another file name would leave the pixmap null and fail the expectation below.
    ASSERT_TRUE(img.save(platform::paths::progPath(QStringLiteral("System/Imagini/Background_2.bmp"))));
    main = loadMain();
    EXPECT_FALSE(main->control<QLabel>(QStringLiteral("Image2"))->pixmap().isNull());
    EXPECT_TRUE(dialogs().records().isEmpty());
}

// The main window stays loaded while the company changes, so its load code does not run again.
// Activation has to build both the caption and the menu colour anew from the shared state.
TEST_F(MainWindowTest, ActivationRebuildsTheCaptionForTheCompanyChosenMeanwhile) {
    platform::forms::registerStubForm(QStringLiteral("Frm_Selectie_Firma"));
    auto* main = loadMain();
    registry().show(main);
    // The selection window is a plain stub that chooses nothing. The test plays its part by
    // writing the company name and the menu colour into the shared state before unloading it.
    MenuDispatcher::run(QStringLiteral("SelectieFirma"));
    ASSERT_NE(loaded("Frm_Selectie_Firma"), nullptr);
    core::shared().Company_Name = QStringLiteral("Beta Export SA");
    core::shared().Menu_Color = 0xFFFFC0;
    registry().unload(loaded("Frm_Selectie_Firma"));
    // Activation is called by hand, so the test does not depend on the window system handing the
    // focus back after the unload.
    registry().activate(main);
    EXPECT_TRUE(main->windowTitle().endsWith(QLatin1String("  --  Beta Export SA")));
    EXPECT_EQ(main->menuBar()->styleSheet(), platform::ui::menuStyleSheet(0xFFFFC0, true));
}

// The Info command blocks until the box is closed, so the expectations on the box run from a timer
// inside its event loop. The version {2, 1, 12} must read 2.112 in the box's label, in its title
// and in the main window's caption. The import register opened beforehand must survive, both while
// the box is up and after it closes.
TEST_F(MainWindowTest, AboutShowsTheVersionOfTheCaptionAndClosesNothing) {
    system().version = {2, 1, 12};
    core::shared().Windows_Version_Text = QStringLiteral("Debian GNU/Linux 12 version: 6.1");
    auto* main = loadMain();
    registry().show(main);
    MenuDispatcher::run(QStringLiteral("Facturi_Import"));
    ASSERT_NE(loaded("Frm_Lista_Intrari"), nullptr);

    // An assertion that fails inside the lambda leaves the lambda but not the test, and a timer
    // that did not fire would fail nothing. This flag lets the test body notice both cases.
    bool seen = false;
    // Queued before the command is run, because the test regains control from the command after
    // the box has closed.
    QTimer::singleShot(0, [&] {
        auto* about = registry().find<login::FRM_About>(QLatin1String(login::FRM_About::Name));
        ASSERT_NE(about, nullptr);
        seen = true;
        EXPECT_TRUE(about->isVisible());
        EXPECT_EQ(about->control<QLabel>(QStringLiteral("lblVersion"))->text(),
                  QStringLiteral("Versiunea  2.112"));
        EXPECT_EQ(about->control<QLabel>(QStringLiteral("lblTitlu"))->text(),
                  QStringLiteral("Quorendo (INTRASTAT / VIES)"));
        EXPECT_EQ(about->control<QLabel>(QStringLiteral("lblDescriere"))->text(),
                  QStringLiteral("Sistem de operare : Debian GNU/Linux 12 version: 6.1"));
        EXPECT_EQ(about->windowTitle(), QStringLiteral("Quorendo   2.112"));
        EXPECT_NE(loaded("Frm_Lista_Intrari"), nullptr);
        // The click also ends the modal loop. Without it the command below would not return.
        QTest::mouseClick(about->control<QPushButton>(QStringLiteral("cmdOK")), Qt::LeftButton);
    });
    // The timer fires during this call: seen is tested right after it, with no event processing in
    // between.
    MenuDispatcher::run(QStringLiteral("Info"));
    EXPECT_TRUE(seen);
    EXPECT_EQ(loaded("FRM_About"), nullptr);
    EXPECT_NE(loaded("Frm_Lista_Intrari"), nullptr);
    EXPECT_TRUE(main->windowTitle().contains(QLatin1String("versiunea  2.112  --")));
}

// Samples the two nested frames at half height or half width, away from the corners where light
// and dark edges meet. The outer frame is light on the left and dark on the right, the inner one
// the other way round. The light tone is the ground colour plus 35 in each channel, (80, 0, 10) to
// (115, 35, 45). The dark tone is minus 35 with a floor at 0, which gives (45, 0, 0).
TEST_F(MainWindowTest, AboutFrameIsRedrawnWheneverTheBoxPaints) {
    auto* about = registry().load(QLatin1String(login::FRM_About::Name));
    ASSERT_NE(about, nullptr);
    for (int round = 0; round < 2; ++round) { // a second paint (an uncovered window) draws it again
        // grab renders the widget anew on each call, so the second round goes through the paint
        // code again and does not reuse the first image.
        const QImage img = about->grab().toImage();
        // The size is taken from the image and not from the widget, so that the offsets below
        // count in the pixels that are read.
        const int w = img.width(), h = img.height();
        EXPECT_EQ(QColor(img.pixel(2, h / 2)), QColor(115, 35, 45)) << "outer left, light";
        EXPECT_EQ(QColor(img.pixel(w - 2, h / 2)), QColor(45, 0, 0)) << "outer right, dark";
        EXPECT_EQ(QColor(img.pixel(5, h / 2)), QColor(45, 0, 0)) << "inner left, dark";
        EXPECT_EQ(QColor(img.pixel(w / 2, h - 5)), QColor(115, 35, 45)) << "inner bottom, light";
        // One pixel further in than the outer sample at 2 and two short of the inner one at 5. It
        // proves that the frames are thin lines with the ground colour showing between them.
        EXPECT_EQ(QColor(img.pixel(3, h / 2)), QColor(80, 0, 10)) << "between the frames";
    }
}

// Follows one list window through two tables while a register stays open beside it. The order
// matters: the window loads first, then the query is written, then the window is activated. For
// the next table the list is unloaded and loaded again, not refilled in place.
TEST_F(MainWindowTest, ReferenceListOpensBesideTheOthersAndReloadsOnTheNextTable) {
    loadMain();
    MenuDispatcher::run(QStringLiteral("Facturi_Import"));
    // Drops the entries of the register's opening, so that the exact comparison below starts with
    // the first load of the list.
    takeLog();

    MenuDispatcher::run(QStringLiteral("Tari"));
    MenuDispatcher::run(QStringLiteral("Monezi"));
    // When the first list unloads, the register is activated for a moment because it is the window
    // left over. The second load follows, with the query now naming Monezi in place of Tari.
    EXPECT_EQ(takeLog(),
              "Frm_Lista_tabele:Load | "
              "Frm_Lista_tabele:Request List_Sql=SELECT Tara_COD, Tara_DESC FROM Tari ORDER BY Tara_COD | "
              "Frm_Lista_tabele:Activate | "
              "Frm_Lista_tabele:QueryUnload | Frm_Lista_tabele:Unload | Frm_Lista_Intrari:Activate | "
              "Frm_Lista_tabele:Load | "
              "Frm_Lista_tabele:Request List_Sql=SELECT Moneda_COD, Moneda_DESC FROM Monezi ORDER BY "
              "Moneda_COD | Frm_Lista_tabele:Activate");
    Form* list = loaded("Frm_Lista_tabele");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->windowTitle(), QStringLiteral("MONEZI -"));
    auto* grid = list->control<QTableWidget>(QStringLiteral("ListaDate"));
    EXPECT_EQ(headers(grid), (QStringList{QStringLiteral("COD"), QStringLiteral("DESCRIERE ")}));
    // The second column takes what the grid has left. The 2100 twips are the 1500 of the first
    // column and 600 more, so both columns together end 600 twips short of the grid's width.
    const int rest = platform::ui::pixelsToTwips(grid->width()) - 2100;
    // The tolerance of 15 twips is one pixel at 96 dpi, the most that rounding a width to whole
    // pixels and back can cost.
    EXPECT_NEAR(widthsTwips(grid)[0], 1500, 15);
    EXPECT_NEAR(widthsTwips(grid)[1], rest, 15);
    EXPECT_NE(loaded("Frm_Lista_Intrari"), nullptr) << "an open register stays open";

    // The tariff closes every other window first.
    MenuDispatcher::run(QStringLiteral("HS_1"));
    EXPECT_EQ(loaded("Frm_Lista_Intrari"), nullptr);
    EXPECT_EQ(loaded("Frm_Lista_tabele"), nullptr);
    EXPECT_NE(loaded("Frm_HS"), nullptr);
}

// Runs the tariff commands in one session, each on the browser the previous one left behind. That
// shows that each level sets its headings, row height and link button itself and inherits nothing
// from the level before.
TEST_F(MainWindowTest, TariffLevelsSetTheirRequestsAndPrepareTheBrowser) {
    // The request is a part of the log that must occur, not the whole of it. For HS_2 and HS_6 the
    // level number is enough, while HS_1 and HS_4 also state whether there are notes and how many
    // columns are read.
    struct Case {
        const char* control;
        const char* request;
        const char* caption;
        QStringList columns;
        int rowHeight;
        const char* link; // nullptr: hidden
    };
    // Marks a link button that must be visible but whose caption the command leaves alone. It is a
    // marker for the comparison below, not a text expected on screen.
    const QString untouched = QStringLiteral("(design)");
    // HS_1 reads three columns but shows two headings, because the third one, HS_1_NOTE, carries
    // the notes. HS_8 differs most: five columns, rows of 600 twips in place of 400, and no link
    // button, as there is no deeper level to go to.
    const Case cases[] = {
        {"HS_1",
         "Tariff_Sql=SELECT HS1_COD, HS1_DESC, HS_1_NOTE FROM HS_1 ORDER BY HS1_COD Tariff_Has_Notes=True "
         "Tariff_Column_Count=3 Tariff_Level=1",
         "SECTIUNI -",
         {"COD", "DESCRIERE"},
         400,
         "(design)"},
        {"HS_2", "Tariff_Level=2", "CAPITOLE -", {"COD", "DESCRIERE"}, 400, "Legatura Grupe"},
        {"HS_4",
         "Tariff_Has_Notes=False Tariff_Column_Count=2 Tariff_Level=4",
         "GRUPE -",
         {"COD", "DESCRIERE"},
         400,
         "Legatura HS6"},
        {"HS_6", "Tariff_Level=6", "HS 6 -", {"COD", "DESCRIERE"}, 400, "Legatura Cod vamal"},
        {"HS_8",
         "WHERE AN_END IS NULL ORDER BY HS12_COD",
         "Cod Vamal -",
         {"COD 8", "COD 12", "DESCRIERE", "UM SUPL", "AN"},
         600,
         nullptr},
    };
    loadMain();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        // Empties the log, so that a request found below comes from this command and not from an
        // earlier one.
        takeLog();
        MenuDispatcher::run(QLatin1String(c.control));
        EXPECT_NE(takeLog().find(c.request), std::string::npos);
        Form* hs = loaded("Frm_HS");
        ASSERT_NE(hs, nullptr);
        EXPECT_EQ(hs->windowTitle(), QLatin1String(c.caption));
        auto* grid = hs->control<QTableWidget>(QStringLiteral("Grid_HS"));
        EXPECT_EQ(headers(grid), c.columns);
        EXPECT_TRUE(grid->wordWrap());
        // The default section size is the height that new rows get, so it holds even when the grid
        // is empty.
        EXPECT_EQ(grid->verticalHeader()->defaultSectionSize(), platform::ui::twipsToPixels(c.rowHeight));
        auto* link = hs->control<QPushButton>(QStringLiteral("CmdLink"));
        if (c.link) {
            // isHidden tells whether the control itself was hidden, whatever the state of its
            // parents. isVisible would also depend on the window being on screen.
            EXPECT_FALSE(link->isHidden());
            // For the marked case the caption has to equal the one the stub was loaded with, which
            // is none.
            EXPECT_EQ(link->text(), QLatin1String(c.link) == untouched ? QString() : QLatin1String(c.link));
        } else {
            EXPECT_TRUE(link->isHidden());
        }
    }
    // The browser still stands on HS_8, the last case of the loop, so the widths below are those
    // of its five columns.
    auto* grid = loaded("Frm_HS")->control<QTableWidget>(QStringLiteral("Grid_HS"));
    const QList<int> expected = {1200, 1500, 8000, 1500, 1500};
    // The sizes are compared first, because the loop indexes both lists with the same counter.
    ASSERT_EQ(widthsTwips(grid).size(), expected.size());
    for (int i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(widthsTwips(grid)[i], expected[i], 15) << i;
}

// One editor window serves several tables and learns which one from Nomenclature_Kind. The command
// has to write the number and load the editor again even when the editor is already open.
TEST_F(MainWindowTest, NomenclatureItemsReopenTheEditorOnTheirKind) {
    struct Case {
        const char* control;
        int kind;
    };
    loadMain();
    // The kinds run from 1 to 7, then jump to 13 for the report names. The loop ends on 13, so the
    // command that follows has to change the value back to 3.
    for (const Case& c : {Case{"Actualizari_Fel_Importuri", 1}, Case{"Actualizari_Parteneri_Externi", 2},
                          Case{"Actualizari_Articole", 3}, Case{"Curs_Schimb", 4}, Case{"Ambalaje", 5},
                          Case{"Facturi_Serii", 6}, Case{"Jurnale_TVA", 7}, Case{"Rep_Description", 13}}) {
        MenuDispatcher::run(QLatin1String(c.control));
        EXPECT_EQ(core::shared().Nomenclature_Kind, c.kind);
    }
    takeLog();
    MenuDispatcher::run(QStringLiteral("Actualizari_Articole"));
    // The editor left open by the loop is unloaded first. The kind is written after the new load
    // and before the activation.
    EXPECT_EQ(takeLog(),
              "Frm_Actualizari_Generale:QueryUnload | Frm_Actualizari_Generale:Unload | "
              "Frm_Actualizari_Generale:Load | Frm_Actualizari_Generale:Request Nomenclature_Kind=3 | "
              "Frm_Actualizari_Generale:Activate");
}

// The import and export take-over share one window. The second command must switch the title, the
// two buttons and the frame on the window already there, not close it and open it again.
TEST_F(MainWindowTest, TakeOverWindowTurnsToTheOtherModeWithoutLoadingAgain) {
    loadMain();
    MenuDispatcher::run(QStringLiteral("Facturi_Import"));
    MenuDispatcher::run(QStringLiteral("PRL_IN_Brend"));
    Form* f = loaded("Frm_Preluare_IN_Brend");
    ASSERT_NE(f, nullptr);
    EXPECT_NE(loaded("Frm_Lista_Intrari"), nullptr);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Preluare date externe - Importuri"));
    EXPECT_FALSE(f->findControl(QStringLiteral("CmdPreluare_IN"))->isHidden());
    EXPECT_TRUE(f->findControl(QStringLiteral("CmdPreluare_OUT"))->isHidden());
    EXPECT_TRUE(f->findControl(QStringLiteral("Frame1"))->isHidden());
    // Clears the first opening from the log, whose load entry would otherwise be found below.
    takeLog();

    MenuDispatcher::run(QStringLiteral("PRL_OUT_Brend"));
    // The search is case-sensitive, so it finds a load entry but not the lower-case part of
    // "Unload". Together with the pointer comparison in the next line it shows that the same
    // window was kept.
    EXPECT_EQ(takeLog().find("Load"), std::string::npos);
    EXPECT_EQ(loaded("Frm_Preluare_IN_Brend"), f);
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Preluare date externe - Exporturi"));
    EXPECT_TRUE(f->findControl(QStringLiteral("CmdPreluare_IN"))->isHidden());
    EXPECT_FALSE(f->findControl(QStringLiteral("CmdPreluare_OUT"))->isHidden());
    EXPECT_FALSE(f->findControl(QStringLiteral("Frame1"))->isHidden());
}

// For commands that open a window and then adjust it: which controls end up shown or hidden and
// what is written to the shared state. Several cases share a target, so a command must also undo
// what the previous one set on it.
TEST_F(MainWindowTest, CommandsWriteTheControlsOfTheirTargets) {
    struct Case {
        const char* control;
        const char* target;
        QStringList shown;
        QStringList hidden;
        const char* request;
    };
    // The controls for setting up a new company database. Creating a company shows them and hides
    // CmdRetine, while editing the company's data does the reverse, so the same list serves both
    // cases.
    const QStringList companyOnly = {"NumeBazaDeDate", "FisierBazaDeDate", "CmdCreazaFirma", "Txt_SA",
                                     "Txt_Sa_Pass",    "UseWinNT",         "Label15",        "Label16"};
    // The two Selectie_Mod_Preluare commands differ just in which of two buttons is shown. The
    // take-over commands differ by direction: the IN ones filter the models on ACHIZITIE, the OUT
    // ones on LIVRARE.
    const Case cases[] = {
        {"Intrastat_Vizualizare",
         "Frm_Intrastat_Selectie",
         {"Cmd_Open"},
         {"Cmd_Print", "Cmd_File", "Cumul"},
         ""},
        {"SetareExistenta", "Frm_Selectie_Mod_Preluare", {"CmdModifica"}, {"CmdSterge"}, ""},
        {"Setare_Sterge", "Frm_Selectie_Mod_Preluare", {"CmdSterge"}, {"CmdModifica"}, ""},
        {"CreareFirma",
         "Frm_Creare_Firma",
         companyOnly + QStringList{"Label17"},
         {"CmdRetine"},
         "Company_Create_Mode=True"},
        {"DateFirma", "Frm_Creare_Firma", {"CmdRetine"}, companyOnly, "Company_Create_Mode=False"},
        {"PRL_IN_OTHER",
         "Frm_Preluare_Tampon",
         {},
         {},
         "Import_Model_Filter= WHERE [Destinatia]='ACHIZITIE'"},
        {"PRL_OUT_OTHER", "Frm_Preluare_Tampon", {}, {}, "Import_Model_Filter= WHERE [Destinatia]='LIVRARE'"},
        {"PRL_IN_OTHER_TOT",
         "Frm_IMP_Preluare_Tampon_TOT",
         {},
         {},
         "Import_Model_Filter= WHERE [Destinatia]='ACHIZITIE'"},
        {"PRL_OUT_OTHER_TOT",
         "Frm_EXP_Preluare_Tampon_TOT",
         {},
         {},
         "Import_Model_Filter= WHERE [Destinatia]='LIVRARE'"},
        {"Setare_Noua", "Frm_Structura_Fisiere", {}, {}, "Document_Mode=2 Import_Model_Filter="},
    };
    loadMain();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control);
        takeLog();
        MenuDispatcher::run(QLatin1String(c.control));
        EXPECT_NE(takeLog().find(c.request), std::string::npos);
        Form* f = loaded(c.target);
        // Needed before the loops below, which call findControl on the window without testing it
        // again.
        ASSERT_NE(f, nullptr);
        for (const QString& n : c.shown)
            EXPECT_FALSE(f->findControl(n)->isHidden()) << n.toStdString();
        for (const QString& n : c.hidden)
            EXPECT_TRUE(f->findControl(n)->isHidden()) << n.toStdString();
    }
    MenuDispatcher::run(QStringLiteral("CautareAltele"));
    EXPECT_EQ(loaded("Frm_Cautare_Selectie")->windowTitle(), QStringLiteral("Rapoarte Dinamice"));
    // A write to a control that the target lacks raises an error message, so an empty record shows
    // that all the writes of these commands found their control.
    EXPECT_TRUE(dialogs().records().isEmpty());
}

// A stand-in of the server configuration with the controls "Setari Server" writes, as it comes from
// loading: the configure button hidden, the two boxes locked.
void registerConfigurationStub() {
    using K = login::MenuTargetStub::Kind;
    // The names are the ones the command looks up. Leaving one out would turn the command into an
    // error message instead of a configured window.
    const QList<login::MenuTargetStub::Control> controls = {
        {QStringLiteral("WinNTSecurity"), K::CheckBox, {}},
        {QStringLiteral("Label5"), K::Label, {}},
        {QStringLiteral("CmdOk"), K::Button, {}},
        {QStringLiteral("CmdConfigurare"), K::Button, {}},
        {QStringLiteral("TxtServerName"), K::ComboBox, {}},
        {QStringLiteral("TxtDataBaseName"), K::TextBox, {}}};
    // The list is captured by value because the registry keeps the factory and calls it long after
    // this function has returned. Each call builds a fresh window, so changes made by one command
    // do not leak into the next load.
    registry().registerFactory(QStringLiteral("Frm_Configurare"), [controls] {
        auto* f = new login::MenuTargetStub(controls, {});
        f->findControl(QStringLiteral("CmdConfigurare"))->hide();
        auto* combo = f->control<QComboBox>(QStringLiteral("TxtServerName"));
        // A combo box has a line edit just while it is editable, so this must come before
        // lineEdit() is used.
        combo->setEditable(true);
        combo->lineEdit()->setReadOnly(true);
        // Locked twice, by the read-only edit and by the disabled box, so that a command that
        // lifts one of the two and forgets the other is noticed.
        combo->setEnabled(false);
        f->control<QLineEdit>(QStringLiteral("TxtDataBaseName"))->setReadOnly(true);
        return f;
    });
}

// Takes the expectations from the menu tree itself, so a new command that opens a window is
// covered without a change here. Close means that the other windows go first, Beside that they
// stay. Commands with another way of opening are skipped, since they may block or open no window.
TEST_F(MainWindowTest, EveryWindowCommandOpensItsTargetTheWayItsRowSays) {
    registerConfigurationStub();
    platform::forms::registerStubForm(QStringLiteral("Frm_Selectie_Firma"));
    loadMain();
    for (const login::MenuNode* n : login::menuCommands()) {
        if (n->way != login::OpenWay::Close && n->way != login::OpenWay::Beside)
            continue;
        SCOPED_TRACE(n->control.toStdString());
        // The export register serves as witness: whether it survives the command tells which way
        // the command took. It is opened anew each round because the Close commands remove it.
        MenuDispatcher::run(QStringLiteral("FacturiExport")); // a register left open
        Form* reg = loaded("Frm_Lista_Fact_EXP");
        ASSERT_NE(reg, nullptr);
        // Drops the register's own opening, so that the log tested at the end of the round belongs
        // to the command alone.
        takeLog();
        MenuDispatcher::run(n->control);
        Form* f = registry().find(n->target);
        ASSERT_NE(f, nullptr);
        EXPECT_TRUE(f->isVisible());
        EXPECT_NE(f->windowModality(), Qt::ApplicationModal);
        // Beside must leave the very same register object. After Close it must be gone, except
        // when the command's target is that register: then the name is still found, and the log
        // has to show an unload directly followed by a load.
        if (n->way == login::OpenWay::Beside)
            EXPECT_EQ(loaded("Frm_Lista_Fact_EXP"), reg);
        else if (n->target != QLatin1String("Frm_Lista_Fact_EXP"))
            EXPECT_EQ(loaded("Frm_Lista_Fact_EXP"), nullptr);
        else
            EXPECT_NE(takeLog().find("Frm_Lista_Fact_EXP:Unload | Frm_Lista_Fact_EXP:Load"),
                      std::string::npos);
    }
    EXPECT_TRUE(dialogs().records().isEmpty());
    EXPECT_NE(loaded(login::Frm_Meniu_Principal::Name), nullptr);
}

// Runs the command for platform 2, the NT family, and for platform 1. Only the security box and
// its label may differ between the two; the rest of the window must be opened for editing in both
// cases.
TEST_F(MainWindowTest, ServerSettingsOfferWindowsSecurityOnTheNtFamilyOnly) {
    registerConfigurationStub();
    loadMain();
    for (const qint32 platformId : {2, 1}) {
        SCOPED_TRACE(platformId);
        // The platform is replaced before the command runs, as the command decides while it
        // prepares the window.
        system().os = platform::system::OsVersion{platformId, 4, 10, {}};
        MenuDispatcher::run(QStringLiteral("SetariServer"));
        Form* f = loaded("Frm_Configurare");
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->findControl(QStringLiteral("WinNTSecurity"))->isHidden(), platformId != 2);
        EXPECT_EQ(f->findControl(QStringLiteral("Label5"))->isHidden(), platformId != 2);
        // The stub loads with the opposite state: CmdOk showing, CmdConfigurare hidden, both boxes
        // locked. Each expectation from here on therefore needs a write by the command.
        EXPECT_TRUE(f->findControl(QStringLiteral("CmdOk"))->isHidden());
        EXPECT_FALSE(f->findControl(QStringLiteral("CmdConfigurare"))->isHidden());
        auto* combo = f->control<QComboBox>(QStringLiteral("TxtServerName"));
        EXPECT_TRUE(combo->isEnabled());
        EXPECT_FALSE(combo->lineEdit()->isReadOnly());
        auto* name = f->control<QLineEdit>(QStringLiteral("TxtDataBaseName"));
        EXPECT_FALSE(name->isReadOnly());
        EXPECT_EQ(name->palette().color(QPalette::Base), QColor(Qt::black));
        EXPECT_EQ(name->palette().color(QPalette::Text), QColor(0, 255, 0));
    }
}

// The dialog blocks the command that opens it, so it is examined from a timer that runs inside its
// event loop. The register must already be closed at that moment, not just after the dialog ends.
TEST_F(MainWindowTest, SettingsDialogComesModalAfterEveryOtherWindowClosed) {
    platform::forms::registerStubForm(QStringLiteral("Frm_Setari"));
    auto* main = loadMain();
    registry().show(main);
    MenuDispatcher::run(QStringLiteral("Facturi_Import"));
    bool seen = false;
    QTimer::singleShot(0, [&] {
        Form* settings = loaded("Frm_Setari");
        ASSERT_NE(settings, nullptr);
        seen = true;
        EXPECT_EQ(loaded("Frm_Lista_Intrari"), nullptr);
        EXPECT_EQ(settings->windowModality(), Qt::ApplicationModal);
        // Unloading the dialog ends its modal loop and lets the command below return.
        registry().unload(settings);
    });
    MenuDispatcher::run(QStringLiteral("Setari_Generale"));
    EXPECT_TRUE(seen);
    EXPECT_NE(loaded(login::Frm_Meniu_Principal::Name), nullptr);
}

// Commands that open no window of the program: a message for the help entry and external viewers
// for the explanatory notes. A viewer is started on the strength of its Found flag, not of its
// path.
TEST_F(MainWindowTest, HelpAndNotesCommands) {
    // The cast is unchecked and relies on the test services holding a RecordingStarter, which
    // notes the calls and starts no process.
    auto& starter = static_cast<platform::system::RecordingStarter&>(*platform::services().starter);
    core::SharedState& s = core::shared();
    loadMain();

    MenuDispatcher::run(QStringLiteral("Ajutor"));
    ASSERT_EQ(dialogs().records().size(), 1);
    EXPECT_EQ(dialogs().records()[0].line(), QStringLiteral("mesaj | Functie neimplementata"));
    EXPECT_EQ(dialogs().records()[0].icon, platform::dialogs::Icon::Information);
    dialogs().clear();

    // No viewer registered: nothing starts, nothing is said.
    s.Pdf_Reader_Found = false;
    s.Pdf_Reader_Path = QStringLiteral("/usr/bin/evince");
    MenuDispatcher::run(QStringLiteral("Explicativ_TOT_PDF"));
    EXPECT_TRUE(starter.started.isEmpty());

    // The viewer gets the notes file as its one argument, however the path was stored.
    s.Browser_Found = true;
    // The quotes must be taken off and the blank kept, so that "/opt/web browser/run" arrives as
    // one program name and is not split into a program and an argument.
    s.Browser_Path = QStringLiteral("\"/opt/web browser/run\"");
    MenuDispatcher::run(QStringLiteral("Explicativ_TOT_Html"));
    ASSERT_EQ(starter.started.size(), 1);
    EXPECT_EQ(starter.started[0].program, QStringLiteral("/opt/web browser/run"));
    EXPECT_EQ(starter.started[0].arguments,
              QStringList{platform::paths::progPath(QStringLiteral("System/HS/Explicativ.Html"))});
    EXPECT_TRUE(dialogs().records().isEmpty());

    // A registered viewer that cannot start is reported; the program goes on.
    starter.result = false;
    s.Pdf_Reader_Found = true;
    MenuDispatcher::run(QStringLiteral("Explicativ_TOT_PDF"));
    ASSERT_EQ(dialogs().records().size(), 1);
    // The message begins with the error number on a line of its own. The text after it is left
    // open here.
    EXPECT_TRUE(dialogs().records()[0].text.startsWith(QLatin1String("53\r\n")));
    EXPECT_NE(loaded(login::Frm_Meniu_Principal::Name), nullptr);
}

// A command that writes to a control its target does not have ends in one error message. The error
// must stay inside the command: it may not reach the caller or take the main window down.
TEST_F(MainWindowTest, TargetWithoutTheWrittenControlIsReportedAndTheMainWindowStays) {
    platform::forms::registerStubForm(QStringLiteral("Frm_HS")); // a window without Grid_HS
    loadMain();
    MenuDispatcher::run(QStringLiteral("HS_4"));
    ASSERT_EQ(dialogs().records().size(), 1);
    EXPECT_EQ(dialogs().records()[0].text, QStringLiteral("424\r\nObject required"));
    EXPECT_NE(loaded(login::Frm_Meniu_Principal::Name), nullptr);
}

// One window that refuses to close must stop a command of the closing kind completely: no new
// window and no value written for it. Commands that open beside the others are not affected, and
// once the refusal is lifted the same command works.
TEST_F(MainWindowTest, MenuCommandThatClosesTheOthersOpensNothingWhileOneRefusesToUnload) {
    platform::forms::registerStubForm(QStringLiteral("Frm_Setari"));
    loadMain();
    MenuDispatcher::run(QStringLiteral("Facturi_Import"));
    MenuDispatcher::run(QStringLiteral("Tari"));
    // The refusal switch belongs to StubForm, so the cast also confirms that the register is a
    // stub in this test.
    auto* refusing = dynamic_cast<platform::forms::StubForm*>(loaded("Frm_Lista_Intrari"));
    ASSERT_NE(refusing, nullptr);
    refusing->setRefuseUnload(true);
    // Should the modal dialog open after all, it must not hold the test.
    QTimer::singleShot(0, [] {
        if (Form* settings = loaded("Frm_Setari"))
            registry().unload(settings);
    });
    // The three commands stand for a register, an editor that takes a request, and a modal dialog.
    // The list of tables is open before the first round and closed by it.
    for (const char* control : {"FacturiExport", "Curs_Schimb", "Setari_Generale"}) {
        SCOPED_TRACE(control);
        MenuDispatcher::run(QLatin1String(control));
        QStringList names;
        for (Form* f : registry().loaded())
            names << f->objectName();
        // The others closed as usual; the refusing one stays and nothing opens beside it.
        EXPECT_EQ(names, (QStringList{QLatin1String(login::Frm_Meniu_Principal::Name),
                                      QStringLiteral("Frm_Lista_Intrari")}));
    }
    // Curs_Schimb would have written 4, so 0 shows that the command stopped before its request and
    // not just before the load.
    EXPECT_EQ(core::shared().Nomenclature_Kind, 0); // no request written either
    EXPECT_TRUE(dialogs().records().isEmpty());

    // A command that opens beside the others is not held back.
    MenuDispatcher::run(QStringLiteral("Monezi"));
    EXPECT_NE(loaded("Frm_Lista_tabele"), nullptr);

    refusing->setRefuseUnload(false);
    MenuDispatcher::run(QStringLiteral("Curs_Schimb"));
    EXPECT_EQ(loaded("Frm_Lista_Intrari"), nullptr);
    EXPECT_NE(loaded("Frm_Actualizari_Generale"), nullptr);
    EXPECT_EQ(core::shared().Nomenclature_Kind, 4);
}

// Exit first asks the other windows to close and ends the program if all of them did. The first
// attempt fails on a refusing window and must leave the main window, the connection and the end
// counter untouched. The second goes through the main window's own close.
TEST_F(MainWindowTest, ExitStopsWhenAWindowRefusesAndOtherwiseEndsAfterClosingEveryWindow) {
    // An unopened connection is enough, since the test looks at whether the shared pointer is
    // still set.
    core::shared().Common_Connection = std::make_shared<platform::db::Connection>();
    auto* main = loadMain();
    registry().show(main);
    MenuDispatcher::run(QStringLiteral("Facturi_Import"));
    MenuDispatcher::run(QStringLiteral("Tari"));
    auto* editor = dynamic_cast<platform::forms::StubForm*>(loaded("Frm_Lista_Intrari"));
    ASSERT_NE(editor, nullptr);
    editor->setRefuseUnload(true); // an editor answered Cancel
    takeLog();

    MenuDispatcher::run(QStringLiteral("Iesire"));
    EXPECT_EQ(loaded(login::Frm_Meniu_Principal::Name), main);
    EXPECT_NE(loaded("Frm_Lista_Intrari"), nullptr);
    // The refusal of one window does not bring back or keep the others: this one is closed
    // although the exit was called off.
    EXPECT_EQ(loaded("Frm_Lista_tabele"), nullptr);
    EXPECT_EQ(ends_, 0);
    EXPECT_NE(core::shared().Common_Connection, nullptr);

    // The close box takes the same road.
    editor->setRefuseUnload(false);
    takeLog();
    main->close();
    // The exact match shows that the remaining window was asked and then unloaded once. The main
    // window's own events do not appear in this log.
    EXPECT_EQ(takeLog(), "Frm_Lista_Intrari:QueryUnload | Frm_Lista_Intrari:Unload");
    // Looked up by name, because the pointer main must not be used once the window is closed.
    EXPECT_EQ(loaded(login::Frm_Meniu_Principal::Name), nullptr);
    // Counts one end for both attempts together, so the refused exit added nothing and the close
    // did not end the program twice.
    EXPECT_EQ(ends_, 1);
    EXPECT_EQ(core::shared().Common_Connection, nullptr);
}

} // namespace
} // namespace qo::test

// The nomenclature editor over real databases: what each kind shows, the defaults written before a row is
// saved, the list and customs-code checks, the questions, report names, invoice series and conflicts.
#include "support/db_fixture.h"
#include "support/window_wait.h"

#include "core/shared_state.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/dialogs/dialog_recorder.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/stub_form.h"
#include "platform/grid/grid.h"
#include "reference/frm_actualizari_generale.h"
#include "reference/reference_forms.h"
#include "reference/search_request.h"

#include <QApplication>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace qo::test {
namespace {

using core::shared;
using platform::dialogs::Answer;
using platform::forms::registry;
using reference::Frm_Actualizari_Generale;

// The pick list as the editor's tests see it: it records the request it was opened with, writes the
// chosen code into the opener's row as the real one does and closes itself.
QString pickedCode;
QString pickListStartText;
// SetUp registers this form under the name Frm_CautareTabele, the name the object also carries, so
// a request for that name gets this window and needs no user. Tests steer it through pickedCode
// and read back pickListStartText.
class PickListStandIn : public platform::forms::Form {
public:
    PickListStandIn() { setObjectName(QStringLiteral("Frm_CautareTabele")); }
    void onLoad() override {
        pickListStartText = shared().Lookup_Start_Text;
        // A zero timer runs once control is back in an event loop, so the form is not unloaded
        // from inside its own onLoad. With this as the context object, the callback is dropped if
        // the form is destroyed first. An empty pickedCode leaves the opener's cell alone and just
        // closes the window.
        QTimer::singleShot(0, this, [this] {
            auto& s = shared();
            if (!pickedCode.isEmpty() && s.Lookup_Grid)
                s.Lookup_Grid->setCellValue(s.Lookup_Target_Columns[0], pickedCode);
            registry().unload(this);
        });
    }
};

// Runs the editor against the common and company databases that DbFixture opens. The editor gets
// its connections, user name and kind through the shared state, so each test begins with SetUp's
// fresh copy and selects a kind with openKind.
class NomenclatureEditor : public DbFixture {
protected:
    void SetUp() override {
        DbFixture::SetUp();
        createDatabases();
        // The reset comes before the assignments below; done later it would wipe the connections
        // and the user name again.
        core::resetShared();
        auto& s = shared();
        s.Common_Connection = std::make_shared<platform::db::Connection>(
            open(QString::fromLatin1(platform::db::CommonDatabase)));
        s.Company_Connection = std::make_shared<platform::db::Connection>(open(QString::fromLatin1(Company)));
        s.Login_User_Name = QStringLiteral("ana");
        reference::registerReferenceForms();
        // Registered after the reference forms, together with the stub for FRM_cautare, so that
        // both search windows opened from the editor are ones a test can close by itself.
        registry().registerForm<PickListStandIn>(QStringLiteral("Frm_CautareTabele"));
        platform::forms::registerStubForm(QStringLiteral("FRM_cautare"));
        pickedCode.clear();
        pickListStartText.clear();
    }
    // The order matters: open windows work on the connections held by the shared state, so they go
    // first, then the state with its connections, and the databases of the fixture last.
    void TearDown() override {
        discardWindows();
        core::resetShared();
        DbFixture::TearDown();
    }

    // Valid between SetUp and TearDown; outside that span the pointer behind it is not set and the
    // dereference would fail.
    platform::db::Connection& common() { return *shared().Common_Connection; }
    platform::db::Connection& company() { return *shared().Company_Connection; }

    // The kind travels through the shared state rather than as an argument, so it has to be set
    // before the form is loaded. Events are processed once so that work queued by showing the
    // window is done before a test looks at it. The pointer must not be used after the window is
    // unloaded or discarded.
    Frm_Actualizari_Generale* openKind(int kind) {
        shared().Nomenclature_Kind = kind;
        auto* f = registry().load<Frm_Actualizari_Generale>(QLatin1String(Frm_Actualizari_Generale::Name));
        registry().show(f);
        QApplication::processEvents();
        return f;
    }
    // While a cell is being edited its editor widget takes the keys; otherwise the grid does. The
    // choice is made again for each key, because the first character typed may open the editor and
    // the second must then go there.
    static QWidget* keyTarget(platform::grid::Grid* g) { return g->cellEditor() ? g->cellEditor() : g; }
    // Sends real key presses, so the checks tied to typing take part, unlike with setCellValue.
    // Characters must be in Latin-1, as toLatin1 turns others into 0.
    static void type(platform::grid::Grid* g, const QString& text) {
        for (QChar c : text)
            QTest::keyClick(keyTarget(g), c.toLatin1());
        QApplication::processEvents();
    }
    static void key(platform::grid::Grid* g, Qt::Key k) {
        QTest::keyClick(keyTarget(g), k);
        QApplication::processEvents();
    }
    // Starts a new row and writes its cells as typed, then saves it.
    // Starts a new row, writes its cells as typed and saves it as leaving the row does.
    static bool addRow(Frm_Actualizari_Generale* f, const QList<std::pair<int, QVariant>>& cells) {
        auto* g = f->grid();
        // The recordset is put on a new row first, so that the setCellValue calls below fill that
        // row and not the one that was current.
        f->rows()->addNew();
        QApplication::processEvents();
        for (const auto& [col, value] : cells)
            if (!g->setCellValue(col, value))
                return false;
        // False from here means the save was refused; false from the loop means a cell was
        // refused, with the row left uncommitted. Callers print the recorded dialogs to tell
        // which.
        return g->commitRow();
    }
    // A column without a caption is listed under its field name. The count is an upper limit: a
    // caller passing 99 gets the grid's whole list when it has fewer columns than that.
    static QStringList captions(platform::grid::Grid* g, int count) {
        QStringList out;
        for (int c = 0; c < count && c < g->gridColumnCount(); ++c)
            out << (g->gridColumn(c).caption.isEmpty() ? g->gridColumn(c).dataField
                                                       : g->gridColumn(c).caption);
        return out;
    }
};

// One table of expected windows, each opened and unloaded in turn, followed by closer looks at
// single columns. Column numbers in the other tests are positions in these lists, counted from 0:
// in kind 2, for example, 7 is Cod Tara and 8 is Tara Expeditie.
TEST_F(NomenclatureEditor, EachKindShowsItsCaptionAndColumns) {
    struct Case {
        int kind;
        const char* caption;
        QStringList columns;
    };
    const QList<Case> cases = {
        {1,
         "ACTUALIZARI GENERALE: FEL OPERATIUNI",
         {"COD", "DESCRIERE", "INTRASTAT", "RAPORT UE", "NON Transferuri"}},
        {2,
         "ACTUALIZARI GENERALE: PARTENERI EXTERNI",
         {"Cod_Partener", "Nume_Partener", "Adresa_Partener", "Cod_Postal_Partener", "Oras_Partener",
          "Tara_Partener", "Reg_No", "Cod Tara", "Tara Expeditie", "Tel_Partener", "Fax_Partener",
          "Persoana_Contact", "VAT_No", "Email", "Banca_Partener", "Cont_Partener", "Incoterms_COD"}},
        {3,
         "ACTUALIZARI GENERALE: MATERII PRIME",
         {"COD", "Descriere RO", "Descriere alta limba", "UM", "Cod vamal 8", "Greutate Neta", "Pret Unitar",
          "Cod Tara Orig", "Pret Unitar MATERIALE"}},
        {4, "ACTUALIZARI GENERALE: RATE DE SCHIMB", {"Moneda", "Valid la data", "Curs de schimb"}},
        {5,
         "ACTUALIZARI GENERALE: AMBALAJE",
         {"COD", "Descriere RO", "Descriere EN", "Greutate [Kg]", "Lungime [cm]", "Latime [cm]",
          "Inaltime [cm]"}},
        {6,
         "ACTUALIZARI GENERALE: Numere Facturi",
         {"Seria", "Nr Inceput", "Nr Sfarsit", "Lungime caractere", "Serie Valida", "Exemplu",
          "Ultimul_Numar"}},
        {7,
         "ACTUALIZARI GENERALE: Jurnale TVA",
         {"Cod Jurnal", "Descriere", "Vanzari", "Cumparari", "Coloana Jurnal Vanzari",
          "Coloana Jurnal Cumparari"}},
        {13,
         "Actualizare Rapoarte",
         {"Report ID", "Report Name", "Report Descriere", "Report Descriere Suplimentare"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        auto* f = openKind(c.kind);
        EXPECT_EQ(f->windowTitle().toStdString(), c.caption);
        // Joining the captions into one string checks their number, order and wording in a single
        // comparison, and a failure prints both full lists.
        EXPECT_EQ(captions(f->grid(), 99).join(QLatin1Char('|')).toStdString(),
                  c.columns.join(QLatin1Char('|')).toStdString());
        // Report names are a fixed set: kind 13 lets the user change rows but neither add nor
        // delete them.
        EXPECT_EQ(f->grid()->allowAddNew(), c.kind != 13);
        EXPECT_EQ(f->grid()->allowDelete(), c.kind != 13);
        registry().unload(f);
    }
    // The shipped rows: four operation kinds, five reports; the mandatory columns are blue, the flags
    // check boxes, the customs code has its button, the series example is locked.
    auto* f = openKind(1);
    EXPECT_EQ(f->rows()->recordCount(), 4);
    // The colour keeps blue in its high byte, so 0xFF0000 is pure blue, not red. A column with no
    // colour set yields 0 and fails the check.
    EXPECT_EQ(f->grid()->gridColumn(0).captionColor.value_or(0), 0xFF0000u);
    EXPECT_TRUE(f->grid()->gridColumn(2).checkBox);
    registry().unload(f);
    f = openKind(3);
    EXPECT_TRUE(f->grid()->gridColumn(4).button);
    EXPECT_EQ(f->grid()->gridColumn(5).numberFormat, QStringLiteral("##,##0.0000"));
    ASSERT_TRUE(f->grid()->gridColumn(7).dropDown);
    registry().unload(f);
    f = openKind(6);
    EXPECT_TRUE(f->grid()->gridColumn(5).locked);
    registry().unload(f);
    f = openKind(13);
    EXPECT_EQ(f->rows()->recordCount(), 5);
    registry().unload(f);
}

// Each case types part of a row, saves it and compares other columns with what the save filled in.
// The pairs are column position and value, so inserting a column in a kind shifts the numbers
// here.
TEST_F(NomenclatureEditor, ASavedRowTakesTheKindsDefaults) {
    struct Case {
        int kind;
        QList<std::pair<int, QVariant>> typed;
        QList<std::pair<int, QVariant>> saved;
    };
    // In the series case, prefix AB, first number 7 and length 4 give the example AB0007: the
    // number is padded with zeros to four digits and put after the prefix. In kind 3 the typed
    // price 2.5 in column 6 must survive, while the untouched price in column 8 becomes 0.
    const QList<Case> cases = {
        // Both report flags False; NON Transferuri the column's default.
        {1, {{0, "UE_X"}, {1, "Test"}}, {{2, 0}, {3, 0}, {4, QVariant()}}},
        // A blank unit, mass and prices become 0; a filled price stays.
        {3, {{0, "ART1"}, {1, "Surub"}, {6, 2.5}}, {{3, "0"}, {5, 0}, {6, 2.5}, {8, 0}}},
        // A new series is valid and shows its example number.
        {6, {{0, "AB"}, {1, 7}, {2, 999}, {3, 4}}, {{4, 1}, {5, "AB0007"}}},
        {7, {{0, "J1"}, {1, "Jurnal"}}, {{2, 0}, {3, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        auto* f = openKind(c.kind);
        ASSERT_TRUE(addRow(f, c.typed)) << dialogs().lines().join(QLatin1Char(';')).toStdString();
        // Read without moving the recordset, so these checks also rely on the saved row still
        // being the current one.
        const auto& rows = f->rows();
        for (const auto& [field, value] : c.saved) {
            SCOPED_TRACE(field);
            if (value.isNull() && c.kind == 1)
                continue; // checked against the database below
            // Numbers are compared as doubles, so an integer 0 matches a stored 0.0. The unit is
            // given as the text "0" in its case and is therefore compared as a string.
            if (value.typeId() == QMetaType::Int || value.typeId() == QMetaType::Double)
                EXPECT_EQ(rows->value(field).toDouble(), value.toDouble());
            else
                EXPECT_EQ(rows->value(field).toString(), value.toString());
        }
        registry().unload(f);
    }
    // These queries go to the tables directly, so a default that was set in the window's recordset
    // but not written would show up here. Operation kinds live in the common database, materials
    // and invoice series in the company one.
    EXPECT_EQ(common()
                  .scalar(QStringLiteral("SELECT Non_Transfer FROM Tip_Operatiune WHERE Cod_OP = 'UE_X'"))
                  .toInt(),
              0);
    EXPECT_EQ(company().scalar(QStringLiteral("SELECT UM FROM MA WHERE Cod_MA_PF = 'ART1'")).toString(),
              QStringLiteral("0"));
    EXPECT_EQ(
        company().scalar(QStringLiteral("SELECT Exemplu FROM SeriiFacturi WHERE Seria = 'AB'")).toString(),
        QStringLiteral("AB0007"));
    // A saved series shows its example in the grid.
    auto* f = openKind(6);
    // Asks the grid's model for the displayed text after a fresh load, not the recordset; row 0
    // has to be the series AB saved above.
    EXPECT_EQ(f->grid()->model()->index(0, 5).data().toString(), QStringLiteral("AB0007"));
}

// Two typed entries, one outside the list and one inside it but in lower case. The first must
// leave the field null and open the list; the second must be stored without a message.
TEST_F(NomenclatureEditor, APartnerCountryMustBeTheListsEntry) {
    company().execute(
        QStringLiteral("INSERT INTO Furnizori (Cod_Partener, Nume_Partener) VALUES ('P1', 'Alfa')"));
    auto* f = openKind(2);
    auto* g = f->grid();
    // The partner inserted above gives the grid a row 0 to edit; column 7 is Cod Tara.
    ASSERT_TRUE(g->setCurrentCell(0, 7));
    type(g, QStringLiteral("ZZ"));
    key(g, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(dialogs().lines(), QStringList{QStringLiteral("Mesaj | Selectati o valoare din lista")});
    // After the message the list itself opens, so the user can choose at once. It is an assertion
    // because the popup is dereferenced further down.
    ASSERT_TRUE(g->dropDownPopup() && g->dropDownPopup()->isVisible());
    EXPECT_TRUE(f->rows()->value(7).isNull());
    // The list shows its code and description under their headings, and nothing more.
    auto* list = qobject_cast<QTableView*>(g->dropDownPopup());
    ASSERT_NE(list, nullptr);
    QStringList headings;
    for (int col = 0; col < list->model()->columnCount(); ++col)
        if (!list->isColumnHidden(col))
            headings << list->model()->headerData(col, Qt::Horizontal).toString();
    EXPECT_EQ(headings, (QStringList{QStringLiteral("Cod"), QStringLiteral("Descriere")}));

    // A code of the list in other letters is taken.
    discardWindows();
    // The window with the refused entry was just discarded, and the recorded message is cleared
    // too, so that the empty list expected below can be due to the second entry alone.
    dialogs().clear();
    f = openKind(2);
    g = f->grid();
    ASSERT_TRUE(g->setCurrentCell(0, 8));
    type(g, QStringLiteral("de"));
    key(g, Qt::Key_Return);
    EXPECT_TRUE(dialogs().lines().isEmpty()) << dialogs().lines().join(QLatin1Char(';')).toStdString();
    // Compared in upper case, so the test accepts the code stored either as typed or as the list
    // spells it.
    EXPECT_EQ(f->rows()->value(8).toString().toUpper(), QStringLiteral("DE"));
}

// Follows an unknown code through the whole detour: message, pick list opened with the typed text,
// chosen code written back into the row. Then a known code must take none of these steps.
TEST_F(NomenclatureEditor, AnUnknownCustomsCodeGoesToThePickList) {
    // Emptying the table first makes the outcome certain: 84716060 is then the one code present,
    // and 99999999 cannot be found.
    common().execute(QStringLiteral("DELETE FROM HS_8")); // the test's own tariff row only
    common().execute(QStringLiteral("INSERT INTO HS_8 (HS8_COD, HS12_COD, DESCRIERE, AN_START) VALUES "
                                    "('84716060', '847160600000', 'Tastaturi', 2024)"));
    company().execute(
        QStringLiteral("INSERT INTO MA (Cod_MA_PF, Denumire_RO, Cod_Vamal) VALUES ('A1', 'X', NULL)"));
    pickedCode = QStringLiteral("84716060");
    auto* f = openKind(3);
    auto* g = f->grid();
    ASSERT_TRUE(g->setCurrentCell(0, 4));
    type(g, QStringLiteral("99999999"));
    key(g, Qt::Key_Return);
    EXPECT_EQ(dialogs().lines(), QStringList{QStringLiteral("Mesaj | NU GASESC : 99999999")});
    EXPECT_EQ(pickListStartText, QStringLiteral("99999999"));
    EXPECT_EQ(f->rows()->value(4).toString(), QStringLiteral("84716060"));
    EXPECT_FALSE(g->isEditing());

    // A code the tariff holds is taken silently.
    dialogs().clear();
    // Cleared so that an empty string after the second entry proves the pick list was not opened
    // again.
    pickListStartText.clear();
    ASSERT_TRUE(g->setCurrentCell(0, 4));
    type(g, QStringLiteral("84716060"));
    key(g, Qt::Key_Return);
    EXPECT_TRUE(dialogs().lines().isEmpty());
    EXPECT_TRUE(pickListStartText.isEmpty());
    EXPECT_EQ(f->rows()->value(4).toString(), QStringLiteral("84716060"));
}

TEST_F(NomenclatureEditor, ChangingACodeAndDeletingAskFirst) {
    auto* f = openKind(5);
    auto* g = f->grid();
    ASSERT_TRUE(g->setCurrentCell(0, 0));
    // Remembered before typing, since the question ends with the current code and a refusal must
    // leave that same code in place.
    const QString first = f->rows()->value(0).toString();
    // The answer has to be prepared before the key press, because the question comes up while that
    // key is being handled.
    dialogs().reply(Answer::No);
    type(g, QStringLiteral("Q"));
    EXPECT_EQ(dialogs().lines(),
              QStringList{QStringLiteral("Mesaj | Modificati valoarea curenta ?  -  ") + first});
    // After No the keystroke is swallowed: no editor opens and the code keeps its value. After
    // Yes, below, the same key starts the edit.
    EXPECT_FALSE(g->isEditing());
    EXPECT_EQ(f->rows()->value(0).toString(), first);

    dialogs().clear();
    dialogs().reply(Answer::Yes);
    type(g, QStringLiteral("Q"));
    EXPECT_TRUE(g->isEditing());
    // Escape is sent twice to back out of the edit without saving, so the next step does not start
    // from a half-changed row.
    key(g, Qt::Key_Escape);
    key(g, Qt::Key_Escape);

    // Another column asks nothing.
    dialogs().clear();
    ASSERT_TRUE(g->setCurrentCell(0, 1));
    type(g, QStringLiteral("x"));
    EXPECT_TRUE(dialogs().lines().isEmpty());
    key(g, Qt::Key_Escape);
    key(g, Qt::Key_Escape);

    // The count is taken before both attempts: Cancel must leave it as it is, and Yes must take
    // exactly one row from the table itself, not just from the grid.
    const qint64 before = f->rows()->recordCount();
    dialogs().clear();
    dialogs().reply(Answer::Cancel);
    EXPECT_FALSE(g->deleteCurrentRow());
    EXPECT_EQ(f->rows()->recordCount(), before);
    dialogs().reply(Answer::Yes);
    EXPECT_TRUE(g->deleteCurrentRow());
    // The Cancel attempt left its question at index 0, so index 1 belongs to the confirmed
    // deletion. Asking by value gives an empty entry, and a plain failure, if the second question
    // never came.
    EXPECT_EQ(dialogs().texts().value(1), QStringLiteral("Stergeti inregistrarea ?"));
    EXPECT_EQ(common().scalar(QStringLiteral("SELECT COUNT(*) FROM Package")).toInt(), before - 1);
}

// Letters typed into the weight column must produce a single error dialog, leave row 0 current and
// keep the old number. The wording of the error is left open; its title is what is checked.
TEST_F(NomenclatureEditor, TextInANumberColumnIsADataErrorAndTheRowStays) {
    auto* f = openKind(5);
    auto* g = f->grid();
    ASSERT_TRUE(g->setCurrentCell(0, 3));
    const double mass = f->rows()->value(3).toDouble();
    type(g, QStringLiteral("abc"));
    key(g, Qt::Key_Return);
    ASSERT_EQ(dialogs().records().size(), 1);
    EXPECT_EQ(dialogs().records().front().title, QStringLiteral("EROARE"));
    EXPECT_EQ(g->currentRowNumber(), 0);
    EXPECT_EQ(f->rows()->value(3).toDouble(), mass);
}

// One grid row is fed by two tables. A single commit has to update Reports from column 2 and
// REPORTS_SEL from column 3, both for the same REP_ID, which is 1 on the first row.
TEST_F(NomenclatureEditor, ReportNamesSaveBothDescriptionsToTheirTables) {
    auto* f = openKind(13);
    auto* g = f->grid();
    ASSERT_TRUE(g->setCurrentCell(0, 2));
    // The id and the name are locked because the two descriptions are the editable part of a
    // report row.
    EXPECT_TRUE(g->gridColumn(0).locked && g->gridColumn(1).locked);
    ASSERT_TRUE(g->setCellValue(2, QStringLiteral("Descriere noua")));
    ASSERT_TRUE(g->setCellValue(3, QStringLiteral("Detalii noi")));
    ASSERT_TRUE(g->commitRow());
    EXPECT_EQ(common().scalar(QStringLiteral("SELECT REP_DESC FROM Reports WHERE REP_ID = 1")).toString(),
              QStringLiteral("Descriere noua"));
    EXPECT_EQ(common()
                  .scalar(QStringLiteral("SELECT REP_DESCRIPTION FROM REPORTS_SEL WHERE REP_ID = 1"))
                  .toString(),
              QStringLiteral("Detalii noi"));
}

// The second connection plays the other user. In both halves it writes after the window has read
// the row, so the window holds an outdated copy when it saves.
TEST_F(NomenclatureEditor, TwoUsersChangingOnePartner) {
    company().execute(QStringLiteral("INSERT INTO Furnizori (Cod_Partener, Nume_Partener, Oras_Partener) "
                                     "VALUES ('P1', 'Alfa', 'Cluj')"));
    platform::db::Connection other = open(QString::fromLatin1(Company));
    // The same field: the second save is refused and the first value stays.
    auto* f = openKind(2);
    auto* g = f->grid();
    // The window still has Alfa as the name it read, while the table now says Beta. Saving Gama
    // must therefore fail; otherwise the other user's change would be lost without notice.
    other.execute(QStringLiteral("UPDATE Furnizori SET Nume_Partener = 'Beta' WHERE Cod_Partener = 'P1'"));
    ASSERT_TRUE(g->setCurrentCell(0, 1));
    ASSERT_TRUE(g->setCellValue(1, QStringLiteral("Gama")));
    EXPECT_FALSE(g->commitRow());
    ASSERT_EQ(dialogs().records().size(), 1);
    EXPECT_EQ(dialogs().records().front().title, QStringLiteral("EROARE"));
    EXPECT_EQ(company().scalar(QStringLiteral("SELECT Nume_Partener FROM Furnizori")).toString(),
              QStringLiteral("Beta"));
    // The refused Gama is dropped before the window closes, so the second half starts without a
    // pending change.
    g->discardRowChanges();
    registry().unload(f);

    // Different fields: both land.
    f = openKind(2);
    g = f->grid();
    // Here the window read Beta and Cluj, then the city becomes Iasi behind its back. Saving the
    // name Delta must write the changed field alone: a save of the full row would put Cluj back.
    other.execute(QStringLiteral("UPDATE Furnizori SET Oras_Partener = 'Iasi' WHERE Cod_Partener = 'P1'"));
    ASSERT_TRUE(g->setCurrentCell(0, 1));
    ASSERT_TRUE(g->setCellValue(1, QStringLiteral("Delta")));
    EXPECT_TRUE(g->commitRow());
    auto row = company().query(QStringLiteral("SELECT Nume_Partener, Oras_Partener FROM Furnizori"));
    EXPECT_EQ(row->value(0).toString(), QStringLiteral("Delta"));
    EXPECT_EQ(row->value(1).toString(), QStringLiteral("Iasi"));
}

TEST_F(NomenclatureEditor, SearchAndHeadingClicks) {
    // The search runs on the database the kind reads: exchange rates on the common one.
    for (const auto& [kind, onCommon] : QList<std::pair<int, bool>>{{4, true}, {2, false}, {6, false}}) {
        SCOPED_TRACE(kind);
        auto* f = openKind(kind);
        // Queued before the key press, so the search window is closed from the next event loop
        // that runs. The test goes on even if opening that window waits until it is closed.
        QTimer::singleShot(0, [] { registry().unload(QStringLiteral("FRM_cautare")); });
        QTest::keyClick(f->grid(), Qt::Key_F, Qt::ControlModifier);
        QApplication::processEvents();
        // The request stays in the shared state after the search window is gone, so it can be read
        // here: which database, which query and which grid to search.
        const core::SharedState& r = core::shared();
        EXPECT_EQ(r.Search_On_Common_Db, onCommon);
        EXPECT_EQ(r.Search_Source_Sql, f->currentQuery());
        EXPECT_EQ(r.Search_Grid, f->grid());
        registry().unload(f);
    }
    // Left over from the last pass of the loop, kind 6, where the search started from the first
    // column, Seria.
    EXPECT_EQ(core::shared().Search_Field, QStringLiteral("Seria"));
    EXPECT_TRUE(platform::forms::stubLog().contains(QStringLiteral("FRM_cautare:Load")));

    // A number column is searched all the same, after a warning.
    auto* f = openKind(5);
    ASSERT_TRUE(f->grid()->setCurrentCell(0, 3));
    QTimer::singleShot(0, [] { registry().unload(QStringLiteral("FRM_cautare")); });
    QTest::keyClick(f->grid(), Qt::Key_F, Qt::ControlModifier);
    // The warning does not stop the search: the field of column 3 is still handed over, as the
    // check after this one shows.
    EXPECT_EQ(dialogs().lines(), QStringList{QStringLiteral("Mesaj | In aceasta coloana cautarea nu se poate "
                                                            "realiza, rezultate obtinute inexacte")});
    EXPECT_EQ(core::shared().Search_Field, QStringLiteral("Greutate"));
    // Packages stay as they are on a heading click.
    const QString query = f->currentQuery();
    // Sorting is a no-op for this kind, so the query text must be the same before and after.
    f->sortByColumn(1);
    EXPECT_EQ(f->currentQuery(), query);
    registry().unload(f);

    // Operation kinds re-read sorted by the clicked column, until all rows are read again.
    f = openKind(1);
    f->sortByColumn(1);
    EXPECT_EQ(f->currentQuery(), QStringLiteral("SELECT * FROM Tip_Operatiune ORDER BY Descriere_OP"));
    // EXT comes first under both orders, so the query text, not this row, tells the two sorts
    // apart; the row confirms that the data was read again.
    EXPECT_EQ(f->rows()->value(0).toString(), QStringLiteral("EXT"));
    f->readAllRows();
    EXPECT_EQ(f->currentQuery(), QStringLiteral("SELECT * FROM Tip_Operatiune ORDER BY Cod_OP"));
    EXPECT_EQ(f->rows()->value(0).toString(), QStringLiteral("EXT"));
    // Re-reading must not reset the grid's columns to plain field names; the caption set for this
    // kind is still there.
    EXPECT_EQ(f->grid()->gridColumn(2).caption, QStringLiteral("INTRASTAT"));

    // A column whose field is no plain name never reaches the ORDER BY.
    for (const QString& field : {QStringLiteral("Cod_OP; DELETE FROM Tip_Operatiune"),
                                 QStringLiteral("(SELECT 1)"), QStringLiteral("Cod_OP DESC")}) {
        SCOPED_TRACE(field.toStdString());
        // The sort takes its field from the grid column, so the bad name is planted there. Each
        // one would change the statement if it were pasted in as it stands: a second command, a
        // subquery, or a reversed order.
        f->grid()->changeColumn(1, [&field](platform::grid::GridColumn& c) { c.dataField = field; });
        f->sortByColumn(1);
        // The rejected field leaves the query exactly as readAllRows set it, with its own ORDER BY
        // Cod_OP.
        EXPECT_EQ(f->currentQuery(), QStringLiteral("SELECT * FROM Tip_Operatiune ORDER BY Cod_OP"));
    }
}

} // namespace
} // namespace qo::test

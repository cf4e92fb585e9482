// The accounting operation kinds over the real common database: the kinds with the entries of the current
// one, the journal check, the VAT flag stored as 0, the questions before a delete and the window's own
// connection.
#include "reference_support.h"
#include "support/window_wait.h"

#include "platform/db/header_lines.h"
#include "platform/dialogs/dialog_recorder.h"
#include "platform/grid/recordset_model.h"
#include "reference/frm_fel_op_conta.h"

#include <gtest/gtest.h>

namespace qo::test {
namespace {

using core::shared;
using platform::dialogs::Answer;
using platform::dialogs::Buttons;
using platform::dialogs::Icon;
using platform::forms::registry;
using platform::grid::Grid;
using reference::Frm_Fel_Op_Conta;

// Drives the accounting operations window against the common database and checks both what its
// recordsets hold and what reached the tables. The kinds are the parent recordset and the entries
// its child, so moving the current row of the kinds grid changes which entries the child holds.
// The window connects while it loads, which is why the descriptor and the seeded rows must be in
// place before openWindow(). Messages go to a recorder that also supplies the answers, so tests
// that run several cases clear it between them.
class OperationKinds : public ReferenceTest {
protected:
    void SetUp() override {
        ReferenceTest::SetUp();
        // The window opens its own connection from this descriptor. The tests read back through
        // common(), so they see what was really written and not just the window's own rows.
        shared().Common_Connection_Descriptor = access(QLatin1String(platform::db::CommonDatabase));
        // V1 goes in before C1, the reverse of the order the journal list must show, so insertion
        // order cannot pass for sorting.
        common().executeScript(
            QStringLiteral("INSERT INTO Jurnale_TVA (Cod_Jurnal, Descriere_Jurnal, Vanzari) VALUES "
                           "('V1', 'Jurnal vanzari', 1), ('C1', 'Jurnal cumparari', 0);"));
    }
    void TearDown() override {
        discardWindows();
        ReferenceTest::TearDown();
    }

    // Three kinds: A with two entries, B with one whose VAT flag was never set, C with none.
    void seedKinds() {
        // The entries are inserted by position: kind code, debit account, second account, VAT
        // flag, journal code. The tests address the same fields as columns 0 to 4.
        common().executeScript(QStringLiteral(
            "INSERT INTO OP_CONTA (OP_CONTA, Descriere_generala) VALUES ('A', 'Achizitii'), "
            "('B', 'Vanzari'), ('C', 'Diverse');"
            "INSERT INTO OP_CONTA_DETALIU VALUES ('A', '371', '401', 1, 'C1'), ('A', '4426', '401', 1, 'C1'),"
            " ('B', '411', '707', NULL, NULL);"));
    }

    // Returns the window even when its database could not be opened. operations() is then null, so
    // callers assert on it before using kinds() or entries(), which dereference it unchecked.
    Frm_Fel_Op_Conta* openWindow() {
        auto* f = registry().load<Frm_Fel_Op_Conta>(QLatin1String(Frm_Fel_Op_Conta::Name));
        registry().show(f);
        QApplication::processEvents();
        return f;
    }
    static platform::db::Recordset& kinds(Frm_Fel_Op_Conta* f) { return *f->operations()->parent(); }
    static platform::db::Recordset& entries(Frm_Fel_Op_Conta* f) { return *f->operations()->child(); }
    // The kinds grid's row of a code.
    static int rowOf(Frm_Fel_Op_Conta* f, const char* code) {
        // The index found in the recordset is used as the grid's row, which relies on both keeping
        // the same order. The comparison is case-sensitive, and a missing code gives -1.
        for (qsizetype i = 0; i < kinds(f).recordCount(); ++i)
            if (kinds(f).rowAt(i).value(0).toString() == QLatin1String(code))
                return int(i);
        return -1;
    }
    static QStringList debitAccounts(Frm_Fel_Op_Conta* f) {
        // Sorted as text, so the expected lists do not depend on the order in which the entries
        // were read.
        QStringList out = column(entries(f), 1);
        out.sort();
        return out;
    }
    // An open cell editor takes the keys, otherwise the grid does. type() asks again for each
    // character because the first one can open the editor.
    static QWidget* keyTarget(Grid* g) { return g->cellEditor() ? g->cellEditor() : g; }
    static void type(Grid* g, const QString& text) {
        for (QChar c : text)
            QTest::keyClick(keyTarget(g), c.toLatin1());
        QApplication::processEvents();
    }
    static void key(Grid* g, Qt::Key k) {
        QTest::keyClick(keyTarget(g), k);
        QApplication::processEvents();
    }
};

TEST_F(OperationKinds, AnEmptyTableShowsOneNewEmptyKind) {
    auto* f = openWindow();
    ASSERT_NE(f->operations(), nullptr) << dialogs().lines().join(QLatin1Char(';')).toStdString();
    EXPECT_TRUE(f->hasOwnConnection());
    // The row being added counts as a record, so an empty table gives 1 here and not 0.
    EXPECT_EQ(kinds(f).recordCount(), 1);
    EXPECT_EQ(kinds(f).editMode(), platform::db::EditMode::Add);
    EXPECT_TRUE(kinds(f).value(0).isNull());
    EXPECT_EQ(f->kindsGrid()->currentRowNumber(), 0);
    EXPECT_EQ(entries(f).recordCount(), 0);
    // The journal list, sales journals last, shows code and description only.
    const auto& list = f->entriesGrid()->gridColumn(4).dropDownColumns;
    // Must stop the test on a mismatch, since the checks below index up to list[5].
    ASSERT_EQ(list.size(), 6);
    EXPECT_EQ(list[0].caption, QStringLiteral("COD"));
    EXPECT_EQ(list[1].caption, QStringLiteral("DESCRIERE"));
    EXPECT_FALSE(list[2].visible || list[5].visible);
    EXPECT_EQ(column(*f->journals(), 0), (QStringList{QStringLiteral("C1"), QStringLiteral("V1")}));
    EXPECT_TRUE(dialogs().records().isEmpty());
}

TEST_F(OperationKinds, MovingToAnotherKindShowsItsEntries) {
    seedKinds();
    auto* f = openWindow();
    ASSERT_NE(f->operations(), nullptr);
    EXPECT_EQ(kinds(f).recordCount(), 3);
    struct Case {
        const char* kind;
        QStringList debits;
    };
    // The order goes from one entry to none and then to two, so entries left over from the
    // previous kind would show up.
    const QList<Case> cases = {
        {"B", {QStringLiteral("411")}}, {"C", {}}, {"A", {QStringLiteral("371"), QStringLiteral("4426")}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        ASSERT_TRUE(f->kindsGrid()->setCurrentCell(rowOf(f, c.kind), 1));
        QApplication::processEvents();
        EXPECT_EQ(debitAccounts(f), c.debits);
        // The grid's model is counted apart from the recordset, to catch a grid that still shows
        // the rows of the kind before.
        EXPECT_EQ(f->entriesGrid()->recordsetModel()->dataRowCount(), c.debits.size());
    }
}

// A kind typed into the new row is written as the focus goes to the entries grid; an entry added there
// belongs to it and, its VAT flag never touched, holds 0 in the recordset's row and in the table.
TEST_F(OperationKinds, ANewKindAndItsFirstEntry) {
    auto* f = openWindow();
    ASSERT_NE(f->operations(), nullptr);
    Grid* g = f->kindsGrid();
    // Leaving this grid is what writes the new kind, so it must hold the focus first. The test
    // never commits the kind itself.
    g->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(g->setCellValue(0, QStringLiteral("IMP")));
    ASSERT_TRUE(g->setCellValue(1, QStringLiteral("Importuri")));
    f->entriesGrid()->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(kinds(f).editMode(), platform::db::EditMode::None);
    EXPECT_EQ(common()
                  .scalar(QStringLiteral("SELECT Descriere_generala FROM OP_CONTA WHERE OP_CONTA = 'IMP'"))
                  .toString(),
              QStringLiteral("Importuri"));

    Grid* e = f->entriesGrid();
    ASSERT_TRUE(e->setCurrentCell(0, 1)); // the new-row line
    ASSERT_TRUE(e->setCellValue(1, QStringLiteral("371")));
    ASSERT_TRUE(e->setCellValue(2, QStringLiteral("401")));
    ASSERT_TRUE(e->commitRow()) << dialogs().lines().join(QLatin1Char(';')).toStdString();
    EXPECT_EQ(entries(f).recordCount(), 1);
    // The test sets only columns 1 and 2; the code in column 0 comes from the current kind.
    EXPECT_EQ(entries(f).value(0).toString(), QStringLiteral("IMP"));
    // Checked apart from the value, because toInt() on a null variant also gives 0.
    EXPECT_FALSE(entries(f).value(3).isNull());
    EXPECT_EQ(entries(f).value(3).toInt(), 0);
    EXPECT_EQ(
        common()
            .scalar(QStringLiteral("SELECT Operatiune_TVA FROM OP_CONTA_DETALIU WHERE OP_CONTA_DETALIU = "
                                   "'IMP' AND Cont_Debitor = '371'"))
            .toInt(),
        0);
    EXPECT_TRUE(dialogs().records().isEmpty()) << dialogs().lines().join(QLatin1Char(';')).toStdString();
}

// An entry written elsewhere without its VAT flag gets 0 when the grid stores it again.
TEST_F(OperationKinds, AStoredEntryWithoutItsVatFlagGetsZero) {
    seedKinds();
    auto* f = openWindow();
    ASSERT_NE(f->operations(), nullptr);
    ASSERT_TRUE(f->kindsGrid()->setCurrentCell(rowOf(f, "B"), 0));
    Grid* e = f->entriesGrid();
    ASSERT_TRUE(e->setCurrentCell(0, 1));
    // Changing 411 to 4111 gives commitRow() something to store and leaves the flag untouched. The
    // new account also identifies the row in the query below.
    ASSERT_TRUE(e->setCellValue(1, QStringLiteral("4111")));
    ASSERT_TRUE(e->commitRow()) << dialogs().lines().join(QLatin1Char(';')).toStdString();
    EXPECT_FALSE(entries(f).value(3).isNull());
    EXPECT_EQ(entries(f).value(3).toInt(), 0);
    const QVariant stored = common().scalar(
        QStringLiteral("SELECT Operatiune_TVA FROM OP_CONTA_DETALIU WHERE Cont_Debitor = '4111'"));
    EXPECT_FALSE(stored.isNull());
    EXPECT_EQ(stored.toInt(), 0);
}

TEST_F(OperationKinds, TheJournalMustBeTheListsCurrentCode) {
    seedKinds();
    struct Case {
        const char* typed;
        bool accepted;
    };
    // Letter case does not matter, but the whole code does: V is only the beginning of V1 and is
    // refused just like X.
    const QList<Case> cases = {{"v1", true}, {"V1", true}, {"X", false}, {"V", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // A refused code leaves its editor open, so each case starts with a new window and an
        // empty recorder.
        discardWindows();
        dialogs().clear();
        auto* f = openWindow();
        ASSERT_NE(f->operations(), nullptr);
        ASSERT_TRUE(f->kindsGrid()->setCurrentCell(rowOf(f, "B"), 0));
        Grid* e = f->entriesGrid();
        e->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(e->setCurrentCell(0, 4));
        // Typed key by key and ended with Return, so that the check runs as it does for a user
        // leaving the cell.
        type(e, QString::fromLatin1(c.typed));
        key(e, Qt::Key_Return);
        QApplication::processEvents();
        if (c.accepted) {
            EXPECT_TRUE(dialogs().records().isEmpty())
                << dialogs().lines().join(QLatin1Char(';')).toStdString();
            // Upper-cased because the test accepts either the typed v1 or the list's V1 as the
            // value kept.
            EXPECT_EQ(entries(f).value(4).toString().toUpper(), QStringLiteral("V1"));
        } else {
            ASSERT_EQ(dialogs().records().size(), 1);
            const auto& m = dialogs().records().front();
            EXPECT_EQ(m.line(), QStringLiteral("Mesaj | Selectati o valoare din lista"));
            EXPECT_EQ(m.icon, Icon::Critical);
            EXPECT_TRUE(e->isEditing());
            EXPECT_TRUE(e->dropDownPopup() && e->dropDownPopup()->isVisible());
            // Also relies on the codes accepted in the earlier cases not having been stored, since
            // every case uses the same entry of B.
            EXPECT_TRUE(entries(f).value(4).isNull());
        }
    }
}

TEST_F(OperationKinds, DeletingAsksFirstAndOnlyYesDeletes) {
    seedKinds();
    struct Case {
        Answer answer;
        bool entriesGrid;
        int kindsLeft;
        int entriesLeft;
    };
    // The cases share one window and their effects add up. No and Cancel leave 3 kinds and 3
    // entries, Yes on an entry removes one of A's two, and Yes on A removes the kind with its
    // remaining entry, leaving 2 kinds and B's single entry.
    const QList<Case> cases = {{Answer::No, false, 3, 3},
                               {Answer::Cancel, true, 3, 3},
                               {Answer::Yes, true, 3, 2},
                               {Answer::Yes, false, 2, 1}};
    auto* f = openWindow();
    ASSERT_NE(f->operations(), nullptr);
    ASSERT_TRUE(f->kindsGrid()->setCurrentCell(rowOf(f, "A"), 0));
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.answer));
        dialogs().clear();
        // The answer must be queued before the deletion, because the question is asked inside
        // deleteCurrentRow().
        dialogs().reply(c.answer);
        Grid* g = c.entriesGrid ? f->entriesGrid() : f->kindsGrid();
        ASSERT_TRUE(g->setCurrentCell(c.entriesGrid ? 0 : rowOf(f, "A"), 1));
        g->deleteCurrentRow();
        QApplication::processEvents();
        ASSERT_EQ(dialogs().records().size(), 1);
        const auto& m = dialogs().records().front();
        EXPECT_EQ(m.text, QStringLiteral("Stergeti inregistrarea ?"));
        EXPECT_EQ(m.icon, Icon::Question);
        EXPECT_EQ(m.buttons, Buttons::YesNoCancel);
        EXPECT_FALSE(m.givenTitle.has_value());
        EXPECT_EQ(common().scalar(QStringLiteral("SELECT COUNT(*) FROM OP_CONTA")).toInt(), c.kindsLeft);
        EXPECT_EQ(common().scalar(QStringLiteral("SELECT COUNT(*) FROM OP_CONTA_DETALIU")).toInt(),
                  c.entriesLeft);
    }
}

// Without its database the window still opens, empty and silent.
TEST_F(OperationKinds, WithoutItsDatabaseTheWindowOpensEmpty) {
    // Has to precede openWindow(), as the window reads the descriptor while loading.
    shared().Common_Connection_Descriptor.database = QStringLiteral("Nu_Exista");
    auto* f = openWindow();
    ASSERT_NE(f, nullptr);
    EXPECT_TRUE(f->isVisible());
    EXPECT_FALSE(f->hasOwnConnection());
    EXPECT_EQ(f->operations(), nullptr);
    // The two columns belong to the grid's design, so they are there without a recordset.
    EXPECT_EQ(f->kindsGrid()->gridColumnCount(), 2);
    EXPECT_TRUE(dialogs().records().isEmpty());
}

} // namespace
} // namespace qo::test

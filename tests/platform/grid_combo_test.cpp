// The multi-column combo: its current row follows the text, hidden columns, a shared list, and the
// refusal of typed text that matches no row.
#include "forms_support.h"
#include "recordset_rows.h"

#include "platform/grid/multi_column_combo.h"

#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace qo::test {
namespace {

using platform::grid::GridColumn;
using platform::grid::MultiColumnCombo;

// Code, name, and two hidden columns (a rate and a flag).
std::shared_ptr<Recordset> countries() {
    // The fields stand in the same order as the columns of countryColumns(), so column(1) is the
    // name, column(2) the rate and column(3) the flag. Reordering either list alone would upset
    // the numbers the tests use.
    RecordsetBuilder b({fieldOf("Cod", ado::VarChar, 2), fieldOf("Denumire", ado::VarChar, 30),
                        fieldOf("Curs", ado::Double), fieldOf("UE", ado::Boolean)});
    const struct {
        const char* code;
        const char* name;
        double rate;
        int eu;
    } rows[] = {{"RO", "Romania", 1, 1}, {"DE", "Germania", 4.97, 1}, {"TR", "Turcia", 0.15, 0}};
    // Values are appended in field order and endRow() closes the record. The order of the table
    // gives the row numbers the tests expect: RO is 0, DE is 1, TR is 2.
    for (const auto& r : rows) {
        b.appendText(QString::fromLatin1(r.code));
        b.appendText(QString::fromLatin1(r.name));
        b.appendDouble(r.rate);
        b.appendInt(r.eu);
        b.endRow();
    }
    return b.finish();
}

QList<GridColumn> countryColumns() {
    GridColumn rate = GridColumn::forField(QStringLiteral("Curs"));
    rate.visible = false;
    GridColumn eu = GridColumn::forField(QStringLiteral("UE"));
    eu.visible = false;
    eu.checkBox = true;
    return {GridColumn::forField(QStringLiteral("Cod"), QStringLiteral("Cod"), 500),
            GridColumn::forField(QStringLiteral("Denumire"), QStringLiteral("Tara"), 2000), rate, eu};
}

// Stacks the combo over a plain line edit, so that Tab has somewhere to go once the combo lets the
// focus leave.
class ComboForm : public platform::forms::Form {
public:
    ComboForm() {
        auto* layout = new QVBoxLayout(this);
        combo = new MultiColumnCombo(this);
        // onLoad() hands the same names to declareControls(), so a renamed control has to change
        // in both places.
        combo->setObjectName(QStringLiteral("CMB_Tara"));
        next = new QLineEdit(this);
        next->setObjectName(QStringLiteral("TXT_Next"));
        layout->addWidget(combo);
        layout->addWidget(next);
    }
    void onLoad() override {
        declareControls({"CMB_Tara", "TXT_Next"});
        combo->attachValidation(*this);
    }
    MultiColumnCombo* combo;
    QLineEdit* next;
};

class GridCombo : public FormsTest {};

TEST_F(GridCombo, CurrentRowFollowsTheText) {
    // Row -1 means that no row matches. Leaving is refused only for typed, non-empty text without
    // a row: "zz" when typed is held, while "XX" set by code and a typed empty text may leave.
    struct Case {
        const char* text;
        bool typed;
        int row;
        bool mayLeave;
    };
    const Case cases[] = {
        {"DE", false, 1, true}, {"de", false, 1, true},  {"XX", false, -1, true},
        {"tr", true, 2, true},  {"zz", true, -1, false}, {"", true, -1, true},
    };
    auto list = countries();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new combo for each case keeps the typed state of one case out of the next, while the
        // list itself is shared by them.
        MultiColumnCombo combo;
        combo.setListColumns(countryColumns());
        combo.setList(list);
        combo.show();
        if (c.typed) {
            // Starts from a matched row and selects its text, so that the keys replace it. Without
            // the selection "tr" would be added to "RO" instead of standing alone.
            combo.setText(QStringLiteral("RO"));
            combo.lineEdit()->selectAll();
            if (*c.text)
                QTest::keyClicks(combo.lineEdit(), QString::fromLatin1(c.text));
            else
                QTest::keyClick(combo.lineEdit(), Qt::Key_Backspace);
            EXPECT_TRUE(combo.changedSinceShown());
        } else {
            combo.setText(QString::fromLatin1(c.text));
            // "de" finds the row of "DE" but is not rewritten in the list's spelling.
            EXPECT_EQ(combo.text(), QString::fromLatin1(c.text)) << "text set by code stays";
        }
        EXPECT_EQ(combo.currentRow(), c.row);
        EXPECT_EQ(combo.acceptsLeaving(), c.mayLeave);
    }
}

TEST_F(GridCombo, HiddenColumnsAreReadAndNotShown) {
    MultiColumnCombo combo;
    combo.setListColumns(countryColumns());
    combo.setList(countries());
    combo.setText(QStringLiteral("de"));
    EXPECT_EQ(combo.column(1).toString(), "Germania");
    EXPECT_DOUBLE_EQ(combo.column(2).toDouble(), 4.97);
    EXPECT_TRUE(combo.column(3).toBool());
    EXPECT_TRUE(combo.listView()->isColumnHidden(2));
    EXPECT_FALSE(combo.listView()->isColumnHidden(1));
    // With no current row there is nothing to read, so column() gives an invalid QVariant and not
    // a value left from "de".
    combo.setText(QStringLiteral("??"));
    EXPECT_FALSE(combo.column(1).isValid());
}

TEST_F(GridCombo, TwoCombosOnOneListKeepTheirOwnRows) {
    auto list = countries();
    MultiColumnCombo buyer, seller;
    for (auto* c : {&buyer, &seller}) {
        c->setListColumns(countryColumns());
        c->setList(list);
    }
    buyer.setText(QStringLiteral("TR"));
    seller.setText(QStringLiteral("RO"));
    EXPECT_EQ(buyer.currentRow(), 2);
    EXPECT_EQ(seller.currentRow(), 0);
    EXPECT_EQ(buyer.column(1).toString(), "Turcia");
    // Record positions count from 1, so this is still the first record although the buyer stands
    // on row 2. A combo that moved the shared recordset to find its row would fail here.
    EXPECT_EQ(list->absolutePosition(), 1) << "the list's own position is nobody's current row";
}

TEST_F(GridCombo, TextSetByCodeSurvivesAListThatComesLater) {
    MultiColumnCombo combo;
    combo.setText(QStringLiteral("DE"));
    // Without a list no row can match, yet the text is kept; setList() below then finds row 1 for
    // it without another setText().
    EXPECT_EQ(combo.currentRow(), -1);
    combo.setListColumns(countryColumns());
    combo.setList(countries());
    EXPECT_EQ(combo.text(), "DE");
    EXPECT_EQ(combo.currentRow(), 1);
}

TEST_F(GridCombo, ListOpensWhileTypingAndTypingGoesOn) {
    MultiColumnCombo combo;
    combo.setListColumns(countryColumns());
    combo.setList(countries());
    combo.setOpenWhileTyping(true);
    combo.show();
    combo.setFocus();
    QTest::keyClick(combo.lineEdit(), 'd');
    ASSERT_TRUE(combo.listView()->isVisible());
    // The key goes to the list and not to the line edit. The "e" must join the "d" already typed,
    // and the highlighted row must follow to 1.
    QTest::keyClick(combo.listView(), 'e'); // the open list hands characters on to the text
    EXPECT_EQ(combo.text().toUpper(), "DE");
    EXPECT_EQ(combo.currentRow(), 1);
    EXPECT_EQ(combo.listView()->currentIndex().row(), 1);
    combo.hidePopup();
}

TEST_F(GridCombo, LeavingWithUnmatchedTypedTextIsRefused) {
    platform::forms::registry().registerForm<ComboForm>(QStringLiteral("Frm_Combo"));
    auto* form = platform::forms::registry().load<ComboForm>(QStringLiteral("Frm_Combo"));
    ASSERT_NE(form, nullptr);
    form->combo->setListColumns(countryColumns());
    form->combo->setList(countries());
    platform::forms::registry().show(form);
    // Focus follows the active window, so focusWidget() below can be relied on only after the form
    // has become active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    form->combo->setFocus();
    // Keys go where the program sends them: to the focused control.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("QQ"));
    // "QQ" was typed and matches no row, so Tab must leave the focus on the combo.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form->combo);
    // Selecting first makes "ro" replace the refused "QQ"; otherwise the text would be "QQro",
    // which matches nothing either.
    form->combo->lineEdit()->selectAll();
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ro"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), form->next);
    EXPECT_EQ(form->combo->column(1).toString(), "Romania");
}

} // namespace
} // namespace qo::test

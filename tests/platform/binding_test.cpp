/*
 * Checks that form controls and the current row of a recordset stay in step through a Binder. The
 * fixture ties five widgets to a two-row recordset held in memory, and each test acts on one side
 * and reads the other. Typing goes straight into the edit buffer of the row; update() or a move to
 * another row commits it, and cancelUpdate() drops it and repaints the controls. The expected
 * texts depend on the Romanian default locale that the shared main sets before the tests run.
 */
#include "platform/binding/binder.h"
#include "platform/core/error.h"
#include "platform/grid/multi_column_combo.h"
#include "platform/numbers/decimal.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace db = qo::platform::db;
using qo::platform::binding::Binder;

namespace {

db::FieldInfo field(const char* name, int type, int size = 0, int precision = 0, int scale = 0) {
    db::FieldInfo f;
    f.name = QString::fromLatin1(name);
    f.adoType = type;
    f.definedSize = size;
    f.precision = precision;
    f.scale = scale;
    return f;
}

// Two articles, writable in memory.
std::shared_ptr<db::Recordset> articles(const QString& firstName = QStringLiteral("Surub")) {
    // The order of the columns matters: values are appended in this order, and some tests address
    // a column by index, where 0 is Nume, 1 is Pret and 2 is Data.
    db::RecordsetBuilder b({field("Nume", db::ado::VarChar, 10), field("Pret", db::ado::Numeric, 19, 18, 2),
                            field("Data", db::ado::Date), field("Activ", db::ado::Boolean),
                            field("Nota", db::ado::LongVarChar)});
    b.appendText(firstName);
    b.appendValue(QVariant::fromValue(*qo::Decimal::fromString(QStringLiteral("1.50"))));
    b.appendDate(QDate(2024, 3, 5));
    b.appendInt(1);
    b.appendText(QStringLiteral("rand 1\r\nrand 2"));
    b.endRow();
    // The second row leaves price, date and note Null, so a move onto it has to blank controls
    // that the first row had filled.
    b.appendText(QStringLiteral("Piulita"));
    b.appendNull();
    b.appendNull();
    b.appendInt(0);
    b.appendNull();
    b.endRow();
    auto rs = b.finish();
    rs->setDetached();
    return rs;
}

class Binding : public ::testing::Test {
protected:
    void SetUp() override {
        rs = articles();
        binder = std::make_unique<Binder>(rs);
        // Bound in lower case although the column is Nume, so the field lookup has to ignore case.
        binder->bind(&name, QStringLiteral("nume"));
        binder->bind(&price, QStringLiteral("Pret"));
        binder->bind(&day, QStringLiteral("Data"));
        binder->bind(&active, QStringLiteral("Activ"));
        binder->bind(&note, QStringLiteral("Nota"));
    }

    std::shared_ptr<db::Recordset> rs;
    QLineEdit name, price, day;
    QCheckBox active;
    QPlainTextEdit note;
    // Declared last, so it is destroyed first, while the widgets whose addresses it was given
    // still exist.
    std::unique_ptr<Binder> binder;
};

} // namespace

TEST_F(Binding, ControlsShowTheCurrentRowOnBindMoveAndRequery) {
    EXPECT_EQ(name.text(), QStringLiteral("Surub"));
    // The stored 1.50 loses its trailing zero and gets the decimal comma of the locale.
    EXPECT_EQ(price.text(), QStringLiteral("1,5"));
    EXPECT_EQ(day.text(), QStringLiteral("05.03.2024"));
    EXPECT_EQ(active.checkState(), Qt::Checked);
    // The field holds CR LF, while the control works with a bare line feed.
    EXPECT_EQ(note.toPlainText(), QStringLiteral("rand 1\nrand 2"));

    rs->moveNext();
    EXPECT_EQ(name.text(), QStringLiteral("Piulita"));
    EXPECT_EQ(price.text(), QString());
    EXPECT_EQ(day.text(), QString());
    EXPECT_EQ(active.checkState(), Qt::Unchecked);

    // The second row is current when the requery runs. The controls must then show the first of
    // the replaced rows without being bound again.
    rs->setRequerySource([] { return articles(QStringLiteral("Cui")); });
    rs->requery();
    EXPECT_EQ(name.text(), QStringLiteral("Cui"));

    binder->setRecordset(nullptr);
    EXPECT_EQ(name.text(), QString());
}

TEST_F(Binding, EveryChangeGoesIntoTheRowBufferAtOnce) {
    struct Case {
        std::function<void()> change;
        const char* field;
        QVariant expected;
    };
    // The cases run in order on one row with no update() between them, so the edits pile up in a
    // single buffer. The day 1.2.2025 reads as 1 February, and the note gets its CR LF back on the
    // way in.
    const Case cases[] = {
        {[&] { name.setText(QStringLiteral("Bolt")); }, "Nume", QStringLiteral("Bolt")},
        {[&] { price.setText(QStringLiteral("2,25")); }, "Pret",
         QVariant::fromValue(*qo::Decimal::fromString(QStringLiteral("2.25")))},
        {[&] { day.setText(QStringLiteral("1.2.2025")); }, "Data", QDate(2025, 2, 1)},
        {[&] { active.setCheckState(Qt::Unchecked); }, "Activ", false},
        {[&] { note.setPlainText(QStringLiteral("a\nb")); }, "Nota", QStringLiteral("a\r\nb")},
        {[&] { name.setText(QString()); }, "Nume", QString(QLatin1String(""))}, // text keeps ""
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        c.change();
        EXPECT_EQ(rs->value(QString::fromLatin1(c.field)), c.expected);
    }
    EXPECT_EQ(rs->editMode(), db::EditMode::InProgress);

    // "" is Null for a field that holds no text.
    price.setText(QString());
    // A lone space counts as blank too, so the date becomes Null and is not refused as unreadable.
    day.setText(QStringLiteral(" "));
    EXPECT_TRUE(rs->isNull(1));
    EXPECT_TRUE(rs->isNull(2));
    rs->update();
    // After update() the original value is the saved one, which shows that the Null was committed
    // and not just buffered.
    EXPECT_TRUE(rs->originalValue(QStringLiteral("Pret")).isNull());
}

TEST_F(Binding, ATextThatDoesNotConvertStaysAndStopsTheSave) {
    price.setText(QStringLiteral("doi lei"));
    EXPECT_EQ(price.text(), QStringLiteral("doi lei"));
    // Even a refused text puts the row into edit, which is what lets the later update() stop on
    // it.
    EXPECT_EQ(rs->editMode(), db::EditMode::InProgress);
    name.setText(QStringLiteral("Alt nume")); // another field's change keeps the refused text
    EXPECT_EQ(price.text(), QStringLiteral("doi lei"));
    try {
        rs->update();
        FAIL() << "a row with a refused text was saved";
    } catch (const qo::Error& e) {
        EXPECT_EQ(e.number(), qo::err::FieldValue);
    }
    // A readable text replaces the refused one, so the same update() now passes.
    price.setText(QStringLiteral("3"));
    rs->update();
    EXPECT_EQ(rs->originalValue(QStringLiteral("Pret")).value<qo::Decimal>().toString(), QStringLiteral("3"));
    EXPECT_EQ(price.text(), QStringLiteral("3"));

    // Cancelling drops the refused text too.
    price.setText(QStringLiteral("x"));
    rs->cancelUpdate();
    EXPECT_EQ(price.text(), QStringLiteral("3"));
    EXPECT_EQ(rs->editMode(), db::EditMode::None);
}

// Under the Romanian conventions a single dot cannot tell a decimal point from a thousands separator:
// the box refuses it rather than store the number ten or a thousand times too large.
TEST_F(Binding, AmbiguousDotsAreRefusedAndGroupedThousandsRead) {
    // Asserted first because the cases below mean something else under a locale with a decimal
    // point.
    ASSERT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
    for (const char* typed : {"12.5", "4.975", "1.5"}) {
        SCOPED_TRACE(typed);
        price.setText(QString::fromLatin1(typed));
        // The refusal surfaces at update(), not while typing. The cancel after it gives the next
        // case a clean row.
        EXPECT_THROW(rs->update(), qo::Error);
        rs->cancelUpdate();
    }
    // The comma settles the meaning: the dot before it must group thousands, so 1.234,5 is read as
    // 1234.5.
    price.setText(QStringLiteral("1.234,5"));
    rs->update();
    EXPECT_EQ(rs->originalValue(QStringLiteral("Pret")).value<qo::Decimal>().toString(),
              QStringLiteral("1234.5"));
}

TEST_F(Binding, ChangedSinceShownIsClearedByEachPull) {
    EXPECT_FALSE(binder->changedSinceShown(&name));
    name.setText(QStringLiteral("Nou"));
    EXPECT_TRUE(binder->changedSinceShown(&name));
    EXPECT_FALSE(binder->changedSinceShown(&price));
    // Repaints the price box alone; the mark on the name box has to survive it.
    rs->setValue(QStringLiteral("Pret"), 4); // a value set by code shows at once
    EXPECT_EQ(price.text(), QStringLiteral("4"));
    EXPECT_TRUE(binder->changedSinceShown(&name));
    rs->moveNext(); // saves the row, then shows the next one
    EXPECT_FALSE(binder->changedSinceShown(&name));
    rs->moveFirst();
    EXPECT_EQ(name.text(), QStringLiteral("Nou"));
    // Shows that the move itself saved the edit, with no explicit update().
    EXPECT_EQ(rs->originalValue(0).toString(), QStringLiteral("Nou"));
}

TEST_F(Binding, CombosAndMultiColumnCombosFollowTheirField) {
    qo::platform::grid::MultiColumnCombo code;
    QComboBox plain;
    plain.setEditable(true);
    // Both combos share a field with a control the fixture has already bound, so two controls now
    // follow Nume and two follow Nota.
    binder->bind(&code, QStringLiteral("Nume"));
    binder->bind(&plain, QStringLiteral("Nota"));
    EXPECT_EQ(code.text(), QStringLiteral("Surub"));
    code.setText(QStringLiteral("Saiba"));
    EXPECT_EQ(rs->value(0).toString(), QStringLiteral("Saiba"));
    EXPECT_EQ(name.text(),
              QStringLiteral("Surub")); // another control of the field is not reloaded while typing
    plain.setEditText(QStringLiteral("notă"));
    EXPECT_EQ(rs->value(QStringLiteral("Nota")).toString(), QStringLiteral("notă"));
    // Cancelling repaints the combo from the saved row, so the typed Saiba is gone.
    rs->cancelUpdate();
    EXPECT_EQ(code.text(), QStringLiteral("Surub"));
}

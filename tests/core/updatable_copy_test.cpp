/*
 * Checks that Make_Updatable_Copy turns a read-only result into a detached recordset that takes
 * edits, new rows and deletions, while the source keeps its rows, order and position. The source
 * is built in memory, so no database is needed.
 */
#include "core/updatable_copy.h"
#include "platform/core/error.h"
#include "platform/numbers/decimal.h"

#include <gtest/gtest.h>

namespace db = qo::platform::db;

namespace {

// A read-only result as a procedure gives it: a computed column and a column of a table.
std::shared_ptr<db::Recordset> procedureResult() {
    // This field names no base table and so stands for a computed column, while Total names its
    // table and column. The copy must accept edits to both.
    db::FieldInfo code;
    code.name = QStringLiteral("Cod");
    code.definedSize = 5;
    db::FieldInfo total;
    total.name = QStringLiteral("Total");
    total.adoType = db::ado::Numeric;
    total.precision = 18;
    total.scale = 2;
    total.baseTable = QStringLiteral("Linii");
    total.baseColumn = QStringLiteral("Total");
    db::RecordsetBuilder b({code, total});
    // The rows are deliberately out of order, so that a sort is visible.
    for (const auto& [c, t] : {std::pair{"B", "2.50"}, std::pair{"A", "1.25"}, std::pair{"C", "3.00"}}) {
        b.appendText(QString::fromLatin1(c));
        b.appendValue(QVariant::fromValue(*qo::Decimal::fromString(QString::fromLatin1(t))));
        b.endRow();
    }
    return b.finish();
}

} // namespace

TEST(UpdatableCopy, EveryFieldOfTheCopyTakesEditsAndTheSourceStaysAsItWas) {
    auto source = procedureResult();
    ASSERT_FALSE(source->isUpdatable());
    // Sorting to A, B, C and moving to C before the copy shows two things: the copy takes over the
    // order, but it starts at its own first row.
    source->sort({QStringLiteral("Cod")});
    source->moveLast();

    auto copy = qo::core::Make_Updatable_Copy(source);
    ASSERT_TRUE(copy->isUpdatable());
    EXPECT_TRUE(copy->isDetached());
    ASSERT_EQ(copy->recordCount(), 3);
    EXPECT_EQ(copy->value(0).toString(), QStringLiteral("A")); // the source's order, from the first row

    // A text with a decimal comma is accepted for the numeric field and becomes 9.99.
    copy->setValue(QStringLiteral("Total"), QStringLiteral("9,99"));
    copy->setValue(0, QStringLiteral("Z"));
    copy->update();
    // From Z, B, C the new row makes Z, B, C, D. Moving to the second row and deleting it removes
    // B, which leaves the three rows counted below.
    copy->addNew();
    copy->setValue(0, QStringLiteral("D"));
    copy->update();
    copy->moveFirst();
    copy->moveNext();
    copy->deleteRow();

    EXPECT_EQ(copy->recordCount(), 3);
    copy->moveFirst();
    EXPECT_EQ(copy->value(0).toString(), QStringLiteral("Z"));
    EXPECT_EQ(copy->value(1).value<qo::Decimal>().toString(), QStringLiteral("9.99"));
    // After update() the edited value is also the original one.
    EXPECT_EQ(copy->originalValue(0).toString(), QStringLiteral("Z"));

    EXPECT_EQ(source->recordCount(), 3);
    EXPECT_EQ(source->value(0).toString(), QStringLiteral("C")); // position kept
    source->moveFirst();
    EXPECT_EQ(source->value(0).toString(), QStringLiteral("A"));
    EXPECT_EQ(source->value(1).value<qo::Decimal>().toString(), QStringLiteral("1.25"));
}

TEST(UpdatableCopy, TheCopyStillRefusesValuesItsFieldsCannotHold) {
    auto copy = qo::core::Make_Updatable_Copy(procedureResult());
    try {
        // Nine characters for a field of size 5: the copy keeps the size limits of the source.
        copy->setValue(0, QStringLiteral("prea lung"));
        FAIL() << "a text over the field's size was taken";
    } catch (const qo::Error& e) {
        EXPECT_EQ(e.number(), qo::err::FieldValue);
    }
    try {
        qo::core::Make_Updatable_Copy(nullptr);
        FAIL() << "a missing source was copied";
    } catch (const qo::Error& e) {
        EXPECT_EQ(e.number(), qo::err::ObjectClosed);
    }
}

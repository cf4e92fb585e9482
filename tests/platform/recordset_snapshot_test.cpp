/*
 * Checks a recordset against rows of known content: typed cells and Nulls, moves between BOF and
 * EOF, sorting, filtering, searching, requery, cloning and change notices. Many cases begin with a
 * fresh fiveRows() set, whose ids 1 to 5 stand in fetch order, so an expected id list reads
 * directly as an order of rows. Others feed a RecordsetBuilder cell by cell, close a row with
 * endRow() and take the set from finish(). Sort, filter and position act on one shared state, so
 * the order of calls inside a case matters.
 */
#include "platform/core/error.h"
#include "platform/core/values.h"
#include "platform/numbers/decimal.h"
#include "recordset_rows.h"
#include "support/error_of.h"

#include <gtest/gtest.h>

using namespace qo::test;
using qo::Error;
namespace err = qo::err;

using qo::test::errorOf;

TEST(RecordsetValues, TypedValuesAndTypedNulls) {
    // A fresh set already stands on its first row, so the reads below need no moveFirst().
    auto rs = fiveRows();
    // Row 1: every type with a value.
    EXPECT_EQ(rs->value(0).metaType().id(), QMetaType::Int);
    EXPECT_EQ(rs->value(QStringLiteral("nume")).toString(), QStringLiteral("O'Brien"));
    EXPECT_DOUBLE_EQ(number(rs->value(2)), 10.5);
    EXPECT_EQ(rs->value(3), QVariant(QDate(2024, 3, 15)));
    EXPECT_EQ(rs->value(4), QVariant(true));
    // Row 2: Nulls keep their column's type.
    rs->moveNext();
    EXPECT_EQ(rs->value(4), QVariant(false));
    // A Null amount still comes as a variant of the decimal type, so a caller can tell the
    // column's type without having a value.
    const QVariant qty = rs->value(QStringLiteral("CANTITATE"));
    EXPECT_TRUE(qo::platform::values::isNull(qty));
    EXPECT_EQ(qty.metaType(), qo::platform::db::decimalMetaType());
    EXPECT_TRUE(rs->isNull(5));
    EXPECT_EQ(rs->value(5).metaType().id(), QMetaType::QString);
    EXPECT_TRUE(rs->value(5).isNull());
    // Row 3: a Null date.
    rs->moveNext();
    EXPECT_EQ(rs->value(3).metaType().id(), QMetaType::QDate);
    EXPECT_TRUE(rs->value(3).isNull());
}

TEST(RecordsetValues, FieldsByNameIgnoringCaseAndTheirErrors) {
    auto rs = fiveRows();
    EXPECT_EQ(rs->fieldIndex(QStringLiteral("cantitate")), 2);
    // Asking for the index of a missing name answers -1 and raises nothing, while reading a value
    // by that same name raises UnknownField further down.
    EXPECT_EQ(rs->fieldIndex(QStringLiteral("Pret")), -1);
    const auto& f = rs->field(QStringLiteral("CANTITATE"));
    EXPECT_EQ(f.name, QStringLiteral("Cantitate"));
    EXPECT_EQ(f.adoType, 131);
    EXPECT_EQ(f.precision, 18);
    EXPECT_EQ(f.scale, 2);
    EXPECT_EQ(f.baseTable, QStringLiteral("Articole"));

    // A join may give two fields one name: the first answers.
    RecordsetBuilder joined(
        {fieldOf("ID", ado::Integer), fieldOf("Denumire", ado::VarChar), fieldOf("id", ado::Integer)});
    // Ignoring case, "Id" fits index 0 ("ID") as well as index 2 ("id"); the answer is 0.
    EXPECT_EQ(joined.finish()->fieldIndex(QStringLiteral("Id")), 0);

    EXPECT_EQ(errorOf([&] { rs->value(QStringLiteral("Pret")); }), err::UnknownField);
    // With six fields the valid indexes are 0 to 5, so 6 is the first one past the end and -1 the
    // first before the start.
    EXPECT_EQ(errorOf([&] { rs->value(6); }), err::UnknownField);
    EXPECT_EQ(errorOf([&] { rs->field(-1); }), err::UnknownField);
    // One move past the last row reaches EOF. Field 0 exists, but there is no row to read it from,
    // so the error is NoCurrentRecord and not UnknownField.
    rs->moveLast();
    rs->moveNext();
    EXPECT_EQ(errorOf([&] { rs->value(0); }), err::NoCurrentRecord);
    EXPECT_EQ(errorOf([&] { rs->bookmark(); }), err::NoCurrentRecord);
}

TEST(RecordsetNavigation, WalksBetweenBofAndEof) {
    auto rs = fiveRows();
    EXPECT_FALSE(rs->bof());
    EXPECT_EQ(rs->absolutePosition(), 1);
    EXPECT_EQ(rs->recordCount(), 5);

    // One step back from the first row is allowed and lands on BOF; a second one raises. The
    // refused move leaves the set at BOF, which is why the next moveNext() arrives at row 1 and
    // not at row 2.
    rs->movePrevious();
    EXPECT_TRUE(rs->bof());
    EXPECT_EQ(rs->absolutePosition(), Recordset::PositionBof);
    EXPECT_EQ(errorOf([&] { rs->movePrevious(); }), err::NoCurrentRecord);
    rs->moveNext();
    EXPECT_EQ(rs->value(0).toInt(), 1);

    rs->moveLast();
    EXPECT_EQ(rs->value(0).toInt(), 5);
    // The far end mirrors BOF: the first step past row 5 gives EOF, the next raises, and one step
    // back returns to row 5.
    rs->moveNext();
    EXPECT_TRUE(rs->eof());
    EXPECT_EQ(rs->absolutePosition(), Recordset::PositionEof);
    EXPECT_EQ(errorOf([&] { rs->moveNext(); }), err::NoCurrentRecord);
    rs->movePrevious();
    EXPECT_EQ(rs->value(0).toInt(), 5);

    rs->setAbsolutePosition(3);
    EXPECT_EQ(rs->value(0).toInt(), 3);
    // Positions count from 1, so with five rows 6 is out of range, although moveNext() may go one
    // step past the last row.
    EXPECT_EQ(errorOf([&] { rs->setAbsolutePosition(6); }), err::NoCurrentRecord);
}

TEST(RecordsetNavigation, EmptyRecordsetIsBothBofAndEof) {
    RecordsetBuilder b({fieldOf("Id", ado::Integer)});
    auto rs = b.finish();
    EXPECT_EQ(rs->recordCount(), 0);
    EXPECT_TRUE(rs->bof());
    EXPECT_TRUE(rs->eof());
    // Moving to either end of an empty set is accepted and changes nothing; a value read is what
    // raises.
    rs->moveFirst();
    rs->moveLast();
    EXPECT_TRUE(rs->bof() && rs->eof());
    // BOF and EOF both hold here, so the position is neither of their two codes but a third one.
    EXPECT_EQ(rs->absolutePosition(), Recordset::PositionUnknown);
    EXPECT_EQ(errorOf([&] { rs->value(0); }), err::NoCurrentRecord);
    // Sorting and filtering have no first row to go to afterwards and must still leave the set at
    // EOF without raising.
    rs->sort({QStringLiteral("Id")});
    rs->filter([](const qo::platform::db::Row&) { return true; });
    EXPECT_TRUE(rs->eof());
}

TEST(RecordsetSort, AscendingNullsFirstIgnoringCaseStable) {
    struct Case {
        QStringList fields;
        QList<int> expected;
    };
    // The expected lists are row ids in sorted order. Rows 1 and 5 both hold 10.5 in Cantitate, so
    // they keep their fetch order behind the Null of row 2. With Activ first, the false rows 2 and
    // 4 precede the true rows 5, 3 and 1, and Nume orders the rows inside both halves. An empty
    // field list gives the fetch order.
    const Case cases[] = {
        {{QStringLiteral("Nume")}, {5, 2, 4, 3, 1}},      // "alfa" before "ALFA": stable
        {{QStringLiteral("cantitate")}, {2, 3, 4, 1, 5}}, // Null first, equal amounts stable
        {{QStringLiteral("Data"), QStringLiteral("Id")}, {3, 4, 2, 1, 5}},
        {{QStringLiteral("Activ"), QStringLiteral("Nume")}, {2, 4, 5, 3, 1}},
        {{QStringLiteral("Nota")}, {2, 3, 1, 5, 4}},
        {{}, {1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        auto rs = fiveRows();
        // Starting from the last row shows that a sort puts the position back on the first row of
        // the new order.
        rs->moveLast();
        rs->sort(c.fields);
        EXPECT_EQ(rs->absolutePosition(), 1) << c.fields.join(u',').toStdString();
        EXPECT_EQ(idsFromHere(*rs), c.expected) << c.fields.join(u',').toStdString();
    }
    auto rs = fiveRows();
    EXPECT_EQ(errorOf([&] { rs->sort({QStringLiteral("Pret")}); }), err::UnknownField);
    EXPECT_EQ(ids(*rs), (QList<int>{1, 2, 3, 4, 5})) << "a refused sort leaves the order";
}

TEST(RecordsetSort, TextFollowsTheWorkstationCollation) {
    RecordsetBuilder b({fieldOf("Nume", ado::VarWChar, 50)});
    // By code point "ăla", "ștefan" and "Țurcanu" would all come after "Zamfir", and the
    // lower-case names after the upper-case ones, so a plain string comparison fails here.
    for (const char* name : {"Zamfir", "ștefan", "Stan", "Țurcanu", "Tudor", "Ana", "ăla", "Bogdan"}) {
        b.appendText(QString::fromUtf8(name));
        b.endRow();
    }
    auto rs = b.finish();
    rs->sort({QStringLiteral("Nume")});
    QStringList names;
    for (; !rs->eof(); rs->moveNext())
        names << rs->value(0).toString();
    // "ăla" after "Ana" shows that ă ranks as a letter of its own behind a: taken as a plain a,
    // "ala" would come before "Ana".
    EXPECT_EQ(names.join(u' '), QStringLiteral("Ana ăla Bogdan Stan ștefan Tudor Țurcanu Zamfir"));
}

TEST(RecordsetFilter, CountsAndBookmarksTheRowsLetThrough) {
    auto rs = fiveRows();
    const auto active = [](const qo::platform::db::Row& r) { return qo::platform::values::flag(r.value(4)); };
    rs->sort({QStringLiteral("Nume")});
    // The filter keeps the sorted order: 5, 2, 4, 3, 1 loses the inactive rows 2 and 4 and leaves
    // 5, 3, 1.
    rs->filter(active);
    EXPECT_EQ(rs->recordCount(), 3);
    EXPECT_EQ(ids(*rs), (QList<int>{5, 3, 1}));

    // Rows read by place follow the visible order and leave the position alone.
    rs->moveLast();
    // rowAt() counts from 0 while absolutePosition() counts from 1: the last of the three visible
    // rows is rowAt(2) but position 3, and rowAt(3) is out of range.
    EXPECT_EQ(rs->rowAt(0).value(QStringLiteral("id")).toInt(), 5);
    EXPECT_EQ(rs->rowAt(2).value(0).toInt(), 1);
    EXPECT_EQ(errorOf([&] { rs->rowAt(3); }), err::NoCurrentRecord);
    EXPECT_EQ(rs->absolutePosition(), 3);

    // Bookmarks are fetch ordinals, whatever the order shown.
    rs->moveFirst();
    rs->moveNext();
    // The second visible row was fetched third, so its bookmark is 3 while its position is 2.
    EXPECT_EQ(rs->bookmark(), 3);
    // Bookmark 1 names the row fetched first, which is shown third, hence position 3 below.
    rs->setBookmark(1);
    EXPECT_EQ(rs->value(QStringLiteral("Nume")).toString(), QStringLiteral("O'Brien"));
    EXPECT_EQ(rs->absolutePosition(), 3);
    EXPECT_EQ(errorOf([&] { rs->setBookmark(2); }), err::NoCurrentRecord) << "row 2 is filtered out";
    EXPECT_EQ(errorOf([&] { rs->setBookmark(9); }), err::NoCurrentRecord);

    // Nothing let through.
    rs->filter([](const qo::platform::db::Row&) { return false; });
    // A filter that refuses all rows makes the set look like an empty one, with BOF and EOF both
    // true.
    EXPECT_EQ(rs->recordCount(), 0);
    EXPECT_TRUE(rs->bof() && rs->eof());

    rs->clearFilter();
    EXPECT_EQ(rs->recordCount(), 5);
    EXPECT_EQ(ids(*rs), (QList<int>{5, 2, 4, 3, 1})) << "the sort outlives the filter";
}

TEST(RecordsetFind, FromCurrentRowOrFirstAndEofWhenMissing) {
    auto rs = fiveRows();
    // Builds a predicate that holds its own copy of v, so it stays valid after this call returns.
    // Null amounts are sorted out before number() is asked to read them.
    const auto qty = [](double v) {
        return [v](const qo::platform::db::Row& r) { return !r.isNull(2) && number(r.value(2)) == v; };
    };
    // The amount 10.5 stands in rows 1 and 5. A search from row 1 stops there, one from row 2 goes
    // on to row 5, and passing true starts again at the first row.
    EXPECT_TRUE(rs->find(qty(10.5)));
    EXPECT_EQ(rs->bookmark(), 1) << "the current row itself is searched";
    rs->moveNext();
    EXPECT_TRUE(rs->find(qty(10.5)));
    EXPECT_EQ(rs->bookmark(), 5);
    EXPECT_TRUE(rs->find(qty(10.5), true));
    EXPECT_EQ(rs->bookmark(), 1);
    // A search without a match leaves the set at EOF and not where it was, so a caller who needs
    // the old row must keep its bookmark.
    EXPECT_FALSE(rs->find(qty(99)));
    EXPECT_TRUE(rs->eof());
    EXPECT_FALSE(rs->find(qty(10.5))) << "from EOF nothing is left";
    EXPECT_TRUE(rs->find(qty(10.5), true));

    // Find works over the visible rows only.
    rs->filter([](const qo::platform::db::Row& r) { return r.value(0).toInt() != 1; });
    EXPECT_TRUE(rs->find(qty(10.5), true));
    EXPECT_EQ(rs->bookmark(), 5);
}

TEST(RecordsetRequery, KeepsSortAndFilterOverTheNewRows) {
    auto rs = fiveRows();
    int runs = 0;
    // The source hands back a new set on each run, with ids moved up by ten the first time, so new
    // rows can be told from old ones. The counter is captured by reference and must outlive the
    // recordset's use of it.
    rs->setRequerySource([&runs] { return fiveRows(10 * ++runs); });
    rs->sort({QStringLiteral("Nume")});
    rs->filter([](const qo::platform::db::Row& r) { return !r.isNull(1); });
    // In Nume order without the nameless row the set shows 2, 4, 3, 1, so the last row is id 1 and
    // the mark is 1.
    rs->moveLast();
    const int mark = rs->bookmark();

    rs->requery();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(rs->absolutePosition(), 1);
    EXPECT_EQ(rs->recordCount(), 4);
    // Sort and filter ran again over the new rows: the old order 5, 2, 4, 3, 1 loses the nameless
    // row 5 and turns into 12, 14, 13, 11.
    EXPECT_EQ(ids(*rs), (QList<int>{12, 14, 13, 11}));
    rs->setBookmark(mark);
    EXPECT_EQ(rs->value(0).toInt(), 11) << "the same ordinal is the row at the same place";

    auto plain = fiveRows();
    // A recordset that was given no source has nothing to fetch from, and requery() raises.
    EXPECT_EQ(errorOf([&] { plain->requery(); }), err::ObjectClosed);
}

TEST(RecordsetClone, SameRowsOwnPositionNoFilterNoSort) {
    auto rs = fiveRows();
    rs->sort({QStringLiteral("Nume")});
    rs->filter([](const qo::platform::db::Row& r) { return r.value(0).toInt() > 2; });
    // The visible ids are 5, 4, 3, so the original now stands on id 3. The copy is taken while
    // order, filter and place all differ from a fresh set.
    rs->moveLast();

    auto copy = rs->clone();
    EXPECT_EQ(copy->recordCount(), 5);
    EXPECT_EQ(copy->absolutePosition(), 1);
    EXPECT_TRUE(copy->sortFields().isEmpty());
    EXPECT_FALSE(copy->hasFilter());
    EXPECT_EQ(ids(*copy), (QList<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(copy->fields().size(), 6);

    // The original keeps its own place, order and filter.
    EXPECT_EQ(rs->value(0).toInt(), 3);
    EXPECT_EQ(rs->recordCount(), 3);
}

TEST(RecordsetBuilder, CellsThatDoNotFitTheirColumnKeepTheirValue) {
    RecordsetBuilder b({fieldOf("N", ado::Integer), fieldOf("D", ado::Date), fieldOf("T", ado::VarChar, 10),
                        fieldOf("B", ado::LongVarBinary), fieldOf("F", ado::Double)});
    // Row 1: fitting values.
    b.appendInt(7);
    // The length is passed along with the text. A time of midnight in a Date column reads back as
    // a plain QDate, while 10:30 in the next row is kept as a QDateTime.
    b.appendText("2024-02-29 00:00:00", 19);
    b.appendText(QStringLiteral("șir"));
    // The explicit length is needed because the bytes start with a zero, where a C string would
    // end.
    b.appendBytes(QByteArray("\0\1\2", 3));
    b.appendInt(2);
    b.endRow();
    // Row 2: SQLite's dynamic typing: text in an integer column, a date with a time, a number in text.
    b.appendText("abc", 3);
    b.appendText("2024-02-29 10:30:00", 19);
    b.appendInt(42);
    b.appendNull();
    b.appendText("x", 1);
    b.endRow();
    // Row 3: short row (the rest is Null); then a row with a cell too many.
    b.appendValue(QVariant(qint64(1) << 40));
    b.endRow();
    b.appendValue(QVariant(QDate(2020, 1, 1)));
    b.appendValue(QVariant(QDate(2020, 1, 1)));
    b.appendValue(QVariant());
    b.appendValue(QVariant(QByteArray("z")));
    b.appendValue(QVariant(1.5f));
    // A sixth cell for five fields is dropped: column 4 still reads 1.5 and the set still counts
    // four rows.
    b.appendInt(99);
    b.endRow();
    auto rs = b.finish();

    ASSERT_EQ(rs->recordCount(), 4);
    EXPECT_EQ(rs->value(0), QVariant(7));
    EXPECT_EQ(rs->value(1), QVariant(QDate(2024, 2, 29)));
    EXPECT_EQ(rs->value(2), QVariant(QStringLiteral("șir")));
    EXPECT_EQ(rs->value(3), QVariant(QByteArray("\0\1\2", 3)));
    EXPECT_EQ(rs->value(4), QVariant(2.0));
    rs->moveNext();
    EXPECT_EQ(rs->value(0), QVariant(QStringLiteral("abc")));
    EXPECT_EQ(rs->value(1), QVariant(QDateTime(QDate(2024, 2, 29), QTime(10, 30))));
    EXPECT_EQ(rs->value(2).toInt(), 42);
    EXPECT_TRUE(rs->isNull(3));
    EXPECT_EQ(rs->value(4), QVariant(QStringLiteral("x")));
    rs->moveNext();
    // 1 << 40 is 1099511627776, too large for a 32-bit int, and comes back whole from the Integer
    // column.
    EXPECT_EQ(rs->value(0).toLongLong(), qint64(1) << 40);
    for (int i = 1; i < 5; ++i)
        EXPECT_TRUE(rs->isNull(i)) << i;
    rs->moveNext();
    EXPECT_EQ(rs->value(3), QVariant(QByteArray("z")));
    EXPECT_EQ(rs->value(4), QVariant(1.5));
    // The cell was given as an untyped empty variant, yet the Null read back has the column's text
    // type.
    EXPECT_TRUE(rs->isNull(2));
    EXPECT_EQ(rs->value(2).metaType().id(), QMetaType::QString);

    // Earlier rows survive their column's change of storage.
    rs->moveFirst();
    EXPECT_EQ(rs->value(0), QVariant(7));
    EXPECT_EQ(rs->value(1), QVariant(QDate(2024, 2, 29)));
    EXPECT_EQ(rs->value(4), QVariant(2.0));
    // A sort over mixed cells puts numbers before the rest.
    rs->sort({QStringLiteral("N")});
    QList<int> marks;
    for (; !rs->eof(); rs->moveNext())
        marks << rs->bookmark();
    // By bookmark, column N holds 7, "abc", 1 << 40 and a date. The numbers of rows 1 and 3 come
    // first by size, then the date of row 4, then the text of row 2.
    EXPECT_EQ(marks, (QList<int>{1, 3, 4, 2}));
}

TEST(RecordsetValues, DecimalsReadExactlyAtTheCatalogueScale) {
    struct Case {
        double stored;
        int precision, scale;
        const char* expected; // invariant text of the decimal read
    };
    // The double is first taken at 15 significant digits and then rounded to the scale. -2.675 is
    // stored slightly nearer to zero, which would give -2.67; at 15 digits it is an exact half and
    // goes to the even -2.68. 123456789012.3456 has 16 digits, becomes 123456789012.346 and is
    // filled up to .3460. A negative zero loses its sign.
    const Case cases[] = {
        {10.5, 18, 2, "10.50"},
        {0.035, 18, 2, "0.04"}, // halves go to even on the number as stored (15 digits)
        {0.025, 18, 2, "0.02"},
        {-2.675, 18, 2, "-2.68"},
        {1e-7, 18, 4, "0.0000"},
        {123456789012.3456, 18, 4, "123456789012.3460"},
        {0.1 + 0.2, 0, 0, "0.3"}, // no catalogue precision: the 15-digit value
        {-0.0, 18, 2, "0.00"},
    };
    for (const Case& c : cases) {
        RecordsetBuilder b({fieldOf("Suma", ado::Numeric, 0, c.precision, c.scale)});
        b.appendDouble(c.stored);
        b.endRow();
        auto rs = b.finish();
        const QVariant v = rs->value(0);
        // The type is checked first, since value<>() on another type could convert or give a
        // default Decimal and hide the cause.
        ASSERT_EQ(v.metaType(), qo::platform::db::decimalMetaType()) << c.expected;
        EXPECT_EQ(v.value<qo::Decimal>().toString(), QString::fromLatin1(c.expected));
    }

    // Text from an engine with exact decimals keeps every digit.
    RecordsetBuilder b({fieldOf("Suma", ado::Numeric, 0, 28, 10)});
    // 17 digits, the point and 10 decimals make the length 28. A double could not hold these 27
    // digits, so the text must reach the decimal without passing through one.
    b.appendText("12345678901234567.8901234567", 28);
    b.endRow();
    b.appendText("1.25", 4);
    b.endRow();
    auto rs = b.finish();
    EXPECT_EQ(rs->value(0).value<qo::Decimal>().toString(), QStringLiteral("12345678901234567.8901234567"));
    rs->moveNext();
    // A shorter text is filled up with zeros to the column's scale of 10.
    EXPECT_EQ(rs->value(0).value<qo::Decimal>().toString(), QStringLiteral("1.2500000000"));
}

TEST(RecordsetRequery, AFailedRequeryOrFilterChangesNothing) {
    auto rs = fiveRows();
    rs->sort({QStringLiteral("Nume")});
    // The last row in Nume order is id 1, the place that has to survive the failures below.
    rs->moveLast();
    // The new rows lack the sort field.
    rs->setRequerySource([] {
        RecordsetBuilder b({fieldOf("Id", ado::Integer)});
        b.appendInt(1);
        b.endRow();
        return b.finish();
    });
    // Sorting the new rows by Nume fails because they have just an Id. The old rows, fields and
    // position must therefore stay in place until the new rows are sorted.
    EXPECT_EQ(errorOf([&] { rs->requery(); }), err::UnknownField);
    EXPECT_EQ(rs->fieldCount(), 6);
    EXPECT_EQ(rs->value(0).toInt(), 1) << "position kept";
    // A predicate that raises.
    EXPECT_EQ(errorOf([&] {
                  rs->filter([](const qo::platform::db::Row& r) {
                      return r.value(QStringLiteral("Pret")).isNull();
                  });
              }),
              err::UnknownField);
    // A predicate that raises partway is not kept: the set has no filter, shows five rows and
    // keeps its sort.
    EXPECT_FALSE(rs->hasFilter());
    EXPECT_EQ(rs->recordCount(), 5);
    EXPECT_EQ(ids(*rs), (QList<int>{5, 2, 4, 3, 1}));
}

TEST(RecordsetNavigation, ListenersHearMovesAndResets) {
    using qo::platform::db::RecordsetEvent;
    auto rs = fiveRows();
    QList<RecordsetEvent> heard;
    // The lambda writes into a local list, so the list must outlive the listener. The returned id
    // is what removeListener() takes.
    const int id = rs->addListener([&heard](RecordsetEvent e) { heard << e; });
    rs->moveNext();
    rs->moveFirst();
    rs->moveFirst(); // no move, nothing to hear
    rs->sort({QStringLiteral("Nume")});
    EXPECT_FALSE(rs->find([](const qo::platform::db::Row&) { return false; }));
    // The two effective moves give the first two events. The sort reports one RowsReset without a
    // separate move, and the failed search counts as a move because it goes to EOF.
    EXPECT_EQ(heard, (QList<RecordsetEvent>{RecordsetEvent::PositionMoved, RecordsetEvent::PositionMoved,
                                            RecordsetEvent::RowsReset, RecordsetEvent::PositionMoved}));
    rs->removeListener(id);
    // This does move, from EOF to the first row, so an unchanged count proves that the listener is
    // gone.
    rs->moveFirst();
    EXPECT_EQ(heard.size(), 4);
}

// The export line rules on a line of plain cells: what storing one cell recomputes, and the completion,
// unit values and calculation modes when the line is stored.
#include "exports/export_lines_format.h"
#include "exports/line_rules.h"
#include "platform/core/error.h"
#include "platform/core/values.h"
#include "platform/dialogs/dialog_recorder.h"
#include "platform/numbers/decimal.h"
#include "support/fixture.h"

#include <QDate>
#include <QMap>
#include <QSet>

namespace qo::test {
namespace {

namespace col = exports::line_column;

// One line's thirty cells; writes are recorded, and a column in `refused` raises like a refused write.
class RulesLine : public exports::LineCells {
public:
    // A cell that no case sets stays an invalid QVariant, which is a different kind of blank from
    // the Null constant below; the rules are tried with both.
    QVariant cells[col::Count];
    // Columns in the order they were written, with repeats. Tests look here to tell a cell that
    // was left alone from one that was written with the same content.
    QList<int> written;
    QSet<int> refused;

    QVariant value(int c) const override { return cells[c]; }
    void setValue(int c, const QVariant& v) override {
        // Raised before anything is stored, so a refused column keeps its old content and does not
        // appear in `written`.
        if (refused.contains(c))
            throw Error::standard(err::TypeMismatch, QStringLiteral("RulesLine"));
        cells[c] = v;
        written << c;
    }
    // The caption carries the column number, so a message such as "C14  -  Obligatoriu de
    // completat !" tells which column was refused.
    QString caption(int c) const override { return QStringLiteral("C%1").arg(c); }
};

// The text must be a valid number with a decimal point, because the parse result is dereferenced
// without a check.
QVariant dec(const char* text) {
    return Decimal::fromString(QString::fromLatin1(text))->toVariant();
}
const QVariant Null = platform::values::null();

// A cell as comparable text: "Null", numbers without trailing zeros, text and flags as they are.
QString shown(const QVariant& v) {
    // Blank comes first: an invalid and a null value both show as "Null", so the tables need not
    // tell them apart.
    if (v.isNull() || !v.isValid())
        return QStringLiteral("Null");
    // Text is settled before the number test and gets quotes, so the text "4" cannot pass for the
    // number 4.
    if (v.metaType().id() == QMetaType::QString)
        return QLatin1Char('"') + v.toString() + QLatin1Char('"');
    if (v.metaType().id() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    // Normalizing drops the scale, so 30 and 30.0000 compare equal and the tables can give the
    // shortest form.
    if (const auto d = Decimal::fromVariant(v))
        return d->normalized().toString();
    return v.toString();
}

class ExportLineRules : public Fixture {};

// One row of the table: the cells as they stand, the column just stored, and the writes that must
// follow from it.
struct CellCase {
    const char* name;
    // The new content of this column must already be in `before`, since the rule is told only
    // which column changed.
    int stored;
    QMap<int, QVariant> before;
    QMap<int, QString> after; // every column written, with what it holds
    int refuse = -1;          // a column whose write is refused
};

// Each case stores one column and compares everything the rule wrote. The quantity drives the
// products, the price drives the value, and a typed value works backwards to the price.
TEST_F(ExportLineRules, StoringACellRecomputesWhatDependsOnIt) {
    // In the first case 12 × 2.5 gives the value 30, 12 × 0.25 the net 3, 12 × 1.5 the materials
    // 18, and the set flag copies 12 into the blank supplementary quantity. Going backwards, a
    // value of 10 for quantity 4 gives the price 2.5; a blank or zero quantity allows no division,
    // so the price stays. A blank flag counts as set when the quantity is stored, but as clear
    // when the flag itself is.
    const QList<CellCase> cases = {
        {"quantity times price, net and materials from their unit values",
         col::Cantitate,
         {{col::Cantitate, dec("12")},
          {col::Pret_Unitar, dec("2.5")},
          {col::Net_Unitar, dec("0.25")},
          {col::Unitar_Valoare_2, dec("1.5")},
          {col::HS_UM_Supl, true}},
         {{col::Valoare, "30"}, {col::Net, "3"}, {col::Valoare_2, "18"}, {col::Cantitate_Supl, "12"}}},
        {"blank unit values count as 0; a blank flag counts as set",
         col::Cantitate,
         {{col::Cantitate, dec("3")}, {col::Cantitate_Supl, dec("7")}},
         {{col::Valoare, "0"}, {col::Net, "0"}, {col::Valoare_2, "0"}}},
        {"the quantity with the flag clear empties the supplementary unit",
         col::Cantitate,
         {{col::Cantitate, dec("3")}, {col::HS_UM_Supl, false}, {col::UM_Supl, QStringLiteral("KG")}},
         {{col::Valoare, "0"},
          {col::Net, "0"},
          {col::Valoare_2, "0"},
          {col::UM_Supl, "Null"},
          {col::Cantitate_Supl, "Null"}}},
        {"a unit value that is no number skips its product only",
         col::Cantitate,
         {{col::Cantitate, dec("2")},
          {col::Pret_Unitar, dec("3")},
          {col::Net_Unitar, QStringLiteral("abc")},
          {col::HS_UM_Supl, true},
          {col::Cantitate_Supl, dec("5")}},
         {{col::Valoare, "6"}, {col::Valoare_2, "0"}}},
        {"a refused write skips that assignment only",
         col::Cantitate,
         {{col::Cantitate, dec("2")},
          {col::Pret_Unitar, dec("3")},
          {col::Net_Unitar, dec("1.5")},
          {col::HS_UM_Supl, true},
          {col::Cantitate_Supl, dec("5")}},
         {{col::Net, "3"}, {col::Valoare_2, "0"}},
         col::Valoare},
        {"quantity 3 at 2.5",
         col::Pret_Unitar,
         {{col::Cantitate, dec("3")}, {col::Pret_Unitar, dec("2.5")}},
         {{col::Valoare, "7.5"}}},
        {"a price typed in the workstation's convention",
         col::Pret_Unitar,
         {{col::Cantitate, QStringLiteral("3")}, {col::Pret_Unitar, QStringLiteral("2,5")}},
         {{col::Valoare, "7.5"}}},
        {"a value of 10 for quantity 4 sets the price",
         col::Valoare,
         {{col::Cantitate, dec("4")}, {col::Valoare, dec("10")}, {col::Pret_Unitar, dec("9")}},
         {{col::Pret_Unitar, "2.5"}}},
        {"quotients carry 28 significant digits",
         col::Valoare,
         {{col::Cantitate, dec("3")}, {col::Valoare, dec("10")}},
         {{col::Pret_Unitar, "3.333333333333333333333333333"}}},
        {"a value typed while the quantity is blank leaves the price",
         col::Valoare,
         {{col::Valoare, dec("10")}, {col::Pret_Unitar, dec("9")}},
         {}},
        {"a value typed while the quantity is 0 leaves the price",
         col::Valoare,
         {{col::Cantitate, dec("0")}, {col::Valoare, dec("10")}, {col::Pret_Unitar, dec("9")}},
         {}},
        {"an emptied value leaves the price",
         col::Valoare,
         {{col::Cantitate, dec("4")}, {col::Valoare, Null}, {col::Pret_Unitar, dec("9")}},
         {}},
        {"letters in the quantity skip every product",
         col::Cantitate,
         {{col::Cantitate, QStringLiteral("abc")}, {col::Pret_Unitar, dec("3")}, {col::HS_UM_Supl, false}},
         {{col::UM_Supl, "Null"}, {col::Cantitate_Supl, "Null"}}},
        {"the flag stored blank counts as clear",
         col::HS_UM_Supl,
         {{col::UM_Supl, QStringLiteral("KG")}, {col::Cantitate_Supl, dec("4")}, {col::Cantitate, dec("4")}},
         {{col::UM_Supl, "Null"}, {col::Cantitate_Supl, "Null"}}},
        {"the flag stored set fills a blank supplementary quantity",
         col::HS_UM_Supl,
         {{col::HS_UM_Supl, 1}, {col::Cantitate, dec("4")}},
         {{col::Cantitate_Supl, "4"}}},
        {"the flag stored set keeps a filled supplementary quantity",
         col::HS_UM_Supl,
         {{col::HS_UM_Supl, 1}, {col::Cantitate, dec("4")}, {col::Cantitate_Supl, dec("9")}},
         {}},
        {"another column changes nothing", col::Net, {{col::Cantitate, dec("4")}, {col::Net, dec("10")}}, {}},
    };
    for (const CellCase& c : cases) {
        SCOPED_TRACE(c.name);
        RulesLine line;
        // Filled directly and not through setValue, so `written` holds the writes of the rule
        // alone and a refused column can still have a starting value.
        for (auto it = c.before.begin(); it != c.before.end(); ++it)
            line.cells[it.key()] = it.value();
        if (c.refuse >= 0)
            line.refused << c.refuse;
        // The refused write raises inside this call. The rule has to catch it and go on, otherwise
        // the later products would be missing.
        exports::Recalculate_Line_Cell(line, c.stored);
        QMap<int, QString> after;
        // Keyed by column, so repeated writes collapse into the final content and the order of
        // writing is not compared.
        for (int w : line.written)
            after[w] = shown(line.cells[w]);
        // The whole map is compared: a write too many fails like a missing one, and an empty map
        // means that nothing may be written.
        EXPECT_EQ(after, c.after);
    }
}

// A line ready to be stored: key, position, article, unit, quantity 4, value 100, customs code.
RulesLine storableLine() {
    // Built by filling the cells directly, so `written` starts empty. With quantity 4 and value
    // 100 the derived price is 25.
    RulesLine line;
    line.cells[col::Document_Numar] = QStringLiteral("F1");
    line.cells[col::Document_Data] = QDate(2024, 3, 5);
    line.cells[col::Pozitia] = 1;
    line.cells[col::Cod_MA_PF] = QStringLiteral("A1");
    line.cells[col::UM] = QStringLiteral("KG");
    line.cells[col::Cantitate] = dec("4");
    line.cells[col::Valoare] = dec("100");
    line.cells[col::Cod_Vamal] = QStringLiteral("84713000");
    return line;
}

// The header's mode decides which amounts go into Valoare_1 when the line is stored, and the mode
// is copied to the line.
TEST_F(ExportLineRules, StoringALineFollowsTheHeadersCalculationMode) {
    struct Case {
        const char* mode;
        // Goes into Valoare_2, the materials value that modes "12" and "2" bring into the base.
        QVariant materials;
        const char* base; // Valoare_1; nullptr: not written
        const char* lineMode;
    };
    // With value 100 and materials 30, mode "1" gives 100, mode "12" gives 100 + 30 = 130 and mode
    // "2" gives 30. Blank materials add nothing in mode "12"; in mode "2" blank or zero materials
    // fall back to the value, 100. A blank mode is stored on the line as "1" but leaves Valoare_1
    // alone, and so does "3", which is kept as it is.
    const Case cases[] = {
        {"1", dec("30"), "100", "1"},    {"12", dec("30"), "130", "12"}, {"12", Null, "100", "12"},
        {"12", QVariant(), "100", "12"}, {"2", dec("30"), "30", "2"},    {"2", dec("0"), "100", "2"},
        {"2", Null, "100", "2"},         {"", dec("30"), nullptr, "1"},  {"3", dec("30"), nullptr, "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("mode ") + c.mode + " materials " + shown(c.materials).toStdString());
        RulesLine line = storableLine();
        line.cells[col::Valoare_2] = c.materials;
        bool cancel = false;
        exports::Complete_And_Check_Line(line, QString::fromLatin1(c.mode), cancel);
        EXPECT_FALSE(cancel);
        EXPECT_TRUE(dialogs().records().isEmpty());
        EXPECT_EQ(line.cells[col::Mod_Calcul_Valoare].toString(), QLatin1String(c.lineMode));
        // The cell was blank to begin with, so only the record of writes can show that it was left
        // untouched.
        if (c.base)
            EXPECT_EQ(shown(line.cells[col::Valoare_1]), QLatin1String(c.base));
        else
            EXPECT_FALSE(line.written.contains(col::Valoare_1));
    }
}

// Two lines are stored: one with cells to replace, empty or derive again, and one with so much
// left blank that the defaults show.
TEST_F(ExportLineRules, StoringALineCompletesBlanksAndDerivesItsUnitValues) {
    RulesLine line = storableLine();
    // An empty text counts as blank here and is replaced by the default unit.
    line.cells[col::UM] = QString();
    line.cells[col::Cantitate] = dec("3");
    line.cells[col::Net] = dec("2");
    line.cells[col::Pret_Unitar] = dec("99"); // derived again from the value
    line.cells[col::Tara_Origine] = QStringLiteral(" ");
    line.cells[col::UM_Supl] = QStringLiteral("KG");
    // A clear flag empties the supplementary unit, so the "KG" set above must be gone afterwards.
    line.cells[col::HS_UM_Supl] = 0;
    bool cancel = false;
    exports::Complete_And_Check_Line(line, QStringLiteral("1"), cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(line.cells[col::UM].toString(), "BUC");
    EXPECT_EQ(line.cells[col::Tara_Origine].toString(), " ") << "a single blank is a value";
    EXPECT_EQ(shown(line.cells[col::HS_UM_Supl]), "False");
    EXPECT_EQ(shown(line.cells[col::UM_Supl]), "Null");
    EXPECT_EQ(shown(line.cells[col::Cantitate_Supl]), "Null");
    // 100 / 3 with 28 significant digits: two before the point and 26 after it.
    EXPECT_EQ(shown(line.cells[col::Pret_Unitar]), "33.33333333333333333333333333");
    // 2 / 3, where the last of the 28 digits is rounded up to 7.
    EXPECT_EQ(shown(line.cells[col::Net_Unitar]), "0.6666666666666666666666666667");
    EXPECT_EQ(shown(line.cells[col::PretUnitar_Valuta_Cost]), "0");

    RulesLine blanks = storableLine();
    // Without a value the price becomes 0 / 4 = 0, and the base in mode "12" becomes 0 as well.
    blanks.cells[col::Valoare] = QVariant();
    cancel = false;
    exports::Complete_And_Check_Line(blanks, QStringLiteral("12"), cancel);
    EXPECT_FALSE(cancel);
    EXPECT_EQ(shown(blanks.cells[col::HS_UM_Supl]), "False") << "a blank flag is written clear";
    EXPECT_EQ(shown(blanks.cells[col::Tara_Origine]), "\"RO\"");
    for (int c : {int(col::Net_Unitar), int(col::Pret_Unitar), int(col::Net), int(col::Valoare),
                  int(col::PretUnitar_Valuta_Cost), int(col::Valoare_1)})
        EXPECT_EQ(shown(blanks.cells[c]), "0") << c;
    // The order matters: were the flag completed first, it would be clear and this cell would stay
    // empty instead of taking the quantity 4.
    EXPECT_EQ(shown(blanks.cells[col::Cantitate_Supl]), "4")
        << "the supplementary rule runs with the blank flag set, before the flag is completed";
}

// The counterpart of the clear flag: the unit already there is kept and only the blank quantity is
// filled.
TEST_F(ExportLineRules, ASetFlagGivesTheQuantityToABlankSupplementaryQuantity) {
    RulesLine line = storableLine();
    line.cells[col::HS_UM_Supl] = true;
    line.cells[col::UM_Supl] = QStringLiteral("p/st");
    bool cancel = false;
    exports::Complete_And_Check_Line(line, QStringLiteral("1"), cancel);
    EXPECT_EQ(shown(line.cells[col::Cantitate_Supl]), "4");
    EXPECT_EQ(line.cells[col::UM_Supl].toString(), "p/st");
    EXPECT_EQ(shown(line.cells[col::HS_UM_Supl]), "True");
}

// The checks fall into two groups around the completion. The key and the article are refused
// before any default is written, the quantity and the customs code after it.
TEST_F(ExportLineRules, StoringALineRefusesTheFirstMissingCellInOrder) {
    struct Case {
        const char* name;
        // Applied to a line that would otherwise be stored, so the refusal comes from this change
        // alone.
        std::function<void(RulesLine&)> change;
        const char* message; // "" for none
        bool defaultsWritten;
    };
    const QString zero = QStringLiteral("Quorendo | Cantitatea trebuie sa fie diferita de zero ");
    // A single blank is refused as an article although it is accepted as a country of origin. The
    // text "abc" passes as a quantity without a message, while blank and 0 are both refused as
    // zero.
    const QList<Case> cases = {
        {"the key before the position", [](RulesLine& l) { l.cells[col::Document_Data] = Null; },
         "EROARE | C1  -  Obligatoriu de completat !", false},
        {"a single blank article", [](RulesLine& l) { l.cells[col::Cod_MA_PF] = QStringLiteral(" "); },
         "EROARE | C3  -  Obligatoriu de completat !", false},
        {"a zero quantity, even without price and value",
         [](RulesLine& l) {
             l.cells[col::Cantitate] = dec("0");
             l.cells[col::Valoare] = Null;
             // The customs code is missing too, yet only the quantity may be reported: the first
             // failed check ends the run.
             l.cells[col::Cod_Vamal] = Null;
         },
         "zero", true},
        {"a blank quantity", [](RulesLine& l) { l.cells[col::Cantitate] = QVariant(); }, "zero", true},
        {"a quantity of 0.5 is fine", [](RulesLine& l) { l.cells[col::Cantitate] = dec("0.5"); }, "", true},
        {"a quantity that is no number is left to the store",
         [](RulesLine& l) { l.cells[col::Cantitate] = QStringLiteral("abc"); }, "", true},
        {"no customs code", [](RulesLine& l) { l.cells[col::Cod_Vamal] = QString(); },
         "EROARE | C14  -  Obligatoriu de completat !", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder is shared by all the cases of this test, so messages of the previous case
        // have to go first.
        dialogs().clear();
        RulesLine line = storableLine();
        // Blanked before the change is applied, so that "BUC" in this cell later shows whether the
        // completion was reached.
        line.cells[col::UM] = Null;
        c.change(line);
        bool cancel = false;
        exports::Complete_And_Check_Line(line, QStringLiteral("1"), cancel);
        // "zero" in the table is a marker for the longer message above, not a text that is shown.
        const QString expected =
            QLatin1String(c.message) == QLatin1String("zero") ? zero : QLatin1String(c.message);
        // A refusal and a message go together: the line is cancelled exactly when one is expected.
        EXPECT_EQ(cancel, !expected.isEmpty());
        EXPECT_EQ(dialogs().lines(), expected.isEmpty() ? QStringList() : QStringList({expected}));
        if (!dialogs().records().isEmpty()) {
            // The zero quantity is reported without an icon, a missing mandatory cell with the
            // critical one.
            EXPECT_EQ(dialogs().records()[0].icon,
                      expected == zero ? platform::dialogs::Icon::None : platform::dialogs::Icon::Critical);
        }
        EXPECT_EQ(line.cells[col::UM].toString(), c.defaultsWritten ? "BUC" : "");
        // An early refusal must leave the line exactly as it was, with no default and no unit
        // value written.
        EXPECT_EQ(line.written.isEmpty(), !c.defaultsWritten);
    }
}

} // namespace
} // namespace qo::test

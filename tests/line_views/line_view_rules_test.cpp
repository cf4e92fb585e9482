// The editing rules of the period line views on a row of plain cells: what a stored cell recomputes in
// each view, the supplementary-unit rule and the check before a row is stored.
#include "line_views/line_view_rules.h"
#include "platform/core/error.h"
#include "platform/core/values.h"
#include "platform/dialogs/dialog_recorder.h"
#include "platform/numbers/decimal.h"
#include "support/fixture.h"

#include <QMap>
#include <QSet>
#include <QStringList>

namespace qo::test {
namespace {

using line_views::ViewKind;

// A field's place in this list is its column number, because Row::columnOf answers with the index.
// The purchase view names its value Valoare_Valuta, its unit price PretUnitar_Valuta and its
// locking flag Validat.
const QStringList PurchaseFields = {"Document_Numar",
                                    "Document_Data",
                                    "Document_Intern_Data",
                                    "Cod_Furnizor",
                                    "Tip_Operatiune",
                                    "Tip_Tranzactie",
                                    "Tara_Expeditie",
                                    "Moneda",
                                    "Curs_Schimb",
                                    "Document_Pozitia",
                                    "Cod_MA_PF",
                                    "Denumire",
                                    "UM",
                                    "Cantitate",
                                    "Valoare_Valuta",
                                    "Valoare_Lei",
                                    "Tara_Origine",
                                    "Net",
                                    "Cod_Vamal",
                                    "HS_UM_Supl",
                                    "UM_Supl",
                                    "Cantitate_Supl",
                                    "Net_Unitar",
                                    "PretUnitar_Valuta",
                                    "Validat"};
// The export names differ for the same roles: Valoare, Pret_Unitar and INCHISA. Valoare_2 and
// Mod_Calcul_Valoare exist here and not among the purchase fields, so asking a purchase row for
// them raises.
const QStringList ExportFields = {"Document_Numar",
                                  "Document_Data",
                                  "Data_Livrarii",
                                  "Cod_Destinatar",
                                  "Tip_Operatiune",
                                  "Tip_Tranzactie",
                                  "Cod_Tara_Vanzator",
                                  "Moneda",
                                  "Curs_Schimb",
                                  "Pozitia",
                                  "Cod_MA_PF",
                                  "Denumire",
                                  "UM",
                                  "Cantitate",
                                  "Valoare",
                                  "Valoare_2",
                                  "Valoare_Lei",
                                  "Tara_Origine",
                                  "Net",
                                  "Cod_Vamal",
                                  "HS_UM_Supl",
                                  "UM_Supl",
                                  "Cantitate_Supl",
                                  "Net_Unitar",
                                  "Pret_Unitar",
                                  "Valoare_1",
                                  "Mod_Calcul_Valoare",
                                  "INCHISA"};

// Builds a cell value from text, so amounts such as 1.15 enter the tests as exact decimals and not
// as rounded doubles. The parse result is dereferenced unchecked: pass a literal that parses, with
// a point as separator.
QVariant dec(const char* text) {
    return Decimal::fromString(QString::fromLatin1(text))->toVariant();
}
const QVariant Null = platform::values::null();

// One row of a view, addressed by field name in the tests; a field in `refused` raises when written.
class Row : public line_views::ViewRow {
public:
    explicit Row(ViewKind kind) : fields(kind == ViewKind::Purchases ? PurchaseFields : ExportFields) {
        // The two lists run in parallel, so a column number found in fields is also valid in
        // cells.
        cells.resize(fields.size());
        // A complete row that the check lets through.
        for (int c = 0; c < fields.size(); ++c)
            cells[c] = QStringLiteral("X");
        // One list serves both views. The contains test is needed because set raises on a field
        // the view lacks, such as Valoare on a purchase row. With every number at 1, a cell that a
        // case leaves alone is neutral in products and quotients: a quantity of 3 alone gives a
        // Net of 3.
        for (const char* f : {"Cantitate", "Curs_Schimb", "Net", "Valoare_Lei", "Net_Unitar", "Valoare",
                              "Valoare_Valuta", "Valoare_2", "Valoare_1", "Pret_Unitar", "PretUnitar_Valuta",
                              "Cantitate_Supl", "HS_UM_Supl", "Validat", "INCHISA"})
            if (fields.contains(QLatin1String(f)))
                set(f, dec("1"));
        set("HS_UM_Supl", 0);
        set(kind == ViewKind::Purchases ? "Validat" : "INCHISA", false);
        // Purchase rows have no mode column, so setting it there would raise. Mode 1 is the
        // starting point for export cases that name no mode.
        if (kind == ViewKind::Exports)
            set("Mod_Calcul_Valoare", QStringLiteral("1"));
    }
    QVariant value(int c) const override { return cells.at(c); }
    // This is the write path open to the rules through ViewRow. The tests' own set goes around it,
    // so a field can be prepared even while it is listed in refused.
    void setValue(int c, const QVariant& v) override {
        // Raised before the assignment, so a refused cell keeps its old value.
        if (refused.contains(fields.at(c)))
            throw Error::standard(err::Overflow, QStringLiteral("Row"));
        cells[c] = v;
    }
    QString caption(int c) const override { return QStringLiteral("Caption ") + fields.at(c); }
    // An unknown field raises instead of returning -1, so a rule that asks for a field of the
    // other view, or a misspelt name in a test, fails at once and does not index outside the
    // cells.
    int columnOf(const QString& field) const override {
        const int c = int(fields.indexOf(field));
        if (c < 0)
            throw Error::standard(err::UnknownField, QStringLiteral("Row"));
        return c;
    }

    // Writes straight into the cell and triggers no recompute; a test has to call the rule itself
    // afterwards.
    void set(const char* field, const QVariant& v) { cells[columnOf(QLatin1String(field))] = v; }
    QVariant get(const char* field) const { return cells.at(columnOf(QLatin1String(field))); }
    // "Null", numbers without trailing zeros, text as it is.
    QString shown(const char* field) const {
        const QVariant v = get(field);
        // Blank cells are handled first, so an empty string and a null both read as "Null" in the
        // expectations.
        if (platform::values::isEmptyOrNull(v))
            return QStringLiteral("Null");
        // Text returns before the decimal conversion is tried, so a string cell holding digits is
        // compared exactly as stored.
        if (v.metaType().id() == QMetaType::QString)
            return v.toString();
        // Normalizing makes the comparison independent of scale: a product held as 25.0 and one
        // held as 25 both show "25".
        if (const auto d = Decimal::fromVariant(v))
            return d->normalized().toString();
        return v.toString();
    }
    int col(const char* field) const { return columnOf(QLatin1String(field)); }

    QStringList fields;
    QList<QVariant> cells;
    // Field names, not column numbers. Empty by default, in which case setValue accepts writes to
    // all columns.
    QSet<QString> refused;
};

class LineViewRules : public Fixture {};

// One table row for the recompute test: the cells to prepare, the cell regarded as just stored,
// and the cells to look at afterwards. The map keys are ordered as pointers, not as text, so don't
// rely on the order in which cells are written or checked.
struct RecomputeCase {
    const char* name;
    ViewKind kind;
    const char* stored;
    QMap<const char*, QVariant> before;
    // Expected texts in the form Row::shown gives. Cells not listed here are not checked, so a
    // value that must stay untouched has to be listed with its old content.
    QMap<const char*, const char*> after;
};

// Storing a quantity refreshes value, net and lei: 4 x 1.15 = 4.6, 4 x 0.35 = 1.4, and 4.6 x
// 4.9737 = 22.87902. Storing a value refreshes lei alone: 30 x 4.9 = 147, while the unit price
// stays 1 and is not turned into 30 / 10. Blank and unusable inputs differ: a blank price
// multiplies as 0, but a price of "abc" or an empty rate leaves the dependent cells at their old
// contents.
TEST_F(LineViewRules, AStoredCellRecomputesWhatDependsOnIt) {
    const QVariant two = QStringLiteral("2");
    // The export mode selects what is converted to lei. With Valoare 25, Valoare_2 5 and rate 4.9,
    // mode 12 gives (25 + 5) x 4.9 = 147, mode 2 gives 5 x 4.9 = 24.5 and mode 1 gives 25 x 4.9 =
    // 122.5. An empty mode or " 2" matches none of them, so lei keeps its 9. Storing Valoare_2
    // itself changes nothing, even in mode 12 where it is part of the sum.
    const QList<RecomputeCase> cases = {
        {"purchase quantity: double products, lei exact from the product",
         ViewKind::Purchases,
         "Cantitate",
         {{"Cantitate", dec("4")},
          {"PretUnitar_Valuta", dec("1.15")},
          {"Net_Unitar", dec("0.35")},
          {"Curs_Schimb", dec("4.9737")}},
         {{"Valoare_Valuta", "4.6"}, {"Net", "1.4"}, {"Valoare_Lei", "22.87902"}}},
        {"purchase quantity 10",
         ViewKind::Purchases,
         "Cantitate",
         {{"Cantitate", dec("10")},
          {"PretUnitar_Valuta", dec("2.5")},
          {"Net_Unitar", dec("0.2")},
          {"Curs_Schimb", dec("4.9")}},
         {{"Valoare_Valuta", "25"}, {"Net", "2"}, {"Valoare_Lei", "122.5"}}},
        {"purchase value",
         ViewKind::Purchases,
         "Valoare_Valuta",
         {{"Valoare_Valuta", dec("30")}, {"Curs_Schimb", dec("4.9")}, {"Cantitate", dec("10")}},
         {{"Valoare_Lei", "147"}, {"Cantitate", "10"}, {"PretUnitar_Valuta", "1"}}},
        {"purchase: a blank unit price counts as 0",
         ViewKind::Purchases,
         "Cantitate",
         {{"Cantitate", dec("3")}, {"PretUnitar_Valuta", Null}, {"Curs_Schimb", dec("5")}},
         {{"Valoare_Valuta", "0"}, {"Net", "3"}, {"Valoare_Lei", "0"}}},
        {"purchase: a price that is no number skips value and lei only",
         ViewKind::Purchases,
         "Cantitate",
         {{"Cantitate", dec("3")},
          {"PretUnitar_Valuta", QStringLiteral("abc")},
          {"Net_Unitar", dec("0.5")},
          {"Valoare_Valuta", dec("7")},
          {"Valoare_Lei", dec("9")}},
         {{"Valoare_Valuta", "7"}, {"Net", "1.5"}, {"Valoare_Lei", "9"}}},
        {"purchase: an empty rate skips lei only",
         ViewKind::Purchases,
         "Cantitate",
         {{"Cantitate", dec("2")},
          {"PretUnitar_Valuta", dec("3")},
          {"Curs_Schimb", Null},
          {"Valoare_Lei", dec("9")}},
         {{"Valoare_Valuta", "6"}, {"Net", "2"}, {"Valoare_Lei", "9"}}},
        {"export mode 12, quantity",
         ViewKind::Exports,
         "Cantitate",
         {{"Cantitate", dec("10")},
          {"Pret_Unitar", dec("2.5")},
          {"Net_Unitar", dec("0.2")},
          {"Valoare_2", dec("5")},
          {"Curs_Schimb", dec("4.9")},
          {"Mod_Calcul_Valoare", QStringLiteral("12")}},
         {{"Valoare", "25"}, {"Net", "2"}, {"Valoare_Lei", "147"}}},
        {"export mode 12, value",
         ViewKind::Exports,
         "Valoare",
         {{"Valoare", dec("30")},
          {"Valoare_2", dec("5")},
          {"Curs_Schimb", dec("4.9")},
          {"Mod_Calcul_Valoare", QStringLiteral("12")}},
         {{"Valoare_Lei", "171.5"}, {"Pret_Unitar", "1"}}},
        {"export mode 2, quantity",
         ViewKind::Exports,
         "Cantitate",
         {{"Cantitate", dec("10")},
          {"Pret_Unitar", dec("2.5")},
          {"Valoare_2", dec("5")},
          {"Curs_Schimb", dec("4.9")},
          {"Mod_Calcul_Valoare", two}},
         {{"Valoare", "25"}, {"Valoare_Lei", "24.5"}}},
        {"export mode 2, value",
         ViewKind::Exports,
         "Valoare",
         {{"Valoare", dec("30")},
          {"Valoare_2", dec("5")},
          {"Curs_Schimb", dec("4.9")},
          {"Mod_Calcul_Valoare", two}},
         {{"Valoare_Lei", "24.5"}}},
        {"export mode 1, quantity then value",
         ViewKind::Exports,
         "Cantitate",
         {{"Cantitate", dec("10")},
          {"Pret_Unitar", dec("2.5")},
          {"Valoare_2", dec("5")},
          {"Curs_Schimb", dec("4.9")},
          {"Mod_Calcul_Valoare", QStringLiteral("1")}},
         {{"Valoare_Lei", "122.5"}}},
        {"export mode 1, value",
         ViewKind::Exports,
         "Valoare",
         {{"Valoare", dec("30")}, {"Curs_Schimb", dec("4.9")}, {"Mod_Calcul_Valoare", QStringLiteral("1")}},
         {{"Valoare_Lei", "147"}}},
        {"export: an empty mode leaves lei",
         ViewKind::Exports,
         "Cantitate",
         {{"Cantitate", dec("10")},
          {"Pret_Unitar", dec("2.5")},
          {"Valoare_Lei", dec("9")},
          {"Mod_Calcul_Valoare", Null}},
         {{"Valoare", "25"}, {"Valoare_Lei", "9"}}},
        {"export: a mode not compared exactly (\" 2\") leaves lei",
         ViewKind::Exports,
         "Valoare",
         {{"Valoare", dec("30")}, {"Valoare_Lei", dec("9")}, {"Mod_Calcul_Valoare", QStringLiteral(" 2")}},
         {{"Valoare_Lei", "9"}}},
        {"export: an empty rate skips lei only",
         ViewKind::Exports,
         "Cantitate",
         {{"Cantitate", dec("2")},
          {"Pret_Unitar", dec("3")},
          {"Curs_Schimb", QString()},
          {"Valoare_Lei", dec("9")}},
         {{"Valoare", "6"}, {"Valoare_Lei", "9"}}},
        {"export: the materials value recomputes nothing",
         ViewKind::Exports,
         "Valoare_2",
         {{"Valoare_2", dec("8")},
          {"Valoare_Lei", dec("9")},
          {"Valoare", dec("3")},
          {"Mod_Calcul_Valoare", QStringLiteral("12")}},
         {{"Valoare_Lei", "9"}, {"Valoare", "3"}, {"Valoare_1", "1"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new row for each case, so results of one case cannot feed the next.
        Row row(c.kind);
        for (auto it = c.before.begin(); it != c.before.end(); ++it)
            row.set(it.key(), it.value());
        // The prepared row already holds the new value when the rule runs; the column number
        // merely tells it which cell changed.
        line_views::Recompute_Stored_Cell(row, c.kind, row.col(c.stored));
        for (auto it = c.after.begin(); it != c.after.end(); ++it)
            EXPECT_EQ(row.shown(it.key()), QLatin1String(it.value())) << it.key();
    }
    // Checked once after the loop, and the recorder is not cleared in between, so this covers all
    // the cases: even the "abc" price and the empty rates are passed over without a dialog.
    EXPECT_TRUE(dialogs().records().isEmpty());
}

// The flag's rule, after the flag is stored or a customs code is taken (a blank flag counts as clear).
TEST_F(LineViewRules, TheSupplementaryUnitFollowsItsFlag) {
    // The supplementary fields have the same names in both views, so one sequence tests both. The
    // steps build on each other: each starts from the cells the previous one left.
    for (ViewKind kind : {ViewKind::Purchases, ViewKind::Exports}) {
        Row row(kind);
        row.set("Cantitate", dec("6"));
        row.set("UM_Supl", QStringLiteral("p/st"));
        row.set("Cantitate_Supl", dec("4"));
        row.set("HS_UM_Supl", 0);
        line_views::Recompute_Stored_Cell(row, kind, row.col("HS_UM_Supl"));
        EXPECT_EQ(row.shown("UM_Supl"), QStringLiteral("Null"));
        EXPECT_EQ(row.shown("Cantitate_Supl"), QStringLiteral("Null"));

        // The supplementary quantity was just emptied by the clear flag, so setting the flag fills
        // it from Cantitate, which is 6.
        row.set("HS_UM_Supl", 1);
        line_views::Recompute_Stored_Cell(row, kind, row.col("HS_UM_Supl"));
        EXPECT_EQ(row.shown("Cantitate_Supl"), QStringLiteral("6"));
        // A quantity already present must survive the rule: 2 stays 2 and is not replaced by 6.
        row.set("Cantitate_Supl", dec("2"));
        line_views::Apply_Supplementary_Rule(row, kind);
        EXPECT_EQ(row.shown("Cantitate_Supl"), QStringLiteral("2"));

        // The cell still holds 2 here, so the expected "Null" proves that a blank flag empties it
        // just as 0 does.
        row.set("HS_UM_Supl", Null);
        line_views::Apply_Supplementary_Rule(row, kind);
        EXPECT_EQ(row.shown("Cantitate_Supl"), QStringLiteral("Null"));
    }
}

TEST_F(LineViewRules, ArticleDefaultsFillOnlyBlankCells) {
    Row purchase(ViewKind::Purchases);
    // For purchases the blank country of origin is taken from this cell, hence the expected "DE"
    // below.
    purchase.set("Tara_Expeditie", QStringLiteral("DE"));
    for (const char* f : {"UM", "Tara_Origine", "Net_Unitar", "PretUnitar_Valuta", "HS_UM_Supl"})
        purchase.set(f, Null);
    line_views::Apply_Article_Defaults(purchase, ViewKind::Purchases);
    EXPECT_EQ(purchase.shown("UM"), QStringLiteral("BUC"));
    EXPECT_EQ(purchase.shown("Tara_Origine"), QStringLiteral("DE"));
    for (const char* f : {"Net_Unitar", "PretUnitar_Valuta", "HS_UM_Supl"})
        EXPECT_EQ(purchase.shown(f), QStringLiteral("0")) << f;

    // An export row has no Tara_Expeditie; its blank origin becomes the fixed "RO". The filled
    // unit and price show the other half of the rule: "KG" and 3 are not overwritten by the
    // defaults.
    Row invoice(ViewKind::Exports);
    invoice.set("Tara_Origine", QString());
    invoice.set("UM", QStringLiteral("KG"));
    invoice.set("Pret_Unitar", dec("3"));
    line_views::Apply_Article_Defaults(invoice, ViewKind::Exports);
    EXPECT_EQ(invoice.shown("Tara_Origine"), QStringLiteral("RO"));
    EXPECT_EQ(invoice.shown("UM"), QStringLiteral("KG"));
    EXPECT_EQ(invoice.shown("Pret_Unitar"), QStringLiteral("3"));
}

// One table row for the check test. The cells in after are compared for refused rows too, since
// the check may have completed some cells before it refuses.
struct CheckCase {
    const char* name;
    ViewKind kind;
    QMap<const char*, QVariant> before;
    const char* message; // "" when the row passes
    QMap<const char*, const char*> after;
};

// The order shows in rows that break several rules: a validated document with a blank name and
// zero quantity reports the validation alone, and of two blank mandatory cells the first is named.
// Blank values are set to 0 before the zero quantity refuses, so they stay filled while
// Pret_Unitar keeps its 1.
TEST_F(LineViewRules, TheRowCheckRefusesInOrderAndCompletesTheRow) {
    // In a row that passes, unit values are recomputed from the totals, replacing the initial 1:
    // 7.5 / 3 = 2.5 and 1.2 / 3 = 0.4. The quotients of 10 / 3 and 1 / 3 are expected with more
    // digits than a double can hold. The quantity text "0,5" is read with a decimal comma, so 2 /
    // 0.5 = 4.
    const QList<CheckCase> cases = {
        {"a validated document, before anything else",
         ViewKind::Purchases,
         {{"Validat", true}, {"Denumire", Null}, {"Cantitate", dec("0")}},
         "Document Validat NU SE POATE MODIFICA",
         {}},
        {"a closed invoice",
         ViewKind::Exports,
         {{"INCHISA", 1}},
         "Document Validat NU SE POATE MODIFICA",
         {}},
        {"an empty flag counts as not set; unit values from the line's totals",
         ViewKind::Purchases,
         {{"Validat", Null}, {"Valoare_Valuta", dec("7.5")}, {"Net", dec("1.2")}, {"Cantitate", dec("3")}},
         "",
         {{"PretUnitar_Valuta", "2.5"}, {"Net_Unitar", "0.4"}}},
        {"the first blank mandatory cell names its caption",
         ViewKind::Purchases,
         {{"Denumire", QString()}, {"Cod_Vamal", Null}},
         "Caption Denumire  -  Obligatoriu de completat !",
         {}},
        {"the export customs code is mandatory",
         ViewKind::Exports,
         {{"Cod_Vamal", Null}},
         "Caption Cod_Vamal  -  Obligatoriu de completat !",
         {}},
        {"blank supplementary cells pass; blank values take 0, a zero quantity refuses",
         ViewKind::Exports,
         {{"Cantitate", dec("0")},
          {"Cantitate_Supl", Null},
          {"HS_UM_Supl", Null},
          {"Valoare_1", Null},
          {"Net_Unitar", Null}},
         "Cantitatea trebuie sa fie diferita de zero ",
         {{"HS_UM_Supl", "0"}, {"Valoare_1", "0"}, {"Net_Unitar", "0"}, {"Pret_Unitar", "1"}}},
        {"export unit values as exact quotients",
         ViewKind::Exports,
         {{"Valoare", dec("10")}, {"Net", dec("1")}, {"Cantitate", dec("3")}},
         "",
         {{"Pret_Unitar", "3.333333333333333333333333333"},
          {"Net_Unitar", "0.3333333333333333333333333333"}}},
        {"quantity 0.5 as text of the workstation",
         ViewKind::Purchases,
         {{"Cantitate", QStringLiteral("0,5")}, {"Valoare_Valuta", dec("2")}},
         "",
         {{"PretUnitar_Valuta", "4"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorded texts are compared as a whole list below, so messages from earlier cases
        // have to go first.
        dialogs().clear();
        Row row(c.kind);
        for (auto it = c.before.begin(); it != c.before.end(); ++it)
            row.set(it.key(), it.value());
        // Starts as false, so a true can come from the check alone.
        bool cancel = false;
        line_views::Check_Row(row, c.kind, cancel);
        const QString message = QLatin1String(c.message);
        // Works in both directions: a row with an expected message must be cancelled, and a row
        // without one must not be.
        EXPECT_EQ(cancel, !message.isEmpty());
        EXPECT_EQ(dialogs().texts(), message.isEmpty() ? QStringList() : QStringList{message});
        for (auto it = c.after.begin(); it != c.after.end(); ++it)
            EXPECT_EQ(row.shown(it.key()), QLatin1String(it.value())) << it.key();
    }
}

// A failure the check does not expect (here the unit price refuses its value) refuses the row with the
// error's number and description; it is never stored as it stands.
TEST_F(LineViewRules, AnUnexpectedErrorInTheCheckRefusesTheRow) {
    for (ViewKind kind : {ViewKind::Purchases, ViewKind::Exports}) {
        dialogs().clear();
        Row row(kind);
        // The otherwise complete row gets past the flag, the mandatory cells and the quantity, so
        // the check reaches the write of the unit price, where setValue raises Overflow.
        row.refused << (kind == ViewKind::Purchases ? QStringLiteral("PretUnitar_Valuta")
                                                    : QStringLiteral("Pret_Unitar"));
        bool cancel = false;
        // The error has to be handled inside the check; if it escaped, the test would fail here
        // instead of seeing cancel set.
        line_views::Check_Row(row, kind, cancel);
        EXPECT_TRUE(cancel);
        // An assertion that stops the test, because the next line reads the first element and
        // needs the list to be non-empty.
        ASSERT_EQ(dialogs().texts().size(), 1);
        // Number and description belong to the Overflow error raised in Row::setValue, so changing
        // the error there changes this text.
        EXPECT_EQ(dialogs().texts()[0], QStringLiteral("Eroare : 6\r\nOverflow"));
    }
}

} // namespace
} // namespace qo::test

/*
 * Describes each nomenclature as data and turns that description into grid columns and row
 * defaults. buildKinds fills one table, which nomenclatureKind builds on first use and then only
 * reads. An editor takes a kind from it, runs its query and passes the recordset to
 * kindGridColumns, which lays the kind's settings over one default column per field.
 * applyKindDefaults works on a row before it is saved. Columns are mostly addressed by position,
 * so the table entries, the defaults and the field order of the queries must stay in step.
 */
#include "reference/nomenclature_kinds.h"

#include "core/value_tests.h"
#include "platform/db/recordset.h"
#include "platform/ui/colors.h"

#include <QHash>

namespace qo::reference {

namespace {

using qo::platform::ui::ole::Blue;
using qo::platform::ui::ole::Red;
using qo::platform::ui::ole::White;
const QString Amount4 = QStringLiteral("##,##0.0000");
const QString Amount2 = QStringLiteral("##,##0.00");

// The base of every column entry: the other builders start from it and change only what differs,
// so settings not named keep the KindColumn defaults.
KindColumn col(int c, const QString& caption, int width, bool blue) {
    KindColumn k;
    k.col = c;
    k.caption = caption;
    k.width = width;
    k.blue = blue;
    return k;
}

// Takes the column by value and runs the change at once, which lets entries be written inline and
// lets the callers' lambdas capture their arguments by reference.
KindColumn with(KindColumn k, const std::function<void(KindColumn&)>& change) {
    change(k);
    return k;
}

// A yes/no column: a centred check box with a blue heading.
KindColumn flag(int c, const QString& caption, int width) {
    return with(col(c, caption, width, true), [](KindColumn& k) {
        k.centred = true;
        k.checkBox = true;
    });
}

KindColumn number(int c, const QString& caption, int width, bool blue, const QString& format) {
    return with(col(c, caption, width, blue), [&](KindColumn& k) { k.format = format; });
}

// The check setting stays in the KindColumn; kindGridColumns copies the list but not this flag
// into the grid column.
KindColumn listed(int c, const QString& caption, int width, bool blue, ColumnList list, bool check) {
    return with(col(c, caption, width, blue), [&](KindColumn& k) {
        k.list = list;
        k.listCheck = check;
    });
}

// The entries are filled by position, so their values must follow the member order of
// NomenclatureKind; a new member in the middle of the struct shifts all that come after it.
QHash<int, NomenclatureKind> buildKinds() {
    QHash<int, NomenclatureKind> kinds;
    // The kind number is the hash key, so a second entry with the same number would replace the
    // first.
    auto add = [&](NomenclatureKind k) { kinds.insert(k.kind, std::move(k)); };

    // With SELECT * the positions follow the table's own field order. Fields 2 and 3 are the ones
    // applyKindDefaults sets to False when blank.
    add({1,
         QStringLiteral("Load_Operation_Kinds"),
         QStringLiteral("ACTUALIZARI GENERALE: FEL OPERATIUNI"),
         true,
         QStringLiteral("SELECT * FROM Tip_Operatiune ORDER BY Cod_OP"),
         QStringLiteral("Tip_Operatiune"),
         -1,
         -1,
         0,
         true,
         {col(0, QStringLiteral("COD"), 2000, true), col(1, QStringLiteral("DESCRIERE"), 5000, true),
          flag(2, QStringLiteral("INTRASTAT"), 1500), flag(3, QStringLiteral("RAPORT UE"), 1500),
          flag(4, QStringLiteral("NON Transferuri"), 1500)}});
    // Only six positions are described; the fields between them, such as 3 to 6, keep the grid's
    // defaults. Width 0 on fields 2 and 16 leaves their default width.
    add({2,
         QStringLiteral("Load_Partners"),
         QStringLiteral("ACTUALIZARI GENERALE: PARTENERI EXTERNI"),
         false,
         QStringLiteral("SELECT * FROM Furnizori ORDER BY Cod_Partener"),
         QStringLiteral("Furnizori"),
         -1,
         -1,
         0,
         true,
         {col(0, {}, 2000, true), col(1, {}, 4000, true),
          with(col(2, {}, 0, false), [](KindColumn& k) { k.redBack = true; }),
          listed(7, QStringLiteral("Cod Tara"), 1200, false, ColumnList::Countries, true),
          listed(8, QStringLiteral("Tara Expeditie"), 1400, false, ColumnList::Countries, true),
          listed(16, {}, 0, false, ColumnList::DeliveryTerms, false)}});
    // The grid starts 100 twips from the left edge and keeps its designed width. Here
    // applyKindDefaults finds its fields by name, so these positions matter to the display only.
    add({3,
         QStringLiteral("Load_Articles"),
         QStringLiteral("ACTUALIZARI GENERALE: MATERII PRIME"),
         false,
         QStringLiteral("SELECT * FROM MA ORDER BY Cod_MA_PF"),
         QStringLiteral("MA"),
         100,
         -1,
         0,
         true,
         {col(0, QStringLiteral("COD"), 1500, true), col(1, QStringLiteral("Descriere RO"), 2800, true),
          col(2, QStringLiteral("Descriere alta limba"), 2000, false),
          col(3, QStringLiteral("UM"), 800, true),
          with(col(4, QStringLiteral("Cod vamal 8"), 1700, true), [](KindColumn& k) { k.button = true; }),
          number(5, QStringLiteral("Greutate Neta"), 900, true, Amount4),
          number(6, QStringLiteral("Pret Unitar"), 1000, false, Amount4),
          listed(7, QStringLiteral("Cod Tara Orig"), 1300, true, ColumnList::Countries, true),
          number(8, QStringLiteral("Pret Unitar MATERIALE"), 1200, false, Amount4)}});
    // The query has no ORDER BY and the sort table is empty, so the rows come in whatever order
    // the database returns and heading clicks do not sort them.
    add({4,
         QStringLiteral("Load_Exchange_Rates"),
         QStringLiteral("ACTUALIZARI GENERALE: RATE DE SCHIMB"),
         true,
         QStringLiteral("SELECT * FROM Rate_Schimb"),
         {},
         100,
         -1,
         0,
         true,
         {listed(0, QStringLiteral("Moneda"), 1500, true, ColumnList::Currencies, true),
          col(1, QStringLiteral("Valid la data"), 2000, true),
          number(2, QStringLiteral("Curs de schimb"), 1500, true, Amount4)}});
    add({5,
         QStringLiteral("Load_Packages"),
         QStringLiteral("ACTUALIZARI GENERALE: AMBALAJE"),
         true,
         QStringLiteral("SELECT * FROM Package ORDER BY Cod_Ambalaj"),
         {},
         -1,
         -1,
         0,
         true,
         {col(0, QStringLiteral("COD"), 1500, true), col(1, QStringLiteral("Descriere RO"), 2500, true),
          col(2, QStringLiteral("Descriere EN"), 2500, true),
          number(3, QStringLiteral("Greutate [Kg]"), 1400, true, Amount2),
          number(4, QStringLiteral("Lungime [cm]"), 1300, true, Amount2),
          number(5, QStringLiteral("Latime [cm]"), 1200, true, Amount2),
          number(6, QStringLiteral("Inaltime [cm]"), 1300, true, Amount2)}});
    // applyKindDefaults reads fields 0, 1 and 3 of this kind as series, first number and length,
    // and sets field 4 to 1 when blank; a changed field order must be followed there.
    add({6,
         QStringLiteral("Load_Invoice_Series"),
         QStringLiteral("ACTUALIZARI GENERALE: Numere Facturi"),
         false,
         QStringLiteral("SELECT * FROM SeriiFacturi ORDER BY Seria"),
         {},
         -1,
         -1,
         0,
         true,
         {with(col(0, QStringLiteral("Seria"), 1000, false), [](KindColumn& k) { k.centred = true; }),
          col(1, QStringLiteral("Nr Inceput"), 1500, true), col(2, QStringLiteral("Nr Sfarsit"), 1500, true),
          with(col(3, QStringLiteral("Lungime caractere"), 1800, true),
               [](KindColumn& k) { k.centred = true; }),
          flag(4, QStringLiteral("Serie Valida"), 1200),
          with(col(5, {}, 0, false), [](KindColumn& k) { k.locked = true; })}});
    // Fields 2 and 3 are the flags that applyKindDefaults sets to False when blank, as for kind 1.
    add({7,
         QStringLiteral("Load_Vat_Journals"),
         QStringLiteral("ACTUALIZARI GENERALE: Jurnale TVA"),
         true,
         QStringLiteral("SELECT * FROM Jurnale_TVA ORDER BY Vanzari, Cod_Jurnal"),
         {},
         -1,
         -1,
         0,
         true,
         {with(col(0, QStringLiteral("Cod Jurnal"), 1500, false), [](KindColumn& k) { k.centred = true; }),
          col(1, QStringLiteral("Descriere"), 2800, true), flag(2, QStringLiteral("Vanzari"), 1000),
          flag(3, QStringLiteral("Cumparari"), 1000),
          with(col(4, QStringLiteral("Coloana Jurnal Vanzari"), 1200, true),
               [](KindColumn& k) { k.centred = true; }),
          with(col(5, QStringLiteral("Coloana Jurnal Cumparari"), 1200, true),
               [](KindColumn& k) { k.centred = true; })}});
    // The rows come from an inner join, so a report is listed only when both tables hold its
    // REP_ID. Adding and deleting are off and the id and name are locked, which leaves the two
    // description columns to edit. Rows 1000 twips high give the wrapped text room.
    add({13,
         QStringLiteral("Load_Report_Names"),
         QStringLiteral("Actualizare Rapoarte"),
         true,
         QStringLiteral(
             "SELECT Reports.REP_ID, Reports.REP_NAME, Reports.REP_DESC, REPORTS_SEL.REP_DESCRIPTION "
             "FROM Reports INNER JOIN REPORTS_SEL ON Reports.REP_ID = REPORTS_SEL.REP_ID "
             "ORDER BY Reports.REP_ID"),
         {},
         500,
         11200,
         1000,
         false,
         {with(col(0, QStringLiteral("Report ID"), 1000, true),
               [](KindColumn& k) {
                   k.locked = true;
                   k.whiteBack = true;
               }),
          with(col(1, QStringLiteral("Report Name"), 2000, false),
               [](KindColumn& k) {
                   k.locked = true;
                   k.whiteBack = true;
               }),
          with(col(2, QStringLiteral("Report Descriere"), 4000, false), [](KindColumn& k) { k.wrap = true; }),
          with(col(3, QStringLiteral("Report Descriere Suplimentare"), 4000, false),
               [](KindColumn& k) { k.wrap = true; })}});
    return kinds;
}

// Fills a field only if it exists and is blank, and tells whether it wrote. The range tests come
// first, so a position outside the row is never read.
bool setWhenBlank(platform::db::Recordset& row, int field, const QVariant& value) {
    if (field < 0 || field >= row.fieldCount() || !core::Is_Blank(row.value(field)))
        return false;
    row.setValue(field, value);
    return true;
}

} // namespace

const NomenclatureKind* nomenclatureKind(int kind) {
    // Built once on the first call and constant afterwards, so the returned pointers stay valid
    // until the program ends.
    static const QHash<int, NomenclatureKind> kinds = buildKinds();
    auto it = kinds.constFind(kind);
    return it == kinds.constEnd() ? nullptr : &it.value();
}

QString listQuery(ColumnList list) {
    // There is no default label, so compilers that check enum switches can warn when a new list is
    // added without a query.
    switch (list) {
    case ColumnList::Countries:
        return QStringLiteral("SELECT Tara_Cod, Tara_Desc FROM Tari ORDER BY Tara_Cod");
    case ColumnList::Currencies:
        return QStringLiteral("SELECT Moneda_COD, Moneda_DESC FROM Monezi ORDER BY Moneda_COD");
    case ColumnList::DeliveryTerms:
        return QStringLiteral("SELECT Incoterms_COD, Incoterms_DESC FROM Incoterms ORDER BY Incoterms_COD");
    case ColumnList::None:
        break;
    }
    return {};
}

namespace {

// A drop-down list's columns: its code and its description under their headings; further fields hidden.
QList<platform::grid::GridColumn> dropDownListColumns(const platform::db::Recordset& list) {
    QList<platform::grid::GridColumn> columns;
    for (int f = 0; f < list.fieldCount(); ++f) {
        // Every field gets a column, so column and field positions stay equal. Fields from 2 on
        // also receive the second heading and width, but they are hidden.
        auto c = platform::grid::GridColumn::forField(
            list.field(f).name, f == 0 ? QStringLiteral("Cod") : QStringLiteral("Descriere"),
            f == 0 ? 1000 : 3000);
        c.visible = f < 2;
        columns.append(c);
    }
    return columns;
}

} // namespace

// Works in two passes: first a default column for each field, then the kind's settings on top.
// Fields the kind does not mention keep the defaults from the first pass.
QList<platform::grid::GridColumn>
kindGridColumns(const NomenclatureKind& kind, const platform::db::Recordset& rows,
                const std::function<std::shared_ptr<platform::db::Recordset>(ColumnList)>& lists) {
    using platform::grid::GridColumn;
    QList<GridColumn> columns;
    for (int f = 0; f < rows.fieldCount(); ++f)
        columns.append(GridColumn::forField(rows.field(f).name));
    for (const KindColumn& k : kind.columns) {
        // A described position beyond the recordset's fields is skipped: with 10 fields, kind 2
        // loses its entry for field 16 and keeps those for 7 and 8.
        if (k.col >= columns.size())
            continue;
        GridColumn& c = columns[k.col];
        c.caption = k.caption;
        // Width, heading colour, alignment and back colour are changed only when the kind sets
        // them; the plain assignments below overwrite the default in every case.
        if (k.width > 0)
            c.widthTwips = k.width;
        if (k.blue)
            c.captionColor = Blue;
        if (k.centred)
            c.alignment = Qt::AlignHCenter | Qt::AlignVCenter;
        c.checkBox = k.checkBox;
        c.numberFormat = k.format;
        c.button = k.button;
        c.locked = k.locked;
        c.wordWrap = k.wrap;
        if (k.redBack)
            c.backColor = Red;
        // Tested after red, so white wins if a column asks for both.
        if (k.whiteBack)
            c.backColor = White;
        // An empty function is allowed and leaves the column without a list.
        if (k.list != ColumnList::None && lists)
            c.dropDown = lists(k.list);
        // The supplier may return null, so the list's columns are built only when there is a
        // recordset to read them from.
        if (c.dropDown)
            c.dropDownColumns = dropDownListColumns(*c.dropDown);
    }
    return columns;
}

QString invoiceExample(const QVariant& series, const QVariant& firstNumber, const QVariant& length) {
    if (core::Is_Blank(series) || core::Is_Blank(firstNumber))
        return {};
    const QString number = QString::number(firstNumber.toLongLong());
    // A null length means no padding.
    const int width = length.isNull() ? 0 : length.toInt();
    // Series "AB ", first number 25 and length 6 give "AB000025". The length covers the digits
    // alone, and a number longer than it is kept whole, not cut.
    return series.toString().trimmed() +
           (width > 0 ? number.rightJustified(width, QLatin1Char('0')) : number);
}

// Changes the row's values in place and does not save them; kinds without a case are left
// untouched.
void applyKindDefaults(int kind, platform::db::Recordset& row) {
    switch (kind) {
    case 1:
    case 7:
        setWhenBlank(row, 2, false);
        setWhenBlank(row, 3, false);
        break;
    case 3:
        // Looked up by name, and a name the recordset does not have is skipped.
        for (const char* name : {"UM", "Greutate_Neta", "Pret_Unitar", "PU_Materiale"}) {
            const int f = row.fieldIndex(QLatin1String(name));
            if (f >= 0)
                row.setValue(f, core::Value_Or_Default(row.value(f), 0));
        }
        break;
    case 6: {
        // Written before the example number, which does not depend on it.
        setWhenBlank(row, 4, 1);
        const int example = row.fieldIndex(QStringLiteral("Exemplu"));
        if (example >= 0) {
            const QString text = invoiceExample(row.value(0), row.value(1), row.value(3));
            // An example that is already right is not written again. An empty text is stored as
            // null, and since null reads back as "", it too is written just once.
            if (text != row.value(example).toString())
                row.setValue(example, text.isEmpty() ? QVariant() : QVariant(text));
        }
        break;
    }
    default:
        break;
    }
}

} // namespace qo::reference

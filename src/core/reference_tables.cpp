/*
 * Describes the reference lists and the levels of the customs tariff as data: control name, query,
 * caption, columns and, for the tariff, the link to the next level. Both tables are built once, on
 * first use, and not changed afterwards, so the pointers the lookups return stay valid until the
 * program's static objects are destroyed. A lookup that finds nothing returns null, which callers
 * have to test. Column widths may stay open in the tables until resolvedWidths is given the width
 * of the grid.
 */
#include "core/reference_tables.h"

namespace qo::core {

namespace {

// Marks a column whose width depends on the grid; resolvedWidths replaces it with a number of
// twips.
const int Rest = GridColumn::RestOfGrid;

// Captions are read as Latin-1, so a literal with characters outside that set would show wrong
// letters.
GridColumn col(const char* caption, int width) {
    return GridColumn{QString::fromLatin1(caption), width};
}

// The columns of an entry match the fields of its SELECT in number and order, so a field added to
// a query needs a column at the same place. Nat_Tranzactiei joins two code parts into one field, 1
// and 2 becoming "1.2", but sorts by the separate parts.
QList<ReferenceList> buildLists() {
    const QList<GridColumn> codeAndRest = {col("COD", 1500), col("DESCRIERE ", Rest)};
    return {
        {QStringLiteral("Tari"),
         QStringLiteral("SELECT Tara_COD, Tara_DESC FROM Tari ORDER BY Tara_COD"),
         QStringLiteral("TARI -"),
         {col("COD", 1500), col("DESCRIERE TARA", Rest)}},
        {QStringLiteral("Tari_UE"),
         QStringLiteral(
             "SELECT COD_TARA, Tara_DESC, DATA_ADERARII FROM UE_Tari ORDER BY DATA_ADERARII, COD_TARA"),
         QStringLiteral("TARI UE -"),
         {col("COD", 1500), col("DESCRIERE TARA", 3500), col("Data Aderarii", 1500)}},
        {QStringLiteral("Monezi"),
         QStringLiteral("SELECT Moneda_COD, Moneda_DESC FROM Monezi ORDER BY Moneda_COD"),
         QStringLiteral("MONEZI -"), codeAndRest},
        {QStringLiteral("Conditii_Livrare"),
         QStringLiteral("SELECT Incoterms_COD, Incoterms_DESC FROM Incoterms ORDER BY Incoterms_COD"),
         QStringLiteral("Conditii livrare -"), codeAndRest},
        {QStringLiteral("Mod_Transport"),
         QStringLiteral("SELECT COD_MOD_TRANS, DESC_MOD_TRANS FROM MOD_TRANS ORDER BY COD_MOD_TRANS"),
         QStringLiteral("Mod Transport -"), codeAndRest},
        {QStringLiteral("Nat_Tranzactiei"),
         QStringLiteral(
             "SELECT TR1_COD || '.' || TR2_COD, TR_DESC FROM Tranzactii ORDER BY TR1_COD, TR2_COD"),
         QStringLiteral("Natura Tranzactiei -"), codeAndRest},
        {QStringLiteral("UM_Supl"), QStringLiteral("SELECT UM_COD, UM_DESC FROM UM ORDER BY UM_COD"),
         QStringLiteral("UM suplimentare -"), codeAndRest},
    };
}

// Entries run from the broadest level to the most detailed (1, 2, 4, 6, 8), and tariffLevelBelow
// depends on that order. A drillDownSql selects the same fields as its entry's sql, limited to one
// code of the level above: HS_2 filters on HS1_COD. HS_1 has no level above and so no such query.
// Where hasNotes is set, columnCount is 3 but only two columns are described, the third field
// being the note. Both HS_8 queries require AN_END to be null, so a change to that condition
// belongs in both.
QList<TariffLevel> buildLevels() {
    using L = TariffLevel::Link;
    const QList<GridColumn> codeAndRest = {col("COD", 1500), col("DESCRIERE", Rest)};
    return {
        {.control = QStringLiteral("HS_1"),
         .sql = QStringLiteral("SELECT HS1_COD, HS1_DESC, HS_1_NOTE FROM HS_1 ORDER BY HS1_COD"),
         .hasNotes = true,
         .columnCount = 3,
         .level = 1,
         .caption = QStringLiteral("SECTIUNI -"),
         .columns = codeAndRest,
         .link = L::NotWritten,
         .browserLinkCaption = QStringLiteral("Legatura Capitole")},
        {.control = QStringLiteral("HS_2"),
         .sql = QStringLiteral("SELECT HS2_COD, HS2_DESC, HS2_NOTE FROM HS_2 ORDER BY HS2_COD"),
         .hasNotes = true,
         .columnCount = 3,
         .level = 2,
         .caption = QStringLiteral("CAPITOLE -"),
         .columns = codeAndRest,
         .link = L::Caption,
         .linkCaption = QStringLiteral("Legatura Grupe"),
         .drillDownSql = QStringLiteral(
             "SELECT HS2_COD, HS2_DESC, HS2_NOTE FROM HS_2 WHERE HS1_COD = ? ORDER BY HS2_COD"),
         .browserLinkCaption = QStringLiteral("Legatura Grupe")},
        {.control = QStringLiteral("HS_4"),
         .sql = QStringLiteral("SELECT HS4_COD, HS4_DESC FROM HS_4 ORDER BY HS4_COD"),
         .columnCount = 2,
         .level = 4,
         .caption = QStringLiteral("GRUPE -"),
         .columns = codeAndRest,
         .link = L::Caption,
         .linkCaption = QStringLiteral("Legatura HS6"),
         .drillDownSql =
             QStringLiteral("SELECT HS4_COD, HS4_DESC FROM HS_4 WHERE HS2_COD = ? ORDER BY HS4_COD"),
         .browserLinkCaption = QStringLiteral("Legatura HS6")},
        {.control = QStringLiteral("HS_6"),
         .sql = QStringLiteral("SELECT HS6_COD, HS6_DESC FROM HS_6 ORDER BY HS6_COD"),
         .columnCount = 2,
         .level = 6,
         .caption = QStringLiteral("HS 6 -"),
         .columns = codeAndRest,
         .link = L::Caption,
         .linkCaption = QStringLiteral("Legatura Cod vamal"),
         .drillDownSql =
             QStringLiteral("SELECT HS6_COD, HS6_DESC FROM HS_6 WHERE HS4_COD = ? ORDER BY HS6_COD"),
         .browserLinkCaption = QStringLiteral("Legatura Cod Vamal")},
        {.control = QStringLiteral("HS_8"),
         .sql = QStringLiteral(
             "SELECT HS8_COD, HS12_COD, DESCRIERE, UM_SUPL, AN_START FROM HS_8 WHERE AN_END IS NULL"
             " ORDER BY HS12_COD"),
         .columnCount = 5,
         .level = 8,
         .caption = QStringLiteral("Cod Vamal -"),
         .columns = {col("COD 8", 1200), col("COD 12", 1500), col("DESCRIERE", 8000), col("UM SUPL", 1500),
                     col("AN", 1500)},
         .wrapColumn = 2,
         .rowHeightTwips = 600,
         .link = L::Hidden,
         .drillDownSql = QStringLiteral(
             "SELECT HS8_COD, HS12_COD, DESCRIERE, UM_SUPL, AN_START FROM HS_8 WHERE HS6_COD = ?"
             " AND AN_END IS NULL ORDER BY HS12_COD")},
    };
}

// A local static is built on the first call, and C++ guarantees a single construction even when
// threads call at once. Returning a reference lets the lookups hand out pointers to the entries
// themselves, not to a copy.
const QList<TariffLevel>& levels() {
    static const QList<TariffLevel> all = buildLevels();
    return all;
}

} // namespace

const QList<ReferenceList>& referenceLists() {
    static const QList<ReferenceList> lists = buildLists();
    return lists;
}

// Case is ignored but the whole name must match: "tari" finds Tari, not Tari_UE.
const ReferenceList* referenceList(const QString& control) {
    for (const ReferenceList& l : referenceLists())
        if (l.control.compare(control, Qt::CaseInsensitive) == 0)
            return &l;
    return nullptr;
}

const TariffLevel* tariffLevel(const QString& control) {
    for (const TariffLevel& l : levels())
        if (l.control.compare(control, Qt::CaseInsensitive) == 0)
            return &l;
    return nullptr;
}

// Searches by level number, not by position: 4 finds HS_4, the third entry, while 3 finds nothing.
const TariffLevel* tariffLevelAt(int level) {
    for (const TariffLevel& l : levels())
        if (l.level == level)
            return &l;
    return nullptr;
}

// Takes the next entry instead of adding to the number, because the levels are not consecutive:
// below 2 comes 4, and below 6 comes 8.
const TariffLevel* tariffLevelBelow(int level) {
    const QList<TariffLevel>& all = levels();
    // Stops one entry early so that i + 1 stays in range; the last level, 8, therefore gives null,
    // as does an unknown number.
    for (qsizetype i = 0; i + 1 < all.size(); ++i)
        if (all[i].level == level)
            return &all[i + 1];
    return nullptr;
}

QList<int> resolvedWidths(const QList<GridColumn>& columns, int gridWidthTwips) {
    QList<int> widths;
    // A grid 10000 twips wide with columns 1500 and RestOfGrid gives 1500 and 7900 (10000 - 1500 -
    // 600). The formula counts on a single other column of 1500, which holds for the entries above
    // that use Rest, and the result is positive only for a grid wider than 2100 twips. Fixed
    // widths pass through unchanged.
    for (const GridColumn& c : columns)
        widths << (c.widthTwips == GridColumn::RestOfGrid ? gridWidthTwips - 1500 - 600 : c.widthTwips);
    return widths;
}

} // namespace qo::core

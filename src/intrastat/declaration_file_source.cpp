/*
 * Fetches from the databases what the declaration file is made of. chooseCodeVersions() takes one
 * row of versions from the common database and answers nothing when a query fails, whereas
 * openDeclarationRows() lets errors through to its caller. DeclarationRowReader then turns the
 * opened rows into items by field position, so the SELECT list and the Column values must change
 * together. The reader keeps only a reference, so the recordset has to outlive it.
 */
#include "intrastat/declaration_file_source.h"

#include "platform/core/error.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"

namespace qo::intrastat {

namespace db = platform::db;

namespace {

// Selecting by the element list itself puts the values in the order in which DeclarationFileText
// pairs them with their tags by index.
QString versionColumns() {
    return CodeVersionElements.join(QStringLiteral(", "));
}

// An empty result and a failed query look the same to the caller, which lets chooseCodeVersions()
// go on to its second query in both cases.
std::optional<QStringList> firstRow(db::Connection& common, const QString& sql, const QVariantList& params) {
    try {
        const auto rows = common.query(sql, params);
        if (rows->recordCount() == 0)
            return std::nullopt;
        rows->moveFirst();
        QStringList versions;
        for (int i = 0; i < rows->fieldCount(); ++i)
            versions << server::declarationValueText(rows->value(i));
        return versions;
    } catch (const Error&) {
        return std::nullopt;
    }
}

// The columns the file reads, by position in the view's order.
enum Column {
    // Positions count from 0 in the SELECT list of openDeclarationRows(): TIP is 0, Pozitia 4,
    // VAT_ID 20. The gaps are columns the file does not use, such as Descriere at 6 and Cantitate
    // at 13.
    Pozitia = 4,
    Cod_NC = 5,
    Tara_Orig = 7,
    Tara_Exp = 8,
    Tara_Dest = 9,
    Val_Fiscala = 10,
    Val_Stat = 11,
    Net = 12,
    Cod_UMS = 14,
    Val_UMS = 15,
    Nat_Tranz = 16,
    Incoterms = 17,
    Mod_Transp = 18,
    VAT_Tara = 19,
    VAT_ID = 20,
};

} // namespace

// For year 2024 and month 3, a row starting in 2023/11 has begun, as the earlier year alone
// decides, and a row ending in 2024/2 is over. The six parameters fill the question marks in
// order: year, year, month for the start, then the same for the end.
std::optional<QStringList> chooseCodeVersions(db::Connection& common, int year, int month) {
    const QString from =
        QStringLiteral("SELECT ") + versionColumns() + QStringLiteral(" FROM InsCodeVersions");
    // Open rows need a test of their own, because in SQL a comparison with Null is not true and
    // "Anul_End > ?" would drop them.
    const QString open = QStringLiteral("(Anul_End IS NULL AND Luna_End IS NULL)");
    // Months compare as whole periods: the year first, the month within the same year. No order is
    // asked of the rows beyond the table's key.
    auto versions =
        firstRow(common,
                 from + QStringLiteral(" WHERE (Anul < ? OR (Anul = ? AND Luna <= ?)) AND (") + open +
                     QStringLiteral(" OR Anul_End > ? OR (Anul_End = ? AND Luna_End >= ?))"
                                    " ORDER BY Anul, Luna"),
                 {year, year, month, year, year, month});
    // This query ignores the start, so a month earlier than an open row's beginning can still get
    // that row's versions.
    if (!versions)
        versions = firstRow(
            common, from + QStringLiteral(" WHERE ") + open + QStringLiteral(" ORDER BY Anul, Luna"), {});
    return versions;
}

std::shared_ptr<db::Recordset> openDeclarationRows(db::Connection& company, const db::SqlFilter& month) {
    // The filter's text follows the view name directly, so sql() has to bring its own WHERE. The
    // order by Pozitia decides the order in which items are numbered in the file.
    auto rows =
        company.query(QStringLiteral("SELECT TIP, Cod_Fiscal, Anul, Luna, Pozitia, Cod_NC, Descriere, "
                                     "Tara_Orig, Tara_Exp, Tara_Dest, Val_Fiscala, Val_Stat, Net, "
                                     "Cantitate, Cod_UMS, Val_UMS, Nat_Tranz, Incoterms, Mod_Transp, "
                                     "VAT_Tara, VAT_ID FROM Intrastat_Sursa_Generare") +
                          month.sql() + QStringLiteral(" ORDER BY Pozitia"),
                      month.params());
    rows->setReadOnly();
    return rows;
}

DeclarationRowReader::DeclarationRowReader(const db::Recordset& rows) : rows_(rows) {}

qsizetype DeclarationRowReader::count() const {
    return rows_.recordCount();
}

DeclarationItem DeclarationRowReader::item(qsizetype position) const {
    const db::Row row = rows_.rowAt(position);
    // Every field becomes text here, once, so the checks and the file work on the same characters.
    const auto text = [&row](int column) { return server::declarationValueText(row.value(column)); };
    DeclarationItem item;
    item.cn8Code = text(Cod_NC);
    item.invoiceValue = text(Val_Fiscala);
    item.statisticalValue = text(Val_Stat);
    item.netMass = text(Net);
    item.natureOfTransaction = text(Nat_Tranz);
    item.deliveryTerms = text(Incoterms);
    item.modeOfTransport = text(Mod_Transp);
    item.countryOfOrigin = text(Tara_Orig);
    item.supplUnitCode = text(Cod_UMS);
    item.qtyInSupplUnits = text(Val_UMS);
    item.countryOfConsignment = text(Tara_Exp);
    item.countryOfDestination = text(Tara_Dest);
    item.partnerCountryCode = text(VAT_Tara);
    item.partnerVatNr = text(VAT_ID);
    return item;
}

// This is the number stored in the row, which can differ from the OrderNr that addItem() counts
// from 1.
QString DeclarationRowReader::pozitia(qsizetype position) const {
    return server::declarationValueText(rows_.rowAt(position).value(int(Pozitia)));
}

} // namespace qo::intrastat

/*
 * Opens export invoices as header rows joined to their lines, and holds the small rules the editor
 * applies to them. A typed number and date become a key filter, and that one filter restricts both
 * the header query and the lines query, so its columns must exist in both tables. The lines are
 * read through a fixed table of column names. Nothing here keeps state between calls.
 */
#include "exports/export_document.h"

#include "core/value_tests.h"
#include "documents/document_totals.h"
#include "platform/core/paths.h"
#include "platform/db/connection.h"
#include "platform/forms/control_values.h"
#include "platform/grid/multi_column_combo.h"
#include "platform/numbers/date_text.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace qo::exports {

namespace {

// The order is the column order of the lines query, so code that addresses columns through
// line_column depends on it.
const char* const LineColumns[] = {
    "Document_Numar",
    "Document_Data",
    "Pozitia",
    "Cod_MA_PF",
    "Comanda",
    "Comanda_Partener",
    "Cod_MA_PF_Partener",
    "Denumire",
    "Denumire_1",
    "UM",
    "Cantitate",
    "Pret_Unitar",
    "Valoare",
    "Tara_Origine",
    "Cod_Vamal",
    "HS_UM_Supl",
    "UM_Supl",
    "Cantitate_Supl",
    "Net",
    "Valoare_1",
    "Valoare_2",
    "Valoare_3",
    "Valoare_4",
    "Valoare_5",
    "Mod_Calcul_Valoare",
    "TVA",
    "Net_Unitar",
    "PretUnitar_Valuta_Cost",
    "Valoare_Lei",
    "Unitar_Valoare_2",
};
// Compares only the number of names: two swapped entries still compile.
static_assert(std::size(LineColumns) == line_column::Count);

// QTextEdit and QPlainTextEdit are unrelated Qt classes, so each needs its own test. A widget of
// another kind is passed over even when tagged "1".
bool mandatoryKind(const QWidget* w) {
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QTextEdit*>(w) ||
           qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QCheckBox*>(w) ||
           qobject_cast<const platform::grid::MultiColumnCombo*>(w);
}

} // namespace

QString Export_Line_Columns() {
    QStringList names;
    for (const char* name : LineColumns)
        names << QLatin1String(name);
    return names.join(QLatin1Char(','));
}

std::unique_ptr<platform::db::HeaderLines> Open_Export_Document(const platform::db::Connection& connection,
                                                                const platform::db::SqlFilter& filter,
                                                                bool readOnly) {
    using platform::db::HeaderLines;
    // Lines belong to a header only when both number and date match, so one number may recur on
    // different dates.
    const HeaderLines::Relation relation{
        {QStringLiteral("Document_Numar"), QStringLiteral("Document_Numar")},
        {QStringLiteral("Document_Data"), QStringLiteral("Document_Data")},
    };
    // Each summed column must also be in LineColumns, or the lines query would not deliver it.
    const HeaderLines::Totals totals{
        {QLatin1String(Total_Valuta), QStringLiteral("Valoare")},
        {QLatin1String(Total_Net), QStringLiteral("Net")},
        {QLatin1String(Total_Cantitate), QStringLiteral("Cantitate")},
        {QLatin1String(Total_Valoare_2), QStringLiteral("Valoare_2")},
    };
    return HeaderLines::open(
        connection, {QStringLiteral("SELECT * FROM Factura_Export_Antet") + filter.sql(), filter.params()},
        {QStringLiteral("SELECT ") + Export_Line_Columns() + QStringLiteral(" FROM Factura_Export_Continut") +
             filter.sql(),
         filter.params(), QStringLiteral("Pozitia")},
        relation, totals, readOnly);
}

platform::db::SqlFilter Export_Key_Filter(const QString& number, const QDate& date) {
    platform::db::SqlFilter f;
    f.textEquals(QStringLiteral("Document_Numar"), number).dateEquals(QStringLiteral("Document_Data"), date);
    return f;
}

platform::db::SqlFilter Typed_Export_Filter(const QString& number, const QString& dateText) {
    // Text that does not parse becomes an invalid QDate instead of an error, and the key filter
    // handles it like a missing date.
    return Export_Key_Filter(number, platform::numbers::parseUserDate(dateText, QLocale()).value_or(QDate()));
}

std::optional<QString> Export_Value_Footer(const QVariant& totalValue, const QStringList& sums) {
    return documents::Value_Footer_Text(totalValue, sums);
}

QString Export_Mandatory_Label(const QString& controlName) {
    // Without an underscore indexOf gives -1, so mid(0) returns the whole name; "CMB_Moneda" has
    // it at 3 and gives "Moneda".
    return controlName.mid(controlName.indexOf(QLatin1Char('_')) + 1);
}

QWidget* First_Blank_Mandatory(const QList<QWidget*>& ordered) {
    for (QWidget* control : ordered) {
        // Null entries are tolerated, and the tag must be exactly "1": a control tagged "0" is
        // optional.
        if (!control || !mandatoryKind(control) || platform::forms::tag(control) != QLatin1String("1"))
            continue;
        if (core::Is_Blank(platform::forms::controlValue(control)))
            return control;
    }
    return nullptr;
}

bool Consignee_Vat_Accepted(const QString& vat) {
    // "RO" has size 2 and is refused, "RO1" passes; only the length counts.
    return vat.size() > 2;
}

QString Closing_Calculation_Mode(const QString& shown) {
    // Only an empty text is replaced; a text of spaces is passed on as it is.
    return shown.isEmpty() ? QStringLiteral("1") : shown;
}

bool Lohn_Materials_Mode(const QString& mode) {
    return mode == QLatin1String("12") || mode == QLatin1String("2");
}

QString Export_Lines_Layout_File() {
    return platform::paths::progPath(QStringLiteral("System/Layout/Frm_Factura_Export_GridFactCon.grx"));
}

} // namespace qo::exports

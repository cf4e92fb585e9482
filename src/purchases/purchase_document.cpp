/*
 * Opens a purchase document as a header joined to its lines and totals, and supplies small rules
 * for the form in which it is entered. One filter selects both the header and the lines, and
 * Typed_Document_Filter makes such a filter from the four key fields as typed. The other functions
 * pick out blank or remembered controls, shorten control names, recognise domestic operations and
 * give file paths. None of them keeps state between calls.
 */
#include "purchases/purchase_document.h"

#include "core/document_filters.h"
#include "core/value_tests.h"
#include "platform/core/error.h"
#include "platform/core/paths.h"
#include "platform/core/values.h"
#include "platform/db/connection.h"
#include "platform/db/header_lines.h"
#include "platform/db/recordset.h"
#include "platform/forms/control_values.h"
#include "platform/numbers/date_text.h"
#include "platform/numbers/decimal.h"
#include "platform/numbers/number_format.h"
#include "platform/numbers/number_text.h"

#include <QLocale>
#include <QWidget>

namespace qo::purchases {

namespace {

// The position of a column here is its number in the grid: Cantitate is ninth and so has number 8.
// A change of order must be made in line_column and in the design table too.
const QString LineColumns = QStringLiteral(
    "Document_Numar,Document_Data,Document_Intern_Data,Cod_Furnizor,Document_Pozitia,Cod_MA_PF,Denumire,UM,"
    "Cantitate,Valoare_Valuta,Tara_Origine,Net,Cod_Vamal,HS_UM_Supl,UM_Supl,Cantitate_Supl,Net_Unitar,"
    "PretUnitar_Valuta,Valoare_TVA,Proc_TVA");

const char* const KeyColumns[] = {"Document_Numar", "Document_Data", "Document_Intern_Data", "Cod_Furnizor"};

} // namespace

std::unique_ptr<platform::db::HeaderLines> Open_Purchase_Document(const platform::db::Connection& connection,
                                                                  const platform::db::SqlFilter& filter,
                                                                  bool readOnly) {
    using platform::db::HeaderLines;
    HeaderLines::Relation relation;
    // Header and lines carry the key under the same four names, so each name is paired with
    // itself.
    for (const char* key : KeyColumns)
        relation.append({QLatin1String(key), QLatin1String(key)});
    const HeaderLines::Totals totals{
        {QLatin1String(Total_Valuta), QStringLiteral("Valoare_Valuta")},
        {QLatin1String(Total_Cantitate), QStringLiteral("Cantitate")},
        {QLatin1String(Total_Net), QStringLiteral("Net")},
        {QLatin1String(Total_TVA), QStringLiteral("Valoare_TVA")},
    };
    // The filter text is joined directly to the table name, so unless empty it must bring its own
    // leading space. Its parameters are given twice because each of the two selects has its own
    // placeholders.
    return HeaderLines::open(
        connection, {QStringLiteral("SELECT * FROM Intrari_Antet") + filter.sql(), filter.params()},
        {QStringLiteral("SELECT ") + LineColumns + QStringLiteral(" FROM Intrari_Continut") + filter.sql(),
         filter.params(), QStringLiteral("Document_Pozitia")},
        relation, totals, readOnly);
}

QString Mandatory_Label(const QString& controlName) {
    // TXT_ReceptieData gives ReceptieData. Without an underscore the search returns -1, the start
    // becomes 0 and the whole name is kept.
    return controlName.mid(controlName.lastIndexOf(QLatin1Char('_')) + 1);
}

QWidget* First_Blank_Control(const QList<QWidget*>& controls) {
    // The order of the list decides which blank control is reported. Null entries are skipped, and
    // a null result means that no blank one was found.
    for (QWidget* control : controls)
        if (control && core::Is_Blank(platform::forms::controlValue(control)))
            return control;
    return nullptr;
}

bool Is_Domestic_Operation(const QString& operationKind) {
    // The comparison is case-sensitive and looks only at the start: RO1 is domestic, while ro1 and
    // an empty text are not.
    return operationKind.startsWith(QLatin1String("RO"));
}

platform::db::SqlFilter Typed_Document_Filter(const QString& number, const QString& documentDate,
                                              const QString& receptionDate, const QString& supplier) {
    const QLocale locale;
    const auto date = [&locale](const QString& text) {
        // A date that cannot be read becomes a null date and still goes into the filter; no error
        // is raised here.
        return platform::numbers::parseUserDate(text, locale).value_or(QDate());
    };
    return core::purchaseDocumentFilter(number, date(documentDate), date(receptionDate), supplier);
}

QList<QWidget*> Remembered_Controls(const QList<TabbedControl>& tabOrdered) {
    QList<QWidget*> remembered;
    for (const TabbedControl& c : tabOrdered) {
        // Controls with a tab index up to 3 are left out, so the first one that can be remembered
        // has index 4.
        if (!c.control || c.tabIndex <= 3)
            continue;
        const QString name = c.control->objectName();
        // The name prefix decides, in upper or lower case: TXT_ProcTVA is kept and
        // Check_TVA_Furnizor is not. The result keeps the order of the input.
        if (name.startsWith(QLatin1String("TXT"), Qt::CaseInsensitive) ||
            name.startsWith(QLatin1String("COMBO"), Qt::CaseInsensitive))
            remembered << c.control;
    }
    return remembered;
}

QString Remembered_Values_File() {
    return platform::paths::progPath(QStringLiteral("System/Default/Frm_INTRARI.txt"));
}

QString Lines_Layout_File() {
    // A different file from the register list's layout, so the two grids' column settings stay
    // apart.
    return platform::paths::progPath(QStringLiteral("System/Layout/Frm_INTRARI_GridContinut.grx"));
}

} // namespace qo::purchases

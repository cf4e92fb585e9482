/*
 * Maps the name of a settings control to the place its value is stored, and supplies the fixed
 * lists, the number test, the folders and the series query the dialog needs. bindingOf() splits a
 * name, and the Binding it returns builds the key path and tells colours apart. The names in both
 * lists follow the form bindingOf() splits. No setting is read or written here.
 */
#include "login/settings_logic.h"

#include "platform/core/paths.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/numbers/number_text.h"

#include <QLocale>

namespace qo::login::settings {

namespace {
// The final backslash matters, because keyPath() appends the group with no separator of its own.
const QString SettingsKey = QStringLiteral("Software\\TARVENT\\Quorendo\\Setari\\");
}

QString Binding::keyPath() const {
    return SettingsKey + group;
}

bool Binding::isColour() const {
    return group.compare(QLatin1String(ColourGroup), Qt::CaseInsensitive) == 0;
}

std::optional<Binding> bindingOf(const QString& controlName) {
    // Only the first "_" splits the name: "Culori_Meniu_Color" gives group "Culori" and value
    // "Meniu_Color".
    const qsizetype at = controlName.indexOf(QLatin1Char('_'));
    if (at < 0)
        return std::nullopt;
    return Binding{controlName.left(at).trimmed(), controlName.mid(at + 1).trimmed()};
}

const QStringList& controlOrder() {
    static const QStringList order = {
        QStringLiteral("Diverse_DirectorSalvare"),
        QStringLiteral("Diverse_ReportDefinitionPath"),
        QStringLiteral("Diverse_SerieFactura"),
        QStringLiteral("Zecimale_NrZecTaxare"),
        QStringLiteral("Zecimale_ZecRotLEI"),
        QStringLiteral("Zecimale_ZecRotValuta"),
        QStringLiteral("Zecimale_ZecRotCalcule"),
        QStringLiteral("Culori_Meniu_Color"),
        QStringLiteral("Culori_EvenRowStyle_BackColor"),
        QStringLiteral("Culori_OddRowStyle_BackColor"),
        QStringLiteral("Culori_HighlightRowStyle_BackColor"),
        QStringLiteral("Culori_HighlightRowStyle_ForeColor"),
        QStringLiteral("MSSQL_WinNTSecurity"),
        QStringLiteral("MSSQL_ServerName"),
        QStringLiteral("MSSQL_DataBaseName"),
    };
    return order;
}

const QStringList& decimalControls() {
    static const QStringList order = {
        QStringLiteral("Zecimale_ZecRotCalcule"), QStringLiteral("Zecimale_ZecRotLEI"),
        QStringLiteral("Zecimale_ZecRotValuta"), QStringLiteral("Zecimale_NrZecTaxare")};
    return order;
}

bool isNumber(const QString& text) {
    // The C locale is the second try, so that "2.5" also passes where the workstation's decimal
    // separator is a comma.
    return platform::numbers::parseLocaleNumber(text, QLocale()).has_value() ||
           platform::numbers::parseLocaleNumber(text, QLocale::c()).has_value();
}

QString folderWithSeparator(const QString& text) {
    // Backslashes are turned first because withFinalSeparator() looks only for "/"; in the other
    // order "C:\Data\" would end in two separators.
    return platform::paths::withFinalSeparator(platform::paths::normalizePath(text));
}

QString defaultSaveFolder() {
    return platform::paths::withFinalSeparator(
        platform::paths::progPath(QStringLiteral("System/IntrastatSave")));
}

std::shared_ptr<platform::db::Recordset> readValidSeries(platform::db::Connection& company) {
    // The numbers are cast so that "||" joins texts: series AB, 1 to 500, length 6 reads
    // "AB-1-500-6".
    return company.query(
        QStringLiteral("SELECT Seria || '-' || CAST(Numar_Inceput AS VARCHAR(10)) || '-' || "
                       "CAST(Numar_Sfarsit AS VARCHAR(10)) || '-' || CAST(Lungime AS VARCHAR(10)) "
                       "AS SERIE FROM Numere_Facturi WHERE SerieValida <> 0 ORDER BY Seria"));
}

} // namespace qo::login::settings

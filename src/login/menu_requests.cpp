/*
 * Translates the control name of a menu item into what its window is asked to show: a nomenclature
 * number or an import-structure filter. Both lookups ignore case and depend on nothing but the
 * name.
 */
#include "login/menu_requests.h"

#include <QList>

#include <utility>

namespace qo::login {

int nomenclatureKindOf(const QString& control) {
    static const QList<std::pair<QString, int>> kinds = {
        {QStringLiteral("Actualizari_Fel_Importuri"), 1},
        {QStringLiteral("Actualizari_Parteneri_Externi"), 2},
        {QStringLiteral("Actualizari_Articole"), 3},
        {QStringLiteral("Curs_Schimb"), 4},
        {QStringLiteral("Ambalaje"), 5},
        {QStringLiteral("Facturi_Serii"), 6},
        {QStringLiteral("Jurnale_TVA"), 7},
        {QStringLiteral("Rep_Description"), 13},
    };
    // The first match wins. A name without a row falls through to 0, so 0 must not be used as a
    // kind.
    for (const auto& [name, kind] : kinds)
        if (name.compare(control, Qt::CaseInsensitive) == 0)
            return kind;
    return 0;
}

ImportFilter importFilterOf(const QString& control) {
    const QString destination = QStringLiteral("Destinatia");
    const auto purchases = platform::db::SqlFilter().textEquals(destination, QStringLiteral("ACHIZITIE"));
    const auto deliveries = platform::db::SqlFilter().textEquals(destination, QStringLiteral("LIVRARE"));
    auto is = [&](const char* name) {
        return control.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
    };
    if (is("PRL_IN_OTHER") || is("PRL_IN_OTHER_TOT"))
        return {true, purchases};
    if (is("PRL_OUT_OTHER") || is("PRL_OUT_OTHER_TOT"))
        return {true, deliveries};
    // An empty filter still counts as set here, which keeps it apart from the final return, where
    // `set` is false.
    if (is("Setare_Noua"))
        return {true, {}};
    return {};
}

} // namespace qo::login

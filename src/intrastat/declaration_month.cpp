/*
 * Builds the filter that picks one month's lines by joining the four key texts as bound equality
 * tests.
 */
#include "intrastat/declaration_month.h"

namespace qo::intrastat {

platform::db::SqlFilter DeclarationMonth::filter() const {
    platform::db::SqlFilter f;
    f.textEquals(QStringLiteral("TIP"), tip)
        .textEquals(QStringLiteral("Cod_Fiscal"), codFiscal)
        .textEquals(QStringLiteral("Anul"), anul)
        .textEquals(QStringLiteral("Luna"), luna);
    return f;
}

} // namespace qo::intrastat

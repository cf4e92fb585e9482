/*
 * Holds one table of cell positions per view, built on first use and handed out by reference for
 * the rest of the run. A change in a view's column order must be repeated here.
 */
#include "line_views/line_view_columns.h"

namespace qo::line_views {

namespace {

ViewColumns purchaseColumns() {
    ViewColumns c;
    c.lei = 15;
    c.origin = 16;
    c.net = 17;
    c.customsCode = 18;
    c.supplementaryFlag = 19;
    c.supplementaryUnit = 20;
    c.supplementaryQuantity = 21;
    c.unitNet = 22;
    c.unitPrice = 23;
    c.lastMandatory = 18;
    c.lockedFlag = QStringLiteral("Validat");
    c.dispatchCountry = QStringLiteral("Tara_Expeditie");
    return c;
}

ViewColumns exportColumns() {
    ViewColumns c;
    // This extra column shifts the later ones by one against the purchases: lei goes from 15 to
    // 16, unitPrice from 23 to 24, and lastMandatory still falls on customsCode.
    c.materials = 15;
    c.lei = 16;
    c.origin = 17;
    c.net = 18;
    c.customsCode = 19;
    c.supplementaryFlag = 20;
    c.supplementaryUnit = 21;
    c.supplementaryQuantity = 22;
    c.unitNet = 23;
    c.unitPrice = 24;
    c.lastMandatory = 19;
    c.lockedFlag = QStringLiteral("INCHISA");
    c.fixedOrigin = QStringLiteral("RO");
    c.calculationMode = QStringLiteral("Mod_Calcul_Valoare");
    c.baseValue = QStringLiteral("Valoare_1");
    return c;
}

} // namespace

const ViewColumns& viewColumns(ViewKind kind) {
    static const ViewColumns purchases = purchaseColumns();
    static const ViewColumns exports = exportColumns();
    return kind == ViewKind::Purchases ? purchases : exports;
}

} // namespace qo::line_views

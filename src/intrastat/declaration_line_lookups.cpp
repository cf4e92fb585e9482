// The code look-ups and cell buttons of the declaration lines grid: the customs code of the declaration
// year, the four country columns, the supplementary unit, the nature of transaction, the delivery terms
// and the transport mode, each typed code looked up silently and, when it is not found or the cell's
// button is pressed, offered in the pick list.
#include "intrastat/declaration_grid_format.h"
#include "intrastat/declaration_lines_grid.h"
#include "platform/db/dialect.h"
#include "platform/grid/grid.h"

namespace qo::intrastat {

namespace col = declaration_column;
using reference::LookupPairs;

namespace {

// One reference list: its statement without condition and order, the expression a typed code is
// compared with, and the order of the pick list.
struct CodeList {
    QString select;
    QString code;
    QString order;
};

const CodeList Countries{QStringLiteral("SELECT Tara_COD, Tara_DESC FROM Tari"), QStringLiteral("Tara_COD"),
                         QStringLiteral("Tara_COD")};
const CodeList Units{QStringLiteral("SELECT UM_COD, UM_DESC FROM UM"), QStringLiteral("UM_COD"),
                     QStringLiteral("UM_COD")};
const CodeList Natures{
    QStringLiteral("SELECT TR1_COD || '.' || TR2_COD AS ") +
        platform::db::Dialect::quoted(QStringLiteral("COD")) + QStringLiteral(", TR_DESC FROM Tranzactii"),
    QStringLiteral("TR1_COD || '.' || TR2_COD"), platform::db::Dialect::quoted(QStringLiteral("COD"))};
const CodeList Terms{QStringLiteral("SELECT Incoterms_COD, Incoterms_DESC FROM Incoterms"),
                     QStringLiteral("Incoterms_COD"), QStringLiteral("Incoterms_COD")};
const CodeList TransportModes{QStringLiteral("SELECT COD_MOD_TRANS, DESC_MOD_TRANS FROM MOD_TRANS"),
                              QStringLiteral("COD_MOD_TRANS"), QStringLiteral("COD_MOD_TRANS")};

const CodeList* listOf(int c) {
    switch (c) {
    case col::Tara_Orig:
    case col::Tara_Exp:
    case col::Tara_Dest:
    case col::VAT_Tara:
        return &Countries;
    case col::Cod_UMS:
        return &Units;
    case col::Nat_Tranz:
        return &Natures;
    case col::Incoterms:
        return &Terms;
    case col::Mod_Transp:
        return &TransportModes;
    default:
        return nullptr;
    }
}

// Empty or a single blank: such a unit or quantity is stored as Null without a look-up.
bool blankText(const QString& text) {
    return text.isEmpty() || text == QLatin1String(" ");
}

} // namespace

bool DeclarationLinesGrid::setRequest(int c, const QString& startText, const std::optional<QString>& code) {
    if (c == col::Cod_NC) {
        const auto q = tariffQuery(code);
        const LookupPairs pairs{3, {col::Cod_NC, col::Cod_UMS, col::Descriere}, {0, 2, 1}};
        reference::Set_Lookup_Request(grid_, q.sql, q.params, false, startText, true, pairs);
        return true;
    }
    const CodeList* list = listOf(c);
    if (!list)
        return false;
    const LookupPairs pairs{1, {c}, {0}};
    if (code)
        reference::Set_Lookup_Request(
            grid_, list->select + QStringLiteral(" WHERE ") + list->code + QStringLiteral(" = ?"), {*code},
            false, startText, true, pairs);
    else
        reference::Set_Lookup_Request(grid_, list->select + QStringLiteral(" ORDER BY ") + list->order, {},
                                      false, startText, true, pairs);
    return true;
}

void DeclarationLinesGrid::BeforeColUpdate(int c, const QVariant&, bool& cancel) {
    const QString typed = cellText(c);
    if ((c == col::Cod_UMS || c == col::Val_UMS) && blankText(typed)) {
        try {
            grid_.setCellValueOrRaise(c, QVariant());
        } catch (const std::exception&) {
            // The typed blank goes in as the grid reads it.
        }
        return;
    }
    if (c == col::Cod_NC)
        Refresh_Tariff_Query();
    if (!setRequest(c, typed, typed))
        return;
    // The typed text stays unless the pick list put another.
    if (!lookUpTyped(c))
        cancel = false;
}

void DeclarationLinesGrid::ButtonClick(int c) {
    if (c == col::Cod_NC)
        Refresh_Tariff_Query();
    if (!setRequest(c, cellText(c), std::nullopt))
        return;
    openPickList(c == col::Cod_NC);
}

} // namespace qo::intrastat

// The code look-ups of the lines grid: article, country of origin and customs code, each typed code
// looked up silently and, when it is not found or the cell's button is pressed, offered in the pick list.
#include "core/shared_state.h"
#include "documents/lines_grid_steps.h"
#include "platform/core/error.h"
#include "platform/core/go_on.h"
#include "platform/core/values.h"
#include "platform/dialogs/dialog_service.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/run_guard.h"
#include "platform/grid/grid.h"
#include "platform/numbers/date_text.h"
#include "platform/numbers/decimal.h"
#include "purchases/lines_grid.h"
#include "purchases/lines_grid_format.h"
#include "reference/grid_code_lookup.h"

#include <QLocale>

namespace qo::purchases {

namespace col = line_column;

namespace {

// The article and country selects end after the table name because setRequest appends the
// condition or the order. The column order matters, since the pairs below refer to these columns
// by position.
const QString ArticleColumns =
    QStringLiteral("SELECT Cod_MA_PF, Denumire_RO, UM, Cod_Vamal, Greutate_Neta, Pret_Unitar, Tara_Origine "
                   "FROM MA_PF");
const QString CountryColumns = QStringLiteral("SELECT Tara_COD, Tara_DESC FROM Tari");

// Target grid column <- source position, per code column.
using Pairs = reference::LookupPairs;
// The third list counts positions in ArticleColumns. Position 4, Greutate_Neta, goes to Net_Unitar
// and position 5, Pret_Unitar, to PretUnitar_Valuta, the two hidden cells that AfterColUpdate
// multiplies by the quantity. Reordering the select without this list would put values into the
// wrong cells.
const Pairs ArticlePairs{7,
                         {col::Cod_MA_PF, col::Denumire, col::UM, col::Cod_Vamal, col::Net_Unitar,
                          col::PretUnitar_Valuta, col::Tara_Origine},
                         {0, 1, 2, 3, 4, 5, 6}};
// Only the country code reaches the line; the description in position 1 is not copied.
const Pairs OriginPairs{1, {col::Tara_Origine}, {0}};
// The positions refer to the tariff query and are not in rising order: 3 fills HS_UM_Supl and 2
// fills UM_Supl, while 1 is not copied.
const Pairs CustomsPairs{3, {col::Cod_Vamal, col::HS_UM_Supl, col::UM_Supl}, {0, 3, 2}};

QString textOf(const QVariant& value) {
    if (platform::values::isEmptyOrNull(value))
        return {};
    return value.toString();
}

} // namespace

void LinesGrid::Rebuild_Reception_Year() {
    if (const auto day = platform::numbers::parseUserDate(context_.receptionDateText().trimmed(), QLocale()))
        receptionYear_ = qint16(day->year());
    // Taken again even when the date could not be read, so the template can be present while the
    // year is still 0.
    customsCodeSql_ = reference::Tariff_Query_Template();
}

LinesGrid::Query LinesGrid::customsCodeQuery(const std::optional<QString>& code) const {
    return reference::Tariff_Code_Query(customsCodeSql_, receptionYear_, code);
}

bool LinesGrid::looksUp(int c) {
    if (c != col::Cod_MA_PF && c != col::Tara_Origine && c != col::Cod_Vamal)
        return false;
    // Runs before the domestic test, so a code column renews the year and the template even when
    // the answer is then false.
    goOn([this] { Rebuild_Reception_Year(); });
    return c == col::Cod_MA_PF || !context_.domesticOperation();
}

void LinesGrid::setRequest(int c, const QString& text, const std::optional<QVariant>& oldValue) {
    // The presence of an old value marks a typed code, not its content: a null old value still
    // counts as typed. The parameter list follows the same test, so it holds one value exactly
    // when the article or country text has its placeholder.
    const bool typed = oldValue.has_value();
    const QVariantList code = typed ? QVariantList{text} : QVariantList{};
    switch (c) {
    case col::Cod_MA_PF:
        // Typing A1 over A1 passes false as the last flag and typing A2 over A1 passes true; the
        // other two columns pass true in both cases.
        reference::Set_Lookup_Request(grid_,
                                      ArticleColumns +
                                          (typed ? QStringLiteral(" WHERE Cod_MA_PF = ?") : QString()) +
                                          QStringLiteral(" ORDER BY Cod_MA_PF"),
                                      code, true, text, typed && text != textOf(*oldValue), ArticlePairs);
        break;
    case col::Tara_Origine:
        reference::Set_Lookup_Request(grid_,
                                      CountryColumns + (typed ? QStringLiteral(" WHERE Tara_COD = ?")
                                                              : QStringLiteral(" ORDER BY Tara_COD")),
                                      code, false, text, true, OriginPairs);
        break;
    // Only the customs code arrives here, because both callers first ask looksUp, which refuses
    // columns other than the three code columns.
    default: {
        const Query q = customsCodeQuery(typed ? std::optional<QString>(text) : std::nullopt);
        reference::Set_Lookup_Request(grid_, q.sql, q.params, false, text, true, CustomsPairs);
        break;
    }
    }
}

void LinesGrid::completeArticle() {
    fillBlank(col::UM, QStringLiteral("BUC"));
    fillBlank(col::Tara_Origine, context_.dispatchCountry());
    fillBlank(col::Net_Unitar, 0);
    fillBlank(col::PretUnitar_Valuta, 0);
    fillBlank(col::HS_UM_Supl, 0);
}

void LinesGrid::codeTaken(int c) {
    if (c == col::Cod_MA_PF) {
        // Must follow the look-up, so that the article's own values are already in the line and
        // the defaults only stand behind them.
        completeArticle();
        if (!context_.domesticOperation()) {
            bool chained = false;
            // The "X" merely makes the call count as typed, so the customs code now in the cell is
            // looked up. Its content is read for articles only.
            BeforeColUpdate(col::Cod_Vamal, QStringLiteral("X"), chained);
        }
    } else if (c == col::Cod_Vamal) {
        fillBlank(col::HS_UM_Supl, 0);
        // Called directly so that the supplementary quantity follows the flag the customs code has
        // just brought.
        AfterColUpdate(col::HS_UM_Supl);
    }
}

void LinesGrid::BeforeColUpdate(int c, const QVariant& oldValue, bool& cancel) {
    Q_UNUSED(cancel);
    if (!looksUp(c))
        return;
    setRequest(c, cellText(c), oldValue);
    // The cancel argument is left untouched, so this handler never refuses the typed code itself.
    // When the look-up returns false, the defaults and the chained look-ups are skipped.
    if (lookUpTyped(c))
        codeTaken(c);
}

void LinesGrid::ButtonClick(int c) {
    if (!looksUp(c))
        return;
    setRequest(c, cellText(c), std::nullopt);
    openPickList(c == col::Cod_Vamal);
    if (c == col::Cod_MA_PF)
        platform::forms::yieldOnce();
    // Runs without testing a result of the pick list, unlike the typed path, which asks
    // lookUpTyped first.
    codeTaken(c);
}

} // namespace qo::purchases

/*
 * Supports looking up a typed code from a grid cell and building the customs-code query. A caller
 * first stores its request with Set_Lookup_Request; the silent look-up and the pick list take no
 * query of their own and work from that shared request, so a new request replaces the one before.
 * Errors from either are shown in a message box here and do not reach the caller. The tariff
 * functions build SQL from a template with a marker that becomes a code condition or disappears.
 */
#include "reference/grid_code_lookup.h"

#include "core/code_lookup.h"
#include "core/error_text.h"
#include "core/shared_state.h"
#include "platform/core/error.h"
#include "platform/core/values.h"
#include "platform/db/dialect.h"
#include "platform/dialogs/dialog_service.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/status_label.h"
#include "platform/grid/grid.h"
#include "platform/numbers/number_format.h"
#include "reference/frm_cautaretabele.h"
#include "reference/reference_forms.h"

#include <QLabel>
#include <QLocale>

namespace qo::reference {

using platform::db::Dialect;

namespace {

// Marks where the code condition goes in a tariff template; a caller's own template must contain
// this exact text for a code to be filtered.
const QString CodeCondition = QStringLiteral("expresie_cautata");

void report(const Error& e) {
    platform::dialogs::msgBox(core::Numbered_Error_Text(e.info()));
}

} // namespace

void Set_Lookup_Request(platform::grid::Grid& grid, const QString& sql, const QVariantList& params,
                        bool onCompany, const QString& startText, bool valueChanged,
                        const LookupPairs& pairs) {
    core::SharedState& s = core::shared();
    s.Lookup_Sql = sql;
    s.Lookup_Params = params;
    s.Lookup_On_Company_Db = onCompany;
    s.Lookup_Start_Text = startText;
    s.Lookup_Value_Changed = valueChanged;
    s.Lookup_Grid = &grid;
    s.Lookup_Pair_Count = quint8(pairs.count);
    // Both arrays are cleared first, so columns of an earlier, longer request do not linger behind
    // a shorter one.
    s.Lookup_Target_Columns.fill(0);
    s.Lookup_Source_Columns.fill(0);
    // Stops at the count or at the eight array places, whichever comes first. With count 2,
    // targets {3, 5} and sources {0, 1}, source field 0 goes to column 3 and field 1 to column 5.
    for (std::size_t k = 0; k < std::size_t(pairs.count) && k < pairs.targets.size(); ++k) {
        s.Lookup_Target_Columns[k] = pairs.targets[k];
        s.Lookup_Source_Columns[k] = pairs.sources[k];
    }
}

bool Lookup_Fill_Grid_Reported(bool* failed) {
    if (failed)
        *failed = false;
    try {
        return core::Lookup_Fill_Grid();
    } catch (const Error& e) {
        report(e);
        if (failed)
            *failed = true;
        core::shared().Lookup_Result_Message =
            QStringLiteral("VALOARE NEGASITA : ") + core::shared().Lookup_Start_Text;
        return false;
    }
}

void Open_Lookup_Pick_List(platform::forms::Form* owner, bool customsCodes) {
    try {
        Open_Pick_List(owner, [customsCodes](platform::grid::Grid& list) {
            // Column 1 is changed below, so a list with fewer than two columns is left alone.
            if (!customsCodes || list.gridColumnCount() < 2)
                return;
            list.changeColumn(1, [](platform::grid::GridColumn& c) {
                c.widthTwips = 6500;
                c.wordWrap = true;
            });
            list.setRowHeightTwips(400);
        });
    } catch (const Error& e) {
        report(e);
    }
}

QString Lookup_Cell_Text(const platform::grid::Grid& grid, int col) {
    // The editor's text counts only when the edit is in the requested column; otherwise the stored
    // cell value is read.
    if (grid.isEditing() && grid.currentColumnNumber() == col)
        return grid.editorText();
    const QVariant value = grid.cellValue(col);
    if (platform::values::isEmptyOrNull(value))
        return {};
    if (value.metaType().id() == QMetaType::QString)
        return value.toString();
    return platform::numbers::vbStr(value, QLocale());
}

void Show_Status_Text(QLabel* label, const QString& text) {
    // QLabel::setText is not virtual, so a StatusLabel must be called through its own type. A null
    // label fails both tests.
    if (auto* status = qobject_cast<platform::forms::StatusLabel*>(label))
        status->setText(text);
    else if (label)
        label->setText(text);
}

void Close_Leftover_Pick_List() {
    auto& forms = platform::forms::registry();
    if (auto* list = forms.find(QLatin1String(Frm_CautareTabele::Name)))
        forms.unload(list);
}

// Rows are grouped by code and unit, so a code stored once with unit "KG" and once with a null
// unit gives two rows, with EXISTA_UM 1 and 0.
QString Tariff_Query_Template() {
    return QStringLiteral("SELECT HS8_COD AS %1, MAX(DESCRIERE) AS %2, MAX(UM_SUPL) AS %3, "
                          "CASE WHEN COALESCE(MAX(UM_SUPL), '') = '' THEN 0 ELSE 1 END AS %4 "
                          "FROM HS_8 WHERE AN_START = ? AND COALESCE(HS8_COD, '') <> ''%5 "
                          "GROUP BY HS8_COD, COALESCE(UM_SUPL, '0') ORDER BY HS8_COD")
        .arg(Dialect::quoted(QStringLiteral("HS8_COD")), Dialect::quoted(QStringLiteral("DESCRIERE")),
             Dialect::quoted(QStringLiteral("UM_SUPL")), Dialect::quoted(QStringLiteral("EXISTA_UM")),
             CodeCondition);
}

BoundQuery Tariff_Code_Query(const QString& queryTemplate, qint16 year, const std::optional<QString>& code) {
    QString sql = queryTemplate.isEmpty() ? Tariff_Query_Template() : queryTemplate;
    BoundQuery q;
    // The year is bound first because its placeholder stands before the code's in the text. Year
    // 2024 with code "01012100" gives the parameters {2024, "01012100"}.
    q.params << int(year);
    if (code) {
        q.sql = sql.replace(CodeCondition, QStringLiteral(" AND HS8_COD = ?"));
        q.params << *code;
    } else {
        q.sql = sql.remove(CodeCondition);
    }
    return q;
}

} // namespace qo::reference

/*
 * Answers a typed code by running the prepared statement and copying fields of its first row into
 * the grid's cells. Both the request and the outcome travel through SharedState, so the caller
 * fills the statement, parameters, grid and column pairs before the call and reads the message
 * after it. The helpers pick the connection and decide which values count as blank and which of
 * those turn into 0.
 */
#include "core/code_lookup.h"

#include "core/shared_state.h"
#include "core/value_tests.h"
#include "platform/core/error.h"
#include "platform/db/connection.h"
#include "platform/db/field.h"
#include "platform/db/recordset.h"
#include "platform/dialogs/dialog_service.h"
#include "platform/grid/grid.h"
#include "platform/numbers/number_format.h"

namespace qo::core {

namespace {

namespace db = platform::db;

const QString Source = QStringLiteral("Lookup_Fill_Grid");

// Null, Empty or "": what Value_Or_Default replaces.
bool blank(const QVariant& value) {
    // The invalid QVariant given as the default is the marker: a blank value comes back invalid, a
    // real one unchanged.
    return !Value_Or_Default(value, QVariant()).isValid();
}

// Types whose blank value becomes 0 when the dependent cells are replaced.
bool takesZero(int adoType) {
    switch (adoType) {
    case db::ado::Integer:
    case db::ado::Single:
    case db::ado::Double:
    case 14: // adDecimal
    case db::ado::BigInt:
    case db::ado::Numeric:
        return true;
    default:
        return false;
    }
}

db::Connection& lookupConnection(const SharedState& s) {
    // Only a missing connection object is caught here; a statement failing on an existing one
    // raises from the query.
    const auto& conn = s.Lookup_On_Company_Db ? s.Company_Connection : s.Common_Connection;
    if (!conn)
        throw Error::standard(err::ObjectClosed, Source);
    return *conn;
}

QString text(const QVariant& value) {
    return platform::numbers::vbStr(value, QLocale());
}

} // namespace

bool Lookup_Fill_Grid() {
    SharedState& s = shared();
    const auto rows = lookupConnection(s).query(s.Lookup_Sql, s.Lookup_Params);
    // Tested before the grid is looked at, so a code that is not found is reported even when no
    // grid is set.
    if (rows->recordCount() < 1) {
        s.Lookup_Result_Message = QStringLiteral("VALOARE NEGASITA : ") + s.Lookup_Start_Text;
        platform::dialogs::msgBox(QStringLiteral("NU GASESC : ") + s.Lookup_Start_Text,
                                  platform::dialogs::Buttons::Ok, platform::dialogs::Icon::Critical,
                                  QStringLiteral("Mesaj"));
        return false;
    }
    rows->moveFirst();
    // The flag is set in the shared state and is not reset here, so it still holds after the
    // return.
    if (s.Lookup_Start_Text.isEmpty())
        s.Lookup_Value_Changed = true;

    platform::grid::Grid* grid = s.Lookup_Grid;
    if (!grid)
        throw Error(91, QStringLiteral("Object variable or With block variable not set"), Source);
    const int count = s.Lookup_Pair_Count;
    if (count >= 1 && count <= 8) {
        for (int k = 0; k < count; ++k) {
            const int target = s.Lookup_Target_Columns[std::size_t(k)];
            const int source = s.Lookup_Source_Columns[std::size_t(k)];
            QVariant value = rows->value(source);
            if (s.Lookup_Value_Changed) {
                // With three pairs, a Null read for pair 1 becomes "" and a Null NUMERIC for pair
                // 2 becomes 0.
                if (count > 1 && blank(value))
                    value =
                        k > 0 && takesZero(rows->field(source).adoType) ? QVariant(0) : QVariant(QString(""));
            } else if (k > 0 && !blank(grid->cellValue(target))) {
                continue; // the user's own value stays
            }
            grid->setCellValueOrRaise(target, value);
        }
    }
    // Built after the copying, so a statement with a single field raises here with the cells
    // already changed.
    s.Lookup_Result_Message = QStringLiteral("VALOARE GASITA: ") + text(rows->value(0)) +
                              QStringLiteral(" : ") + text(rows->value(1));
    grid->setFocus();
    return true;
}

} // namespace qo::core

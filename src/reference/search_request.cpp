#include "reference/search_request.h"

#include "platform/core/error.h"
#include "platform/db/connection.h"
#include "platform/db/field.h"
#include "platform/db/recordset.h"
#include "platform/dialogs/dialog_service.h"
#include "platform/forms/form_registry.h"
#include "platform/grid/grid.h"
#include "reference/frm_cautare.h"

namespace qo::reference {

namespace ado = platform::db::ado;

namespace {

std::shared_ptr<platform::db::Connection> searchConnection(const core::SharedState& s) {
    auto connection = s.Search_On_Common_Db ? s.Common_Connection : s.Company_Connection;
    if (!connection || !connection->isOpen())
        throw Error::standard(err::ObjectClosed, QStringLiteral("FRM_cautare"));
    return connection;
}

// Whether the searched column holds text, as the caller's grid knows its field (text when unknown).
bool searchesText(const core::SharedState& s) {
    if (!s.Search_Grid || !s.Search_Grid->recordset())
        return true;
    const auto& rs = s.Search_Grid->recordset();
    const int field = rs->fieldIndex(s.Search_Field);
    return field < 0 || isTextType(rs->field(field).adoType);
}

} // namespace

bool isTextType(int adoType) {
    return adoType == ado::Char || adoType == ado::WChar || (adoType >= ado::VarChar && adoType <= 203);
}

bool Execute_Search(const QString& typed, SearchOption option) {
    core::SharedState& s = core::shared();
    const auto connection = searchConnection(s);
    const BoundQuery condition =
        SearchCondition::build(s.Search_Field, typed, option).toBound(connection->dialect(), searchesText(s));
    const BoundQuery query = composeSearchQuery(s.Search_Source_Sql, s.Search_Params, condition);
    auto found = connection->query(query.sql, query.params);
    if (s.Search_Lock_Type == core::RecordsetAccess::ReadOnly)
        found->setReadOnly();
    if (found->recordCount() < 1)
        return false;
    s.Search_Recordset = found;
    if (s.Search_Grid)
        s.Search_Grid->setRecordset(found);
    return true;
}

bool Open_Search_Dialog(platform::grid::Grid& grid, const SearchSource& source,
                        platform::forms::Form* owner) {
    core::SharedState& s = core::shared();
    const auto shownBefore = grid.recordset();
    s.Search_Source_Sql = source.sql;
    s.Search_Params = source.params;
    s.Search_Lock_Type = source.access;
    s.Search_On_Common_Db = source.onCommonDb;
    s.Search_Grid = &grid;
    s.Search_Field = grid.currentDataField();
    if (s.Search_Field.isEmpty() && grid.gridColumnCount() > 0)
        s.Search_Field = grid.gridColumn(0).dataField;

    if (const auto& rs = grid.recordset()) {
        const int field = rs->fieldIndex(s.Search_Field);
        if (field >= 0 && !isTextType(rs->field(field).adoType))
            platform::dialogs::msgBox(
                QStringLiteral(
                    "In aceasta coloana cautarea nu se poate realiza, rezultate obtinute inexacte"),
                platform::dialogs::Buttons::Ok, platform::dialogs::Icon::Critical, QStringLiteral("Mesaj"));
    }

    auto& forms = platform::forms::registry();
    platform::forms::Form* dialog = forms.load(QLatin1String(FRM_cautare::Name));
    if (!dialog)
        return false;
    dialog->setWindowTitle(QStringLiteral("Caut in coloana: [") + s.Search_Field + QLatin1Char(']'));
    forms.showModal(dialog, owner);
    return grid.recordset() != shownBefore;
}

} // namespace qo::reference

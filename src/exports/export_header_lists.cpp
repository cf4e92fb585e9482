// The pick lists of the export invoice header's combos.
#include "exports/export_header.h"

#include "core/shared_state.h"
#include "platform/binding/binder.h"
#include "platform/core/error.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/recordset.h"
#include "platform/grid/multi_column_combo.h"

#include <vector>

namespace qo::exports {

using platform::grid::GridColumn;
using platform::grid::MultiColumnCombo;

namespace {

struct Shown {
    const char* caption;
    int widthTwips;
};

// One list: the combos it feeds (a second combo shares the very recordset of the first), its query and
// connection, the captions and widths of its leading columns (any further column hidden), the list width
// and, for the operation kinds, the first of the columns shown as centred check boxes.
struct PickList {
    std::vector<const char*> combos;
    QString sql;
    bool onCompany = false;
    std::vector<Shown> shown;
    int listWidthTwips = 5000;
    int checkBoxesFrom = -1;
};

const std::vector<Shown> CodeAndName{{"Cod", 1000}, {"Denumire", 3500}};

// In the order the lists are filled.
std::vector<PickList> pickLists() {
    return {
        {{"CMB_ModCalcul"},
         QStringLiteral("SELECT * FROM Mod_Calcul"),
         false,
         {{"Cod", 1000}, {"Descriere", 4500}},
         6000},
        {{"Combo_TipOperatiune"},
         QStringLiteral("SELECT * FROM Tip_Operatiune ORDER BY COD_OP"),
         false,
         {{"Cod", 1500},
          {"Denumire", 5000},
          {"INTRASTAT", 1000},
          {"UE_RAPORT", 1000},
          {"NON Transfer", 1000}},
         10000,
         2},
        {{"Combo_TipTranzactie"},
         QStringLiteral("SELECT TR1_COD || '.' || TR2_COD AS ") +
             platform::db::Dialect::quoted(QStringLiteral("COD_Tranz")) +
             QStringLiteral(", TR_DESC FROM Tranzactii ORDER BY TR1_COD, TR2_COD"),
         false,
         {{"Cod", 1000}, {"Denumire", 8000}},
         9500},
        {{"Combo_ModTransport"},
         QStringLiteral("SELECT COD_MOD_TRANS, DESC_MOD_TRANS FROM MOD_TRANS ORDER BY COD_MOD_TRANS"),
         false,
         CodeAndName},
        // The partner handlers count on this column order from both ends: code, name, ..., VAT number,
        // country code.
        {{"CMB_CodCumparator", "CMB_CodDestinatar"},
         QStringLiteral("SELECT Cod_Partener, Nume_Partener, Adresa_Partener, Cod_Postal_Partener, "
                        "Oras_Partener, Tara_Partener, Reg_No, Tel_Partener, Fax_Partener, Persoana_Contact, "
                        "VAT_No, Cod_Tara_Partener FROM Furnizori ORDER BY Cod_Partener"),
         true,
         CodeAndName},
        {{"CMB_Moneda"},
         QStringLiteral("SELECT Moneda_COD, Moneda_DESC FROM Monezi ORDER BY Moneda_COD"),
         false,
         CodeAndName},
        {{"CMB_CondLivrare"},
         QStringLiteral("SELECT Incoterms_COD, Incoterms_DESC FROM Incoterms ORDER BY Incoterms_COD"),
         false,
         CodeAndName},
        {{"Combo_TaraCumparator", "Combo_TaraDestinatar"},
         QStringLiteral("SELECT Tara_COD, Tara_DESC FROM Tari ORDER BY Tara_COD"),
         false,
         CodeAndName},
        {{"Combo_OP_Conta"},
         QStringLiteral("SELECT OP_CONTA, Descriere_generala FROM OP_CONTA ORDER BY OP_CONTA"),
         false,
         CodeAndName},
    };
}

QList<GridColumn> listColumns(const PickList& pick, const platform::db::Recordset& list) {
    QList<GridColumn> columns;
    for (int f = 0; f < list.fieldCount(); ++f) {
        GridColumn c = GridColumn::forField(list.field(f).name);
        if (f < int(pick.shown.size())) {
            c.caption = QLatin1String(pick.shown[size_t(f)].caption);
            c.widthTwips = pick.shown[size_t(f)].widthTwips;
        } else {
            c.visible = false;
        }
        if (pick.checkBoxesFrom >= 0 && f >= pick.checkBoxesFrom) {
            c.checkBox = true;
            c.alignment = Qt::AlignCenter;
        }
        columns << c;
    }
    return columns;
}

std::shared_ptr<platform::db::Recordset> readList(const PickList& pick) {
    const core::SharedState& s = core::shared();
    const auto& connection = pick.onCompany ? s.Company_Connection : s.Common_Connection;
    if (!connection)
        throw Error::standard(err::ObjectClosed, QStringLiteral("Bind_Header_Fields"));
    auto list = connection->query(pick.sql);
    list->setReadOnly();
    return list;
}

} // namespace

void ExportHeader::Fill_Pick_Lists() {
    const core::SharedState& s = core::shared();
    for (const PickList& pick : pickLists()) {
        const auto list = readList(pick);
        const QList<GridColumn> columns = listColumns(pick, *list);
        for (const char* name : pick.combos) {
            MultiColumnCombo* c = combo(QLatin1String(name));
            // The combo leaves its column while its list changes, so the row keeps its code.
            const QString field = binder_ ? binder_->fieldOf(c) : QString();
            if (!field.isEmpty())
                binder_->unbind(c);
            c->setList(list);
            c->setBoundColumn(0);
            c->setListColumns(columns);
            c->setHeadingsBold(true);
            c->setListWidthTwips(pick.listWidthTwips);
            c->setRowColors(quint32(s.Even_Row_Back_Color), quint32(s.Odd_Row_Back_Color));
            c->setHighlightColors(quint32(s.Highlight_Row_Back_Color), quint32(s.Highlight_Row_Fore_Color));
            if (!field.isEmpty())
                binder_->bind(c, field);
        }
    }
}

} // namespace qo::exports

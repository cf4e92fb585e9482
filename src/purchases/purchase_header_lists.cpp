// The look-up lists of the purchase header's combos.
#include "purchases/purchase_header.h"

#include "core/shared_state.h"
#include "platform/binding/binder.h"
#include "platform/core/error.h"
#include "platform/db/connection.h"
#include "platform/db/dialect.h"
#include "platform/db/recordset.h"
#include "platform/grid/multi_column_combo.h"

#include <vector>

namespace qo::purchases {

using platform::grid::GridColumn;
using platform::grid::MultiColumnCombo;

namespace {

struct Shown {
    const char* caption;
    int widthTwips;
};

// One look-up: the combos it feeds, its query and connection, the captions and widths of its leading
// columns, the list width; the operation kinds show their three flags as check boxes, the suppliers
// keep their countries and VAT number hidden.
struct Lookup {
    std::vector<const char*> combos;
    QString sql;
    bool onCompany = false;
    std::vector<Shown> shown;
    int listWidthTwips = 5000;
    int checkBoxesFrom = -1;
};

const std::vector<Shown> CodeAndName{{"Cod", 1000}, {"Denumire", 3500}};

// In the order the lists are read.
std::vector<Lookup> lookups() {
    return {
        {{"Combo_TipDocument"},
         QStringLiteral("SELECT COD_DOC, DESC_DOC FROM Documente ORDER BY COD_DOC"),
         false,
         CodeAndName},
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
        {{"Combo_Furnizor"},
         QStringLiteral("SELECT Cod_Partener, Nume_Partener, Cod_Tara_Partener, Cod_Tara_Expeditie, VAT_No "
                        "FROM Furnizori ORDER BY Cod_Partener"),
         true,
         CodeAndName},
        {{"Combo_Moneda"},
         QStringLiteral("SELECT Moneda_COD, Moneda_DESC FROM Monezi ORDER BY Moneda_COD"),
         false,
         CodeAndName},
        {{"Combo_CondLivrare"},
         QStringLiteral("SELECT Incoterms_COD, Incoterms_DESC FROM Incoterms ORDER BY Incoterms_COD"),
         false,
         CodeAndName},
        {{"Combo_TaraFurnizor", "Combo_TaraExp"},
         QStringLiteral("SELECT Tara_COD, Tara_DESC FROM Tari ORDER BY Tara_COD"),
         false,
         CodeAndName},
        {{"Combo_OP_Conta"},
         QStringLiteral("SELECT OP_CONTA, Descriere_generala FROM OP_CONTA ORDER BY OP_CONTA"),
         false,
         CodeAndName},
    };
}

// The list columns over the snapshot's fields: the leading ones captioned, any further one hidden.
QList<GridColumn> listColumns(const Lookup& lookup, const platform::db::Recordset& list) {
    QList<GridColumn> columns;
    for (int f = 0; f < list.fieldCount(); ++f) {
        GridColumn c = GridColumn::forField(list.field(f).name);
        if (f < int(lookup.shown.size())) {
            c.caption = QLatin1String(lookup.shown[size_t(f)].caption);
            c.widthTwips = lookup.shown[size_t(f)].widthTwips;
        } else {
            c.visible = false;
        }
        if (lookup.checkBoxesFrom >= 0 && f >= lookup.checkBoxesFrom) {
            c.checkBox = true;
            c.alignment = Qt::AlignCenter;
        }
        columns << c;
    }
    return columns;
}

std::shared_ptr<platform::db::Recordset> snapshot(const Lookup& lookup) {
    const core::SharedState& s = core::shared();
    const auto& connection = lookup.onCompany ? s.Company_Connection : s.Common_Connection;
    if (!connection)
        throw Error::standard(err::ObjectClosed, QStringLiteral("Bind_Header_Fields"));
    auto list = connection->query(lookup.sql);
    list->setReadOnly();
    return list;
}

} // namespace

void PurchaseHeader::fillLookups() {
    const core::SharedState& s = core::shared();
    for (const Lookup& lookup : lookups()) {
        const auto list = snapshot(lookup);
        const QList<GridColumn> columns = listColumns(lookup, *list);
        for (const char* name : lookup.combos) {
            MultiColumnCombo* c = combo(name);
            if (!c)
                continue;
            // A new list passes through an empty text: the combo leaves its field while it changes.
            const QString field = binder_->fieldOf(c);
            binder_->unbind(c);
            c->setList(list);
            c->setBoundColumn(0);
            c->setListColumns(columns);
            c->setHeadingsBold(true);
            c->setListWidthTwips(lookup.listWidthTwips);
            c->setRowColors(quint32(s.Even_Row_Back_Color), quint32(s.Odd_Row_Back_Color));
            c->setHighlightColors(quint32(s.Highlight_Row_Back_Color), quint32(s.Highlight_Row_Fore_Color));
            if (!field.isEmpty())
                binder_->bind(c, field);
        }
    }
}

} // namespace qo::purchases

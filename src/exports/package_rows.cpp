#include "exports/package_rows.h"

#include "core/code_lookup.h"
#include "core/error_text.h"
#include "core/grid_behaviours.h"
#include "core/shared_state.h"
#include "core/value_tests.h"
#include "documents/lines_grid_steps.h"
#include "platform/core/error.h"
#include "platform/core/go_on.h"
#include "platform/core/values.h"
#include "platform/db/recordset.h"
#include "platform/dialogs/dialog_service.h"
#include "platform/forms/form.h"
#include "platform/forms/run_guard.h"
#include "platform/grid/grid.h"
#include "platform/numbers/decimal.h"
#include "platform/numbers/number_format.h"
#include "platform/numbers/number_text.h"
#include "reference/grid_code_lookup.h"
#include "reference/reference_forms.h"

#include <QLabel>
#include <QLocale>

namespace qo::exports {

namespace dialogs = platform::dialogs;
namespace values = platform::values;
namespace lines = documents::lines;

namespace {

const QString PackageSql =
    QStringLiteral("SELECT Cod_Ambalaj,Descriere_Ambalaj,Greutate,Lungime,Latime,Inaltime FROM Package");
const QString MainLabelSql = QStringLiteral(
    "SELECT Eticheta_Pachet, Cod_Ambalaj FROM Factura_Export_Ambalare WHERE Document_Numar = ? AND "
    "Document_Data = ? AND Pachet_Principal <> 0");
const QString InvoiceLineSql = QStringLiteral("SELECT Cod_MA_PF, Denumire, Cantitate, Pozitia FROM "
                                              "Factura_Export_Continut WHERE Document_Numar = ? AND "
                                              "Document_Data = ?");

void report(const Error& e) {
    dialogs::msgBox(core::Numbered_Error_Text(e.info()));
}

// A value as a number, blank counting as 0; text by its leading number.
double numberOf(const QVariant& value) {
    if (lines::blank(value))
        return 0;
    if (value.metaType().id() == QMetaType::Bool)
        return value.toBool() ? 1 : 0;
    if (value.metaType().id() == QMetaType::QString)
        return platform::numbers::vbVal(value.toString());
    if (const auto d = Decimal::fromVariant(value))
        return d->toDouble();
    return 0;
}

} // namespace

PackageRows::PackageRows(platform::grid::Grid& grid, const PackageColumns& columns,
                         PackageRowsContext& context, QList<QPair<int, QString>> mandatory)
    : grid_(grid), columns_(columns), context_(context), mandatory_(std::move(mandatory)) {
    grid_.setEscapeThenEscape(true);
    auto& e = grid_.events();
    e.beforeColUpdate = [this](int c, const QVariant& old, bool& cancel) { BeforeColUpdate(c, old, cancel); };
    e.buttonClick = [this](int c) { ButtonClick(c); };
    e.beforeUpdate = [this](bool& cancel) { BeforeUpdate(cancel); };
    e.beforeDelete = [this](bool& cancel) { BeforeDelete(cancel); };
    e.afterColEdit = [](int) { lines::closeLeftoverPickList(); };
    e.keyDown = [this](int& keyCode, int) { core::Grid_Escape_Key(grid_, grid_.recordset().get(), keyCode); };
    e.error = [this](int dataError, const QString& text, int& response) {
        core::Report_Grid_Error(context_.ownerForm(), grid_, dataError, text, response);
    };
}

PackageRows::~PackageRows() {
    grid_.events() = {};
}

bool PackageRows::mainRow() const {
    try {
        return numberOf(core::Value_Or_Default(grid_.cellValue(columns_.main), 0)) != 0;
    } catch (const std::exception&) {
        return false;
    }
}

QString PackageRows::cellText(int c) const {
    return reference::Lookup_Cell_Text(grid_, c);
}

void PackageRows::showMessage(const QString& text) {
    reference::Show_Status_Text(context_.messageLabel(), text);
}

void PackageRows::prepare(Kind kind, const QString& start, bool typed) {
    core::SharedState& s = core::shared();
    QList<QPair<int, int>> pairs; // target column <- source field
    QVariantList params;
    switch (kind) {
    case Kind::Package:
        s.Lookup_Sql = PackageSql + (typed ? QStringLiteral(" WHERE Cod_Ambalaj = ?")
                                           : QStringLiteral(" ORDER BY Cod_Ambalaj"));
        s.Lookup_On_Company_Db = false;
        pairs = {{columns_.code, 0},
                 {columns_.weight, 2},
                 {columns_.length, 3},
                 {columns_.width, 4},
                 {columns_.height, 5}};
        break;
    case Kind::Label:
        s.Lookup_Sql = MainLabelSql + (typed ? QStringLiteral(" AND Eticheta_Pachet = ?")
                                             : QStringLiteral(" ORDER BY Eticheta_Pachet"));
        s.Lookup_On_Company_Db = true;
        params << context_.invoiceNumberText() << context_.invoiceDate();
        pairs = {{columns_.label, 0}};
        break;
    case Kind::Article:
        // The first line of the article is the one of the lowest position.
        s.Lookup_Sql = InvoiceLineSql + (typed ? QStringLiteral(" AND Cod_MA_PF = ? ORDER BY Pozitia")
                                               : QStringLiteral(" ORDER BY Cod_MA_PF, Pozitia"));
        s.Lookup_On_Company_Db = true;
        params << context_.invoiceNumberText() << context_.invoiceDate();
        pairs = {{columns_.article, 0}, {columns_.position, 3}};
        break;
    }
    if (typed)
        params << start;
    s.Lookup_Params = params;
    s.Lookup_Start_Text = start;
    s.Lookup_Value_Changed = true;
    s.Lookup_Grid = &grid_;
    s.Lookup_Pair_Count = quint8(pairs.size());
    s.Lookup_Target_Columns.fill(0);
    s.Lookup_Source_Columns.fill(0);
    for (qsizetype k = 0; k < pairs.size(); ++k) {
        s.Lookup_Target_Columns[std::size_t(k)] = pairs[k].first;
        s.Lookup_Source_Columns[std::size_t(k)] = pairs[k].second;
    }
}

void PackageRows::BeforeColUpdate(int c, const QVariant& oldValue, bool& cancel) {
    Q_UNUSED(oldValue);
    Kind kind;
    if (c == columns_.code)
        kind = Kind::Package;
    else if (c == columns_.label)
        kind = Kind::Label;
    else if (c == columns_.article && c >= 0)
        kind = Kind::Article;
    else
        return;
    // A main row's label is its own: it is compared with nothing.
    if (kind == Kind::Label && mainRow())
        return;
    const QString typed = cellText(c);
    prepare(kind, typed, true);
    bool found = false;
    try {
        found = core::Lookup_Fill_Grid();
    } catch (const Error& e) {
        report(e);
        core::shared().Lookup_Result_Message = QStringLiteral("VALOARE NEGASITA : ") + typed;
    }
    if (!found) {
        // Not found: the pick list decides what the cell takes.
        cancel = true;
        ButtonClick(c);
        cancel = false;
    }
    showMessage(core::shared().Lookup_Result_Message);
}

void PackageRows::ButtonClick(int c) {
    Kind kind;
    if (c == columns_.code)
        kind = Kind::Package;
    else if (c == columns_.label)
        kind = Kind::Label;
    else if (c == columns_.article && c >= 0)
        kind = Kind::Article;
    else
        return;
    if (kind == Kind::Label && mainRow())
        return;
    prepare(kind, cellText(c), false);
    try {
        reference::Open_Pick_List(context_.ownerForm());
    } catch (const Error& e) {
        report(e);
    }
    showMessage(core::shared().Lookup_Result_Message);
    platform::forms::yieldOnce();
}

void PackageRows::BeforeUpdate(bool& cancel) {
    goOn([this] { context_.fillRowKey(); });
    for (int c : {columns_.main, columns_.count})
        goOn([this, c] { grid_.setCellValueOrRaise(c, core::Value_Or_Default(grid_.cellValue(c), 0)); });
    goOn([this] {
        if (numberOf(grid_.cellValue(columns_.count)) == 0 && mainRow())
            grid_.setCellValueOrRaise(columns_.count, 1);
    });
    for (int c : {columns_.length, columns_.width, columns_.height, columns_.weight})
        goOn([this, c] { grid_.setCellValueOrRaise(c, core::Value_Or_Default(grid_.cellValue(c), 0)); });

    for (const auto& [c, caption] : mandatory_) {
        bool missing = true;
        try {
            missing = core::Is_Blank(grid_.cellValue(c), caption, true);
        } catch (const std::exception&) {
            core::Is_Blank(QVariant(), caption, true);
        }
        if (missing) {
            cancel = true;
            return;
        }
    }
}

void PackageRows::BeforeDelete(bool& cancel) {
    cancel = dialogs::msgBox(QStringLiteral("Stergeti inregistrarea ?"), dialogs::Buttons::YesNoCancel,
                             dialogs::Icon::Question) != dialogs::Answer::Yes;
}

} // namespace qo::exports

#include "exports/package_rows.h"

#include "core/value_tests.h"
#include "documents/lines_grid_steps.h"
#include "platform/core/go_on.h"
#include "platform/forms/run_guard.h"
#include "platform/grid/grid.h"
#include "platform/numbers/decimal.h"
#include "platform/numbers/number_text.h"
#include "reference/grid_code_lookup.h"

namespace qo::exports {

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

// A value as a number, blank counting as 0; text under the workstation's conventions, 0 when it is
// no number.
double numberOf(const QVariant& value) {
    if (lines::blank(value))
        return 0;
    if (value.metaType().id() == QMetaType::Bool)
        return value.toBool() ? 1 : 0;
    if (value.metaType().id() == QMetaType::QString) {
        const auto d = platform::numbers::parseLocaleNumber(value.toString(), QLocale());
        return d ? d->toDouble() : 0;
    }
    if (const auto d = Decimal::fromVariant(value))
        return d->toDouble();
    return 0;
}

} // namespace

PackageRows::PackageRows(platform::grid::Grid& grid, const PackageColumns& columns,
                         PackageRowsContext& context, QList<QPair<int, QString>> mandatory)
    : LinesGridBehaviour(grid, context, documents::StatusLine::LookUpsOnly), columns_(columns),
      context_(context), mandatory_(std::move(mandatory)) {
    auto& e = grid_.events();
    e.beforeColUpdate = [this](int c, const QVariant& old, bool& cancel) { BeforeColUpdate(c, old, cancel); };
    e.buttonClick = [this](int c) { ButtonClick(c); };
    e.beforeUpdate = [this](bool& cancel) { BeforeUpdate(cancel); };
}

bool PackageRows::mainRow() const {
    try {
        return numberOf(core::Value_Or_Default(grid_.cellValue(columns_.main), 0)) != 0;
    } catch (const std::exception&) {
        return false;
    }
}

std::optional<PackageRows::Kind> PackageRows::lookUpOf(int c) const {
    std::optional<Kind> kind;
    if (c == columns_.code)
        kind = Kind::Package;
    else if (c == columns_.label)
        kind = Kind::Label;
    else if (c == columns_.article && c >= 0)
        kind = Kind::Article;
    if (kind == Kind::Label && mainRow())
        return std::nullopt;
    return kind;
}

void PackageRows::prepare(Kind kind, const QString& start, bool typed) {
    QString sql;
    bool onCompany = true;
    reference::LookupPairs pairs;
    QVariantList params;
    switch (kind) {
    case Kind::Package:
        sql = PackageSql +
              (typed ? QStringLiteral(" WHERE Cod_Ambalaj = ?") : QStringLiteral(" ORDER BY Cod_Ambalaj"));
        onCompany = false;
        pairs = {5,
                 {columns_.code, columns_.weight, columns_.length, columns_.width, columns_.height},
                 {0, 2, 3, 4, 5}};
        break;
    case Kind::Label:
        sql = MainLabelSql + (typed ? QStringLiteral(" AND Eticheta_Pachet = ?")
                                    : QStringLiteral(" ORDER BY Eticheta_Pachet"));
        params << context_.invoiceNumberText() << context_.invoiceDate();
        pairs = {1, {columns_.label}, {0}};
        break;
    case Kind::Article:
        // The first line of the article is the one of the lowest position.
        sql = InvoiceLineSql + (typed ? QStringLiteral(" AND Cod_MA_PF = ? ORDER BY Pozitia")
                                      : QStringLiteral(" ORDER BY Cod_MA_PF, Pozitia"));
        params << context_.invoiceNumberText() << context_.invoiceDate();
        pairs = {2, {columns_.article, columns_.position}, {0, 3}};
        break;
    }
    if (typed)
        params << start;
    reference::Set_Lookup_Request(grid_, sql, params, onCompany, start, true, pairs);
}

void PackageRows::BeforeColUpdate(int c, const QVariant& oldValue, bool& cancel) {
    Q_UNUSED(oldValue);
    Q_UNUSED(cancel);
    const auto kind = lookUpOf(c);
    if (!kind)
        return;
    prepare(*kind, cellText(c), true);
    lookUpTyped(c);
}

void PackageRows::ButtonClick(int c) {
    const auto kind = lookUpOf(c);
    if (!kind)
        return;
    prepare(*kind, cellText(c), false);
    openPickList(false);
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
        if (missingMandatory(c, caption)) {
            cancel = true;
            return;
        }
    }
}

} // namespace qo::exports

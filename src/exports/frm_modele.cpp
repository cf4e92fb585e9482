/*
 * Lets the user pick a saved invoice model and a number series, then turns that choice into a
 * reserved number and an open editor. onLoad fills the model list and opens series_, whose current
 * row is the chosen series. createInvoice takes the code from chosenSeries, gives it to
 * reserveNumber and hands model name and number on through core::shared(). The reservation comes
 * before the shared fields are written and the window closes, so a refusal leaves both as they
 * were.
 */
#include "exports/frm_modele.h"

#include "core/error_text.h"
#include "core/shared_state.h"
#include "core/value_tests.h"
#include "exports/frm_factura_export.h"
#include "exports/invoice_models.h"
#include "exports/new_invoice.h"
#include "platform/core/error.h"
#include "platform/db/command.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/dialogs/dialog_service.h"
#include "platform/forms/control_look.h"
#include "platform/forms/form_registry.h"
#include "platform/grid/grid.h"
#include "platform/ui/colors.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace qo::exports {

namespace dialogs = platform::dialogs;
namespace look = platform::forms::look;
using platform::forms::registry;
using platform::grid::GridColumn;

namespace {

// No code below tests for this text: createInvoice treats it as a name without a model file, which
// gives an empty model name.
const QString ManualEntry = QStringLiteral("INTRODUCERE MANUALA");
const QString NoSeries = QStringLiteral("0");
using qo::platform::ui::ole::Blue;
using qo::platform::ui::ole::LightCyan;

// The series code of the invoice-series setting: its text up to the first "-", trimmed ("0" when that
// is empty); nothing when the setting holds no "-".
std::optional<QString> defaultSeries(const QString& setting) {
    // "AB - 100" has its dash at 3, so the code is "AB " trimmed to "AB"; "-5" has it at 0,
    // leaving an empty code that becomes "0"; "AB" alone yields nothing.
    const qsizetype dash = setting.indexOf(QLatin1Char('-'));
    if (dash < 0)
        return std::nullopt;
    const QString code = setting.left(dash).trimmed();
    return code.isEmpty() ? NoSeries : code;
}

QList<GridColumn> seriesColumns() {
    GridColumn seria = GridColumn::forField(QStringLiteral("Seria"), QStringLiteral("Seria"), 700);
    seria.alignment = Qt::AlignCenter;
    GridColumn first =
        GridColumn::forField(QStringLiteral("Numar_Inceput"), QStringLiteral("Nr Inceput"), 1000);
    first.foreColor = Blue;
    GridColumn last =
        GridColumn::forField(QStringLiteral("Numar_Sfarsit"), QStringLiteral("Nr Sfarsit"), 1000);
    last.foreColor = Blue;
    GridColumn sample = GridColumn::forField(QStringLiteral("Exemplu"), QStringLiteral("Format"), 1500);
    sample.locked = true;
    return {seria, first, last, sample};
}

// The number the server reserves for a new invoice of the series; a failure or an empty answer raises.
QString reserveNumber(const QString& series) {
    const auto& company = core::shared().Company_Connection;
    if (!company)
        throw Error::standard(err::ObjectClosed, QLatin1String(Frm_Modele::Name));
    platform::db::Command command(*company, QStringLiteral("NrFactura_Returneaza"),
                                  platform::db::CommandKind::StoredProcedure);
    command.refreshParameters();
    // Values go in by position: 1 carries the series, 2 starts empty and is read back after
    // execute as the reserved number.
    command.setValue(1, series);
    command.setValue(2, QString());
    command.execute();
    const QVariant number = command.value(2);
    // A blank answer counts as a failure, so createInvoice stops instead of opening the editor
    // without a number.
    if (core::Is_Blank(number))
        throw Error::standard(err::InvalidNull, QStringLiteral("NrFactura_Returneaza"));
    return number.toString();
}

} // namespace

Frm_Modele::Frm_Modele() {
    setObjectName(QLatin1String(Name));
    setWindowTitle(QString());
    look::place(this, 0, 0, 6780, 4050);

    Label1 = look::label(this, "Label1", QStringLiteral("Model Salvat *"), true);
    look::place(Label1, 600, 120, 2415, 255);
    CMB_modele = new QComboBox(this);
    CMB_modele->setObjectName(QStringLiteral("CMB_modele"));
    look::place(CMB_modele, 600, 480, 5175, 315);
    GridSerii = new platform::grid::Grid(this);
    GridSerii->setObjectName(QStringLiteral("GridSerii"));
    GridSerii->setAllowAddNew(false);
    GridSerii->setAllowUpdate(false);
    GridSerii->setAllowDelete(false);
    look::place(GridSerii, 600, 960, 5055, 2175);
    auto button = [this](const char* name, const char* caption, int left) {
        auto* b = new QPushButton(QLatin1String(caption), this);
        b->setObjectName(QLatin1String(name));
        look::setBold(b);
        look::setColors(b, LightCyan);
        look::place(b, left, 3360, 975, 375);
        return b;
    };
    CmdOK = button("CmdOK", "OK", 1320);
    CmdRenunta = button("CmdRenunta", "Renunta", 4800);
    declareControls({QStringLiteral("CMB_modele"), QStringLiteral("GridSerii"), QStringLiteral("CmdOK"),
                     QStringLiteral("CmdRenunta")});

    connect(CmdOK, &QPushButton::clicked, this, [this] { createInvoice(); });
    connect(CmdRenunta, &QPushButton::clicked, this, [this] { registry().unload(this); });
    GridSerii->events().dblClick = [this] { createInvoice(); };
}

Frm_Modele::~Frm_Modele() = default;

void Frm_Modele::onLoad() {
    fillModels();
    // An error while reading the series is dropped on purpose: the window still opens, and if the
    // query itself failed series_ stays null and chosenSeries falls back to "0".
    guarded([this] { openSeries(); }, [](const ErrorInfo&) {});
    GridSerii->setColumns(seriesColumns());
    GridSerii->setRecordset(series_);
    // Without a current row the list keeps none, also when the grid takes the focus.
    if (!series_ || series_->bof() || series_->eof())
        GridSerii->setCurrentIndex(QModelIndex());
}

void Frm_Modele::fillModels() {
    CMB_modele->clear();
    CMB_modele->addItem(ManualEntry);
    CMB_modele->addItems(List_Invoice_Models());
    // Qt selects the first item added to an empty combo box, so the selection is cleared here; an
    // untouched list then gives an empty text, which createInvoice takes as no model.
    CMB_modele->setCurrentIndex(-1);
}

// The valid series by code, on the default series' row (none when it has no valid row).
void Frm_Modele::openSeries() {
    const auto& company = core::shared().Company_Connection;
    if (!company)
        return;
    series_ =
        company->query(QStringLiteral("SELECT Seria, Numar_Inceput, Numar_Sfarsit, Exemplu FROM SeriiFacturi "
                                      "WHERE SerieValida = 1 ORDER BY Seria"));
    const std::optional<QString> wanted = defaultSeries(core::shared().Default_Invoice_Series);
    // value(0) is Seria, the first field of the SELECT. Case is ignored, so a default of "ab"
    // finds the row "AB". When wanted is empty the test fails for every row.
    series_->find(
        [&wanted](const platform::db::Row& row) {
            return wanted && row.value(0).toString().compare(*wanted, Qt::CaseInsensitive) == 0;
        },
        true);
}

// Reads the current row of the recordset, not the grid's selection. No recordset, no current row
// and a blank code lead to the same "0".
QString Frm_Modele::chosenSeries() const {
    if (!series_ || series_->bof() || series_->eof())
        return NoSeries;
    const QVariant code = series_->value(0);
    return core::Is_Blank(code) ? NoSeries : code.toString();
}

void Frm_Modele::createInvoice() {
    const QString chosen = CMB_modele->currentText();
    // The name counts as a model only if its file exists now, so one deleted since the list was
    // filled gives an invoice without a model.
    const bool hasFile = !chosen.isEmpty() && core::File_Exists(Invoice_Model_Path(chosen));
    QString number;
    try {
        number = reserveNumber(chosenSeries());
    } catch (const Error& e) {
        dialogs::msgBox(core::Numbered_Error_Text(e.info()), dialogs::Buttons::Ok, dialogs::Icon::Critical,
                        QStringLiteral("EROARE"));
        return;
    }
    auto& s = core::shared();
    // Both fields are set before the editor is loaded, so they are in place from its first step.
    s.Invoice_Model_Name = hasFile ? chosen : QString();
    s.New_Invoice_Number = number;
    // From here on the code uses no member of this form, so it does not depend on what unloading
    // does to it.
    registry().unload(this);
    if (platform::forms::Form* editor = registry().load(QLatin1String(Frm_Factura_Export::Name)))
        registry().show(editor);
}

void registerModelsWindow() {
    registry().registerForm<Frm_Modele>(QLatin1String(Frm_Modele::Name));
}

} // namespace qo::exports

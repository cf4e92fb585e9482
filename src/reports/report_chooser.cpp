/*
 * Runs the small window in which a register's user picks a report and opens it. onLoad fills the
 * combo with the catalogue rows whose REP_FORM is the window's name. Picking a row goes through
 * rowChosen, which shows the long description and leaves the report number in the hidden
 * Txt_REP_ID. The button handler reads that number back, asks the register for its current row and
 * passes both to Open_Report. The two classes at the end differ only in the Twin they hand to the
 * shared base.
 */
#include "reports/report_chooser.h"

#include "core/grid_behaviours.h"
#include "core/shared_state.h"
#include "core/value_tests.h"
#include "documents/document_sources.h"
#include "platform/core/error.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/forms/control_look.h"
#include "platform/forms/form_registry.h"
#include "platform/grid/multi_column_combo.h"
#include "platform/ui/colors.h"
#include "reports/open_report.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace qo::reports {

namespace look = platform::forms::look;
using platform::grid::GridColumn;
using platform::grid::MultiColumnCombo;

namespace {

// Blue is the highest byte and red the lowest, the reverse of the usual web order.
constexpr quint32 DescriptionBack = 0xFFFFFF;
constexpr quint32 DescriptionFore = 0xC00000; // red 0, green 0, blue 192
// Positions in chooserListColumns counted from 0, hidden columns included: REP_NAME 0, REP_DESC 1,
// REP_DESCRIPTION 2, REP_ID 3. A column inserted before them shifts both numbers.
constexpr int ListDescriptionColumn = 2;
constexpr int ListIdColumn = 3;

QList<GridColumn> chooserListColumns() {
    QList<GridColumn> columns{
        GridColumn::forField(QStringLiteral("REP_NAME"), QStringLiteral("Raport"), 2000),
        GridColumn::forField(QStringLiteral("REP_DESC"), QStringLiteral("Descriere"), 3500)};
    // Hidden columns stay in the list because rowChosen reads the long description and the number
    // from the chosen row.
    for (const char* hidden : {"REP_DESCRIPTION", "REP_ID", "VALID", "SP_NrPar_Obligatorii"}) {
        GridColumn c = GridColumn::forField(QLatin1String(hidden));
        c.visible = false;
        columns.append(c);
    }
    return columns;
}

} // namespace

std::shared_ptr<platform::db::Recordset> chooserReportList(platform::db::Connection& common,
                                                           const QString& formName) {
    return common.query(QStringLiteral("SELECT REP_NAME, REP_DESC, REP_DESCRIPTION, REP_ID, VALID, "
                                       "SP_NrPar_Obligatorii FROM Selectie_Rapoarte WHERE REP_FORM = ? "
                                       "ORDER BY REP_ID"),
                        {formName});
}

// The result has `count` elements whatever the row holds: with a count of 3, a key of number and
// date gives number, date and an empty value.
QVariantList chooserParameters(const std::optional<documents::RegisterRow>& row, int count) {
    QVariantList parameters;
    for (int i = 0; i < count; ++i)
        parameters << (row ? row->key.value(i) : QVariant());
    return parameters;
}

// Only builds and wires the controls; the data is read in onLoad. The twin's texts are kept as
// bare pointers, so they must outlive the window, as string literals do.
ReportChooser::ReportChooser(const Twin& twin) : twin_(twin) {
    setObjectName(QLatin1String(twin.name));
    setWindowTitle(QStringLiteral("Selectie Raport"));
    setTitleButtons(false, false);
    look::place(this, 0, 0, 4680, 3675);

    Combo_Reports = new MultiColumnCombo(this);
    Combo_Reports->setObjectName(QStringLiteral("Combo_Reports"));
    Combo_Reports->setTypingAllowed(false);
    Combo_Reports->setListColumns(chooserListColumns());
    Combo_Reports->setHeadingsBold(true);
    core::Apply_Grid_Colors(*Combo_Reports);
    look::place(Combo_Reports, 960, 240, 2895, 315);

    Txt_description = new QPlainTextEdit(this);
    Txt_description->setObjectName(QStringLiteral("Txt_description"));
    Txt_description->setReadOnly(true);
    Txt_description->setTabChangesFocus(true);
    look::setColors(Txt_description, DescriptionBack, DescriptionFore);
    look::place(Txt_description, 120, 720, 4455, 2055);

    Cmd_Report = new QPushButton(QStringLiteral("Deschide Raport"), this);
    Cmd_Report->setObjectName(QStringLiteral("Cmd_Report"));
    Cmd_Report->setAutoDefault(false);
    look::setBold(Cmd_Report);
    look::setColors(Cmd_Report, platform::ui::ole::MintGreen);
    look::place(Cmd_Report, 1560, 3120, 1695, 375);

    // Never shown: it carries the chosen report's number from rowChosen to Cmd_Report_Click, and
    // an empty text means no choice.
    Txt_REP_ID = new QLineEdit(this);
    Txt_REP_ID->setObjectName(QStringLiteral("Txt_REP_ID"));
    look::place(Txt_REP_ID, 240, 2880, 1335, 285);
    Txt_REP_ID->hide();

    declareControls(
        {QStringLiteral("Combo_Reports"), QStringLiteral("Txt_description"), QStringLiteral("Cmd_Report")});
    connect(Combo_Reports, &MultiColumnCombo::currentRowChanged, this, [this](int row) { rowChosen(row); });
    // Qt does not support exceptions leaving a slot, so the click runs inside guarded, with
    // onHandlerError as its error handler.
    connect(Cmd_Report, &QPushButton::clicked, this, [this] {
        guarded([this] { Cmd_Report_Click(); }, [this](const ErrorInfo& e) { onHandlerError(e); });
    });
}

ReportChooser::~ReportChooser() = default;

// Without a common connection the list simply stays empty and no message is given; only a failing
// query is reported.
void ReportChooser::onLoad() {
    Combo_Reports->setList(nullptr);
    const auto& common = core::shared().Common_Connection;
    if (!common)
        return;
    try {
        Combo_Reports->setList(chooserReportList(*common, QLatin1String(twin_.name)));
    } catch (const Error& e) {
        // The list stays empty and the button finds no report; the user learns why.
        onHandlerError(e.info());
    }
}

void ReportChooser::onActivate() {
    Cmd_Report->setEnabled(true);
}

void ReportChooser::onUnload() {
    Combo_Reports->setList(nullptr);
}

// A negative row clears both fields, so a number from an earlier choice cannot be opened by
// mistake. A null long description shows as an empty text, and the report can still be chosen.
void ReportChooser::rowChosen(int row) {
    // A text that names no report (the list being read, or emptied) leaves no report chosen.
    const QVariant description = row < 0 ? QVariant() : Combo_Reports->column(ListDescriptionColumn);
    Txt_description->setPlainText(description.isNull() ? QString() : description.toString());
    Txt_REP_ID->setText(row < 0 ? QString() : Combo_Reports->column(ListIdColumn).toString());
}

// The cast gives null both for a null pointer and for a window that does not implement
// RegisterCurrentRow. Either way there is no row, and the report is requested with empty
// parameters.
std::optional<documents::RegisterRow> ReportChooser::registerRow() const {
    const auto* source = dynamic_cast<const documents::RegisterCurrentRow*>(
        platform::forms::registry().find(QLatin1String(twin_.registerName)));
    return source ? source->currentRegisterRow() : std::nullopt;
}

// The blank test comes before the disabling, so a click with no report chosen leaves the button
// usable.
void ReportChooser::Cmd_Report_Click() {
    if (core::Is_Blank(Txt_REP_ID->text()))
        return;
    // Asked once: the button comes back when the window is activated again.
    Cmd_Report->setEnabled(false);
    const qint32 id = Txt_REP_ID->text().toInt();
    Open_Report(id, chooserParameters(registerRow(), twin_.parameterCount), this);
}

Frm_Export_Report::Frm_Export_Report() : ReportChooser({Name, "Frm_Lista_Fact_EXP", 3}) {}

Frm_Intrari_Report::Frm_Intrari_Report() : ReportChooser({Name, "Frm_Lista_Intrari", 4}) {}

} // namespace qo::reports

/*
 * Fills the declaration editor on load, queries and totals the month's lines, keeps the county and
 * locality codes behind the two combos, and saves the declarant's data on unload. The lines and
 * their totals both select by the shared Intrastat_Filter, which must be set before loading and is
 * emptied again on unload. The month boxes are written only after the first load, so activation
 * applies the flow to the country columns once more. Reload_Window runs its queries and its file
 * read through goOn, so one failing step does not stop the next.
 */
#include "intrastat/frm_intrastat.h"

#include "core/shared_state.h"
#include "intrastat/declarant_file.h"
#include "intrastat/declaration_grid_format.h"
#include "intrastat/declaration_lines_grid.h"
#include "platform/core/go_on.h"
#include "platform/core/values.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/forms/action_button.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/run_guard.h"
#include "platform/grid/grid.h"
#include "platform/grid/multi_column_combo.h"
#include "platform/numbers/number_format.h"
#include "platform/ui/twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>

namespace qo::intrastat {

namespace ui = platform::ui;
namespace col = declaration_column;
using platform::grid::Grid;
using platform::grid::GridColumn;
using platform::grid::MultiColumnCombo;

namespace {

// Field order matters in these queries: setList shows field 1, the name, and the Validate handlers
// take field 0 as the code.
const QString CountySql = QStringLiteral("SELECT Jud_Code, Jud_NameRo FROM Judete ORDER BY Jud_NameRo");
const QString LocalitySelect = QStringLiteral("SELECT City_Code, City_NameRo, City_RefCode FROM Orase");
const QString LocalityOrder = QStringLiteral(" ORDER BY City_NameRo");

platform::db::Connection& connectionOf(const std::shared_ptr<platform::db::Connection>& c) {
    if (!c || !c->isOpen())
        throw Error::standard(err::ObjectClosed, QLatin1String(Frm_INTRASTAT::Name));
    return *c;
}

// A county or locality list in its combo: only the name (the second field) shows, and is the combo's
// text; the codes stay readable through column().
void setList(MultiColumnCombo& combo, std::shared_ptr<platform::db::Recordset> list) {
    QList<GridColumn> columns;
    // A null list gives no columns. For localities, fields 0 and 2 (City_Code and City_RefCode)
    // are hidden and field 1 is 2400 wide.
    for (int i = 0; list && i < list->fieldCount(); ++i) {
        GridColumn c = GridColumn::forField(list->field(i).name, QString(), i == 1 ? 2400 : 0);
        c.visible = i == 1;
        columns << c;
    }
    combo.setList(std::move(list));
    combo.setListColumns(columns);
    combo.setBoundColumn(1);
}

} // namespace

Frm_INTRASTAT::Frm_INTRASTAT() {
    setObjectName(QLatin1String(Name));
    setWindowTitle(QLatin1String(Caption));
    buildControls();
}

Frm_INTRASTAT::~Frm_INTRASTAT() = default;

// Loading --------------------------------------------------------------------------------------------------

void Frm_INTRASTAT::onLoad() {
    setWindowState(windowState() | Qt::WindowMaximized);
    linesEvents_ = Attach_Declaration_Lines_Grid(*this);
    Reload_Window();
    goOn([this] { Resize_To_Screen(); });
}

void Frm_INTRASTAT::Reload_Window() {
    goOn([this] { Reopen_Lines(); });
    platform::forms::yieldOnce();
    goOn([this] {
        // Emptied first because Reload_Window can run again on an open window, which would
        // otherwise double the two entries.
        Combo_Tip->clear();
        Combo_Tip->addItems({QStringLiteral("N-Noua"), QStringLiteral("C-Corectie")});
        Combo_Tip->setCurrentIndex(0);
    });
    setControlValue(QStringLiteral("TXT_NumeCompanie"), core::shared().Company_Name);
    // Read before the company record, whose values then replace the contact boxes, and before the
    // tick test, which depends on the state saved in the file.
    goOn([this] { readDeclarantFile(); });
    applyCompanyRecord();
    if (platform::values::toVbCheck(Check_Dec_Tert->checkState()) != 1)
        clearRepresentativeBlock();
    applyStatisticalValueSwitch();
    goOn([this] { Format_Declaration_Grid(); });
    goOn([this] { Load_County_List(); });
    Show_Column_Totals();
}

void Frm_INTRASTAT::readDeclarantFile() {
    for (const auto& [name, value] : Read_Declarant_File(Declarant_File_Path())) {
        QWidget* control = findControl(name);
        if (!control)
            continue;
        if (control == Check_Dec_Tert) {
            // A blank value unticks the box; anything but 0, 1 or 2 leaves it as it is.
            bool ok = value.trimmed().isEmpty();
            // With "x" toInt returns 0 but clears ok, so bad text is not taken for unticked; "3"
            // parses and then fails the range test.
            const int state = ok ? 0 : value.trimmed().toInt(&ok);
            if (ok && state >= 0 && state <= 2)
                setControlValue(name, state);
        } else if (auto* combo = qobject_cast<MultiColumnCombo*>(control)) {
            combo->setText(value);
        } else {
            setControlValue(name, value);
        }
    }
}

// Empty company fields are written too, so they blank whatever the declarant file put in those
// boxes. When the editor is opened on a month, the opener writes TXT_CodFiscal again afterwards.
void Frm_INTRASTAT::applyCompanyRecord() {
    const auto& s = core::shared();
    const auto [firstName, lastName] = Split_Contact_Person(s.Company_Intrastat_Person);
    const QList<QPair<QString, QString>> values{
        {QStringLiteral("TXT_CodFiscal"), s.Company_Fiscal_Code},
        {QStringLiteral("TXT_NumeCompanie"), s.Company_Name},
        {QStringLiteral("TXT_Nume_Pers"), firstName},
        {QStringLiteral("TXT_Nume_Prenume"), lastName},
        {QStringLiteral("TXT_PozitieCompanie"), s.Company_Person_Function},
        {QStringLiteral("TXT_Tel"), s.Company_Phone},
        {QStringLiteral("TXT_Fax"), s.Company_Fax},
        {QStringLiteral("TXT_Email"), s.Company_Email},
    };
    for (const auto& [name, value] : values)
        setControlValue(name, value);
}

void Frm_INTRASTAT::clearRepresentativeBlock() {
    TDBCombo1->setText(QString());
    TDBCombo2->setText(QString());
    // TXT_Judet_Dec and TXT_Oras_Dec hold the codes behind the two combos, so they are cleared
    // along with the combos' text.
    for (const char* name :
         {"TXT_CUI_Dec", "TXT_Nume_Dec", "TXT_Strada_Dec", "TXT_Nr_Dec", "TXT_BL_Dec", "TXT_Sc_Dec",
          "TXT_Ap_Dec", "TXT_Sect_Dec", "TXT_CodPostal_Dec", "TXT_Judet_Dec", "TXT_Oras_Dec"})
        setControlValue(QLatin1String(name), QString());
}

void Frm_INTRASTAT::applyStatisticalValueSwitch() {
    const bool declared = core::shared().Company_Declares_Statistical_Value != 0;
    Check_ValStatistica->setChecked(declared);
    // setChecked does not emit clicked, the signal Check_ValStatistica_Click hangs on, so the
    // button is switched here too.
    CmdRecalcValStat->setEnabled(declared);
}

// Adds to the present sizes, so a second call would enlarge the grid again; onLoad calls it once
// and Reload_Window leaves it out. The status line moves down by as much as the grid grows.
void Frm_INTRASTAT::Resize_To_Screen() {
    const auto& s = core::shared();
    const int wider = ui::twipsToPixels(s.Extra_Width), taller = ui::twipsToPixels(s.Extra_Height);
    GridIntrastat->resize(GridIntrastat->width() + wider, GridIntrastat->height() + taller);
    Lbl_Mesaj->setGeometry(Lbl_Mesaj->x(), Lbl_Mesaj->y() + taller, Lbl_Mesaj->width() + wider,
                           Lbl_Mesaj->height());
}

// The lines -------------------------------------------------------------------------------------------------

DeclarationMonth Frm_INTRASTAT::month() const {
    return {text("TXT_Tip"), text("TXT_CodFiscal"), text("TXT_Anul"), text("TXT_Luna")};
}

int Frm_INTRASTAT::Reopen_Lines(bool problemsOnly, const QString& order) {
    // The grid lets go of the old lines before they are released and the query runs, so a failing
    // query leaves an empty grid and no recordset.
    GridIntrastat->setRecordset(nullptr);
    lines_.reset();
    const auto& filter = core::shared().Intrastat_Filter;
    // The filter's SQL brings its own WHERE, or is empty. The extra condition therefore starts
    // with AND after a filter and with WHERE without one.
    QString where = filter.sql();
    if (problemsOnly)
        where +=
            filter.isEmpty() ? QStringLiteral(" WHERE Probleme = 1") : QStringLiteral(" AND Probleme = 1");
    lines_ = connectionOf(core::shared().Company_Connection)
                 .query(Declaration_Lines_Select() + where + QStringLiteral(" ORDER BY ") +
                            Declaration_Order(order),
                        filter.params());
    GridIntrastat->setRecordset(lines_);
    Format_Declaration_Grid();
    return int(lines_->recordCount());
}

void Frm_INTRASTAT::Format_Declaration_Grid() {
    // The qualifier is needed: inside the class the bare name finds this method, which hides the
    // free function.
    intrastat::Format_Declaration_Grid(*GridIntrastat, text("TXT_Tip"));
}

// Sums by the filter alone, so the footers cover the whole month even while the grid shows only
// flagged lines.
void Frm_INTRASTAT::Show_Column_Totals() {
    QVariantList sums{QVariant(), QVariant(), QVariant()};
    goOn([&sums] {
        const auto& filter = core::shared().Intrastat_Filter;
        auto rows =
            connectionOf(core::shared().Company_Connection)
                .query(QStringLiteral("SELECT SUM(Val_Fiscala), SUM(Val_Stat), SUM(Net) FROM INTRASTAT") +
                           filter.sql(),
                       filter.params());
        // SUM without GROUP BY gives one row of nulls when no line matches, so a month without
        // lines passes this test too.
        if (rows->recordCount() > 0)
            sums = {rows->value(0), rows->value(1), rows->value(2)};
    });
    const QLocale locale;
    const int columns[] = {col::Val_Fiscala, col::Val_Stat, col::Net};
    for (int i = 0; i < 3; ++i) {
        if (GridIntrastat->gridColumnCount() <= columns[i])
            continue;
        QString footer;
        goOn([&] { footer = platform::numbers::vbFormat(sums[i], QStringLiteral("##,##0"), locale); });
        GridIntrastat->changeColumn(columns[i], [&footer](GridColumn& c) { c.footerText = footer; });
    }
}

void Frm_INTRASTAT::CmdRefresh_Click() {
    // Called with the defaults, so a chosen sort order or a problems-only view gives way to all
    // the month's lines by position.
    goOn([this] { Reopen_Lines(); });
    Show_Column_Totals();
}

void Frm_INTRASTAT::setMessage(const QString& message) {
    Lbl_Mesaj->setText(message);
}

// Activation -----------------------------------------------------------------------------------------------

void Frm_INTRASTAT::onActivate() {
    goOn([this] { Apply_Flow_To_Country_Columns(*GridIntrastat, text("TXT_Tip")); });
}

// The declarant's data --------------------------------------------------------------------------------------

void Frm_INTRASTAT::Check_ValStatistica_Click() {
    CmdRecalcValStat->setEnabled(Check_ValStatistica->isChecked());
}

void Frm_INTRASTAT::CmdRecalcValStat_Click() {
    auto& forms = platform::forms::registry();
    platform::forms::Form* adjustment = forms.load(QStringLiteral("Frm_Recalculare_ValStat"));
    if (!adjustment)
        return;
    for (const char* name : {"TXT_Anul", "TXT_Luna", "TXT_Tip"})
        adjustment->setControlValue(QLatin1String(name), text(name));
    forms.show(adjustment);
}

void Frm_INTRASTAT::Load_County_List() {
    // Fetched before either list is dropped, so a closed connection leaves both combos as they
    // were.
    auto& common = connectionOf(core::shared().Common_Connection);
    TDBCombo1->setList(nullptr);
    counties_.reset();
    counties_ = common.query(CountySql);
    counties_->setReadOnly();
    setList(*TDBCombo1, counties_);
    TDBCombo2->setList(nullptr);
    localities_.reset();
    localities_ = common.query(LocalitySelect + LocalityOrder);
    localities_->setReadOnly();
    setList(*TDBCombo2, localities_);
}

void Frm_INTRASTAT::TDBCombo1_Validate(bool& cancel) {
    cancel = !TDBCombo1->acceptsLeaving();
    if (!cancel)
        TXT_Judet_Dec->setText(TDBCombo1->column(0).toString());
}

void Frm_INTRASTAT::TDBCombo2_GotFocus() {
    // A failure is reported here instead of being passed over as in the load. If the query fails,
    // the old list is already dropped and the combo has none.
    guarded(
        [this] {
            auto& common = connectionOf(core::shared().Common_Connection);
            TDBCombo2->setList(nullptr);
            localities_.reset();
            localities_ =
                common.query(LocalitySelect + QStringLiteral(" WHERE City_RefCode = ?") + LocalityOrder,
                             {TXT_Judet_Dec->text()});
            localities_->setReadOnly();
            setList(*TDBCombo2, localities_);
        },
        [this](const ErrorInfo& e) { platform::forms::reportHandlerError(this, e); });
}

void Frm_INTRASTAT::TDBCombo2_Validate(bool& cancel) {
    cancel = !TDBCombo2->acceptsLeaving();
    if (!cancel)
        TXT_Oras_Dec->setText(TDBCombo2->column(0).toString());
}

// Closing --------------------------------------------------------------------------------------------------

void Frm_INTRASTAT::onUnload() {
    goOn([this] {
        GridIntrastat->setRecordset(nullptr);
        lines_.reset();
        TDBCombo1->setList(nullptr);
        TDBCombo2->setList(nullptr);
        counties_.reset();
        localities_.reset();
    });
    // With an empty filter Reopen_Lines would select every line, so the next opener must set it
    // again before loading.
    core::shared().Intrastat_Filter = {};
    // Comes last and outside goOn, so an error in writing still finds the recordsets released and
    // the filter emptied.
    writeDeclarantFile();
}

void Frm_INTRASTAT::writeDeclarantFile() {
    DeclarantValues values;
    for (const QString& name : Declarant_Controls()) {
        const QVariant v = controlValue(name);
        values.append({name, v.isValid() && !v.isNull() ? v.toString() : QString()});
    }
    Write_Declarant_File(Declarant_File_Path(), values);
}

QString Frm_INTRASTAT::text(const char* control) const {
    const QVariant v = controlValue(QLatin1String(control));
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

// Must run before the editor is opened. The name used here and DeclarationEditorName have to stay
// the same text, as the opener loads by that name.
void registerDeclarationEditor() {
    platform::forms::registry().registerForm<Frm_INTRASTAT>(QLatin1String(Frm_INTRASTAT::Name));
}

} // namespace qo::intrastat

/*
 * Builds a settings window with four pages and moves values between its controls and the registry.
 * The name list from settings::controlOrder drives loading, the mandatory check and saving: each
 * name leads to a control through findControl and to a registry key and value through
 * settings::bindingOf. A colour is kept as a number on the label that shows it; the other settings
 * are handled as text. onLoad fills the controls, and edits stay in them until onOk has passed its
 * checks. onOk then settles the folders, writes the registry, reloads the shared settings and
 * recolours the main window, in that order.
 */
#include "login/frm_setari.h"

#include "core/grid_behaviours.h"
#include "core/menu_color.h"
#include "core/registry_operations.h"
#include "core/settings_catalog.h"
#include "core/settings_readers.h"
#include "core/shared_state.h"
#include "core/startup.h"
#include "core/value_tests.h"
#include "login/login_logic.h"
#include "login/server_setup.h"
#include "login/settings_logic.h"
#include "login/window_parts.h"
#include "platform/core/go_on.h"
#include "platform/core/values.h"
#include "platform/db/connection.h"
#include "platform/db/recordset.h"
#include "platform/dialogs/dialog_service.h"
#include "platform/forms/action_button.h"
#include "platform/forms/form_registry.h"
#include "platform/forms/tab_pages.h"
#include "platform/grid/multi_column_combo.h"
#include "platform/settings/store.h"
#include "platform/ui/colors.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>

namespace qo::login {

namespace dialogs = qo::platform::dialogs;
namespace ole = qo::platform::ui::ole;
using platform::forms::ActionButton;
using platform::forms::registry;

namespace {

// Dynamic property in which setColour leaves the number that colourOf reads back, so the colour
// never has to be recovered from the label's painted appearance.
constexpr const char* ColourProperty = "qoBackColor";
constexpr quint32 DarkBlue = qo::platform::ui::ole::Navy;

// A missing or null registry value becomes empty text, so the controls show a blank instead of
// failing on a conversion.
QString textOfValue(const QVariant& value) {
    return platform::values::isEmptyOrNull(value) ? QString() : value.toString();
}

// Property and painted colour are changed together. Painting a swatch without going through here
// would make writeValues save the previous number.
void setColour(QLabel* label, quint32 colour) {
    label->setProperty(ColourProperty, colour);
    parts::setColors(label, colour);
}

// A label and its setting control on a page: the label at the left, the control beside it.
QLabel* pageLabel(QWidget* page, const char* name, const QString& caption, int top, int width = 2400) {
    QLabel* l = parts::label(page, name, caption);
    parts::place(l, 120, top, width, 285);
    return l;
}

// The object name matters beyond display: the settings code finds a box by the name of its
// setting, so it has to match the entry in controlOrder.
QLineEdit* pageBox(QWidget* page, const char* name, int left, int top, int width) {
    auto* box = new QLineEdit(page);
    box->setObjectName(QLatin1String(name));
    parts::place(box, left, top, width, 285);
    return box;
}

} // namespace

// Creates the pages first, then their controls, then the two buttons. Nothing is read from the
// registry here; the controls hold placeholders until onLoad.
Frm_Setari::Frm_Setari() {
    setObjectName(QLatin1String(settings::FormName));
    setWindowTitle(QStringLiteral("Setari"));
    setTitleButtons(false, false);
    parts::place(this, 0, 0, 5820, 6000);
    // size() is the size that place has just given, so this call has to follow it.
    setFixedSize(size());

    TabSetari = new platform::forms::TabPages(this);
    TabSetari->setObjectName(QStringLiteral("TabSetari"));
    parts::place(TabSetari, 120, 120, 5580, 5040);
    struct Tab {
        const char* caption;
        const char* key;
        const char* tip;
    };
    // The order of the rows fixes the page numbers: Frame1[0] to Frame1[3] below are filled on the
    // assumption that they are server, decimals, colours and other. A further row also needs the
    // loop bound of 4 raised.
    const Tab tabs[] = {
        {"SQL Server", "MSSQL", "Setari Generale SQL Server"},
        {"Zecimale", "Zecimale", "Setari pentru numarul de zecimale folosit in calcule"},
        {"Culori", "Culori", "Coluri folosite ca fundal"},
        {"Diverse - Altele", "Diverse", "Alte setari"},
    };
    for (int i = 0; i < 4; ++i) {
        auto* frame = new QFrame(this);
        frame->setObjectName(QStringLiteral("Frame1(%1)").arg(i));
        frame->setFrameShape(QFrame::NoFrame); // the pages lose their border
        Frame1 << frame;
        const int index = TabSetari->addPage(QLatin1String(tabs[i].caption), frame);
        TabSetari->tabBar()->setTabData(index, QLatin1String(tabs[i].key));
        TabSetari->tabBar()->setTabToolTip(index, QLatin1String(tabs[i].tip));
    }

    // SQL Server.
    QWidget* page = Frame1[0];
    pageLabel(page, "Label1", QStringLiteral("Nume Server"), 360);
    MSSQL_ServerName = pageBox(page, "MSSQL_ServerName", 2640, 360, 2760);
    pageLabel(page, "Label2", QStringLiteral("Securitate Windows NT"), 840);
    MSSQL_WinNTSecurity = new QCheckBox(page);
    MSSQL_WinNTSecurity->setObjectName(QStringLiteral("MSSQL_WinNTSecurity"));
    parts::place(MSSQL_WinNTSecurity, 2640, 840, 375, 285);
    pageLabel(page, "Label3", QStringLiteral("Nume BazaDate Comuna"), 1320);
    MSSQL_DataBaseName = pageBox(page, "MSSQL_DataBaseName", 2640, 1320, 2760);

    // Decimals.
    page = Frame1[1];
    pageLabel(page, "Label4", QStringLiteral("Zecimale rotunjire calcule"), 360, 3840);
    Zecimale_ZecRotCalcule = pageBox(page, "Zecimale_ZecRotCalcule", 4080, 360, 1095);
    pageLabel(page, "Label5", QStringLiteral("Calcul valori in valuta nr. zecimale "), 840, 3840);
    Zecimale_ZecRotValuta = pageBox(page, "Zecimale_ZecRotValuta", 4080, 840, 1095);
    pageLabel(page, "Label6", QStringLiteral("Calcul valori LEI nr. zecimale"), 1320, 3840);
    Zecimale_ZecRotLEI = pageBox(page, "Zecimale_ZecRotLEI", 4080, 1320, 1095);
    pageLabel(page, "Label7", QStringLiteral("Calcul taxare nr. zecimale"), 1800, 3840);
    Zecimale_NrZecTaxare = pageBox(page, "Zecimale_NrZecTaxare", 4080, 1800, 1095);
    auto* line = new QFrame(page);
    line->setObjectName(QStringLiteral("Line1"));
    line->setFrameShape(QFrame::HLine);
    parts::place(line, 120, 2400, 5280, 30);
    pageLabel(page, "Label8", QStringLiteral("Maxim 6 zecimale"), 2520, 3840);

    // Colours: a bordered label showing the colour and its chooser button.
    page = Frame1[2];
    // The first name is both the swatch's object name and the name of its setting; the second is
    // only the caption.
    const std::pair<const char*, const char*> colours[] = {
        {"Culori_Meniu_Color", "Culoare Bara Meniu"},
        {"Culori_EvenRowStyle_BackColor", "Culoare 1 alternativa tabele"},
        {"Culori_OddRowStyle_BackColor", "Culoare 2 alternativa tabele"},
        {"Culori_HighlightRowStyle_BackColor", "Fundal linie selectata tabele"},
        {"Culori_HighlightRowStyle_ForeColor", "Culoare litere pt selectie tabele"},
    };
    int top = 360;
    // Rows are 480 apart, so the five tops are 360, 840, 1320, 1800 and 2280.
    for (int i = 0; i < 5; ++i, top += 480) {
        // The captions continue the numbering of the earlier pages: i = 0 gives Label9 and i = 4
        // gives Label13, and the next page starts at Label14. The bytes behind constData() live
        // only until this statement ends, so the pointer must not be kept.
        pageLabel(page, QStringLiteral("Label%1").arg(9 + i).toLatin1().constData(),
                  QLatin1String(colours[i].second), top, 3480);
        auto* swatch = new QLabel(page);
        swatch->setObjectName(QLatin1String(colours[i].first));
        swatch->setFrameShape(QFrame::Box);
        parts::place(swatch, 3660, top, 960, 285);
        // Gives the property a value from the start; readValues replaces it with the stored
        // colour.
        setColour(swatch, ole::Black);
        colourLabels_ << swatch;
        auto* chooser = new ActionButton(QStringLiteral(">>>"), page);
        chooser->setObjectName(QStringLiteral("CmdSelCuloare%1").arg(i + 1));
        // The button is 375 high and the swatch 285, so starting 45 higher centres it on the row:
        // (375 - 285) / 2 = 45.
        parts::place(chooser, 4740, top - 45, 615, 375);
        // The pointer is captured by value because swatch is a local of the loop body; each button
        // therefore keeps its own label. Both are children of the same page.
        chooser->setAction([this, swatch] { chooseColour(swatch); });
    }

    // Other settings: each bold label above its control.
    page = Frame1[3];
    QLabel* reports = pageLabel(page, "Label14", QStringLiteral("Locatie definitie rapoarte"), 240, 5280);
    parts::setBold(reports);
    Diverse_ReportDefinitionPath = pageBox(page, "Diverse_ReportDefinitionPath", 120, 540, 5280);
    QLabel* save = pageLabel(page, "Label15", QStringLiteral("Locatie salvare declaratii"), 1080, 5280);
    parts::setBold(save);
    Diverse_DirectorSalvare = pageBox(page, "Diverse_DirectorSalvare", 120, 1380, 5280);
    QLabel* series = pageLabel(page, "Label16", QStringLiteral("Serie Curenta Facturare"), 1920, 5280);
    parts::setBold(series);
    parts::setTextColor(series, DarkBlue);
    Diverse_SerieFactura = new platform::grid::MultiColumnCombo(page);
    Diverse_SerieFactura->setObjectName(QStringLiteral("Diverse_SerieFactura"));
    // Without typing, a new series can come only from the list that loadSeries fills.
    Diverse_SerieFactura->setTypingAllowed(false);
    Diverse_SerieFactura->setListColumns({platform::grid::GridColumn::forField(
        QStringLiteral("SERIE"), QStringLiteral("SERII VALIDE"), 4500)});
    Diverse_SerieFactura->setListWidthTwips(4800);
    parts::place(Diverse_SerieFactura, 120, 2220, 5280, 315);

    CmdOK = new ActionButton(QStringLiteral("OK"), this);
    CmdOK->setObjectName(QStringLiteral("CmdOK"));
    parts::place(CmdOK, 1200, 5400, 1455, 375);
    CmdCancel = new ActionButton(QStringLiteral("Renunta"), this);
    CmdCancel->setObjectName(QStringLiteral("CmdCancel"));
    parts::place(CmdCancel, 3120, 5400, 1455, 375);

    // The buttons are appended to this copy only. controlOrder itself must stay a list of
    // settings, because the loops below look up a registry binding for each of its names.
    QStringList order = settings::controlOrder();
    order << QStringLiteral("CmdOK") << QStringLiteral("CmdCancel");
    declareControls(order);

    CmdOK->setAction([this] { onOk(); });
    CmdCancel->setAction([this] { registry().unload(this); });
}

// A null label, or one that never had the property set, gives 0, since an invalid QVariant
// converts to 0.
quint32 Frm_Setari::colourOf(const QLabel* label) {
    return label ? label->property(ColourProperty).toUInt() : 0;
}

// readValues has to run before the Windows check. That check clears the tick for the
// operating-system login, and reading afterwards would bring the stored tick back.
void Frm_Setari::onLoad() {
    TabSetari->setCurrentIndex(0);
    readValues();
    goOn([this] {
        if (core::Get_Windows_Version() != 2)
            MSSQL_WinNTSecurity->setChecked(false);
    });
    goOn([this] { loadSeries(); });
}

// Looks up each control by its setting's name and lets the control's class decide how the value is
// shown. A name without a control is passed over, because qobject_cast gives null for a null
// pointer.
void Frm_Setari::readValues() {
    const quint32 root = core::Registry_Root(core::settings_catalog::RootName.toString());
    for (const QString& name : settings::controlOrder()) {
        // The result is dereferenced without a test, so each name in controlOrder must have a
        // binding. The same holds in mandatoryValuesGiven and writeValues.
        const settings::Binding binding = *settings::bindingOf(name);
        goOn([&] {
            const QVariant value = core::Registry_Read_Value(root, binding.keyPath(), binding.value);
            QWidget* control = findControl(name);
            // A colour with no stored value is shown black. A check box is ticked only for a
            // number other than zero: "1" ticks it, while "0", a missing value or a word such as
            // "da" leaves it clear.
            if (auto* label = qobject_cast<QLabel*>(control))
                setColour(label, platform::values::isEmptyOrNull(value) ? ole::Black : value.toUInt());
            else if (auto* box = qobject_cast<QCheckBox*>(control))
                box->setChecked(settings::isNumber(textOfValue(value)) && textOfValue(value).toDouble() != 0);
            else if (auto* combo = qobject_cast<platform::grid::MultiColumnCombo*>(control))
                combo->setText(textOfValue(value));
            else if (auto* edit = qobject_cast<QLineEdit*>(control))
                edit->setText(textOfValue(value));
        });
    }
}

// The grid colours are applied before the connection is tested, so the drop-down has them even
// when it stays empty.
void Frm_Setari::loadSeries() {
    const core::SharedState& s = core::shared();
    core::Apply_Grid_Colors(*Diverse_SerieFactura);
    if (!s.Company_Connection || !s.Company_Connection->isOpen())
        return; // no company open: the list stays without choices
    Diverse_SerieFactura->setList(settings::readValidSeries(*s.Company_Connection));
}

// If the dialog returns no colour, the label keeps the one it had. A chosen colour lives only in
// the label until onOk writes it, so closing with "Renunta" drops it.
void Frm_Setari::chooseColour(QLabel* label) {
    if (const std::optional<quint32> chosen = dialogs::chooseColor(colourOf(label)))
        setColour(label, *chosen);
}

// Gives the text that is checked and saved for a setting. A check box yields "1" or "0", which is
// the form readValues understands; a colour label or an unknown name yields empty text, so callers
// handle colours separately.
QString Frm_Setari::textOf(const QString& control) const {
    QWidget* w = findControl(control);
    if (auto* combo = qobject_cast<platform::grid::MultiColumnCombo*>(w))
        return combo->text();
    if (auto* edit = qobject_cast<QLineEdit*>(w))
        return edit->text();
    if (auto* box = qobject_cast<QCheckBox*>(w))
        return box->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    return {};
}

// Stops at the first blank value, so the user gets one message at a time. Colours are skipped
// because textOf has no text for them and would make them look blank.
bool Frm_Setari::mandatoryValuesGiven() {
    for (const QString& name : settings::controlOrder()) {
        if (settings::bindingOf(name)->isColour())
            continue;
        if (core::Is_Blank(textOf(name), name, true))
            return false;
    }
    return true;
}

// Runs after the mandatory check in onOk, so an empty decimals box has already been reported as
// blank. The message names the control itself, and checking ends at the first box that is not a
// number.
bool Frm_Setari::decimalsAreNumbers() {
    for (const QString& name : settings::decimalControls()) {
        if (!settings::isNumber(textOf(name))) {
            dialogs::msgBox(name + QStringLiteral(" - NU ESTE NUMAR"), dialogs::Buttons::Ok,
                            dialogs::Icon::Critical, QStringLiteral("EROARE"));
            return false;
        }
    }
    return true;
}

// The file name is appended directly to the folder, which is why the folder first goes through
// folderWithSeparator. The adjusted path is put back in the box, so later steps, including
// writeValues, use the same text that was tested here.
bool Frm_Setari::reportFolderHoldsDefinitions() {
    const QString folder = settings::folderWithSeparator(Diverse_ReportDefinitionPath->text());
    Diverse_ReportDefinitionPath->setText(folder);
    const QString file = folder + QLatin1String(settings::ReportDefinitionFile);
    if (core::File_Exists(file))
        return true;
    dialogs::msgBox(QStringLiteral("Nu exista fisierul: ") + file, dialogs::Buttons::Ok,
                    dialogs::Icon::Critical, QStringLiteral("EROARE"));
    return false;
}

// Unlike the report folder, a missing save folder does not stop "OK": the default folder takes its
// place in the box and in the shared state, and the user is told so. Box and shared state hold the
// same path on both routes.
void Frm_Setari::takeSaveFolder() {
    core::SharedState& s = core::shared();
    Diverse_DirectorSalvare->setText(settings::folderWithSeparator(Diverse_DirectorSalvare->text()));
    if (core::Folder_Exists(Diverse_DirectorSalvare->text())) {
        s.Declaration_Save_Folder = Diverse_DirectorSalvare->text();
        return;
    }
    dialogs::msgBox(QStringLiteral("Nu exista directorul: ") + Diverse_DirectorSalvare->text(),
                    dialogs::Buttons::Ok, dialogs::Icon::Critical, QStringLiteral("EROARE"));
    const QString fallback = settings::defaultSaveFolder();
    Diverse_DirectorSalvare->setText(fallback);
    s.Declaration_Save_Folder = fallback;
    dialogs::msgBox(QStringLiteral("Directorul de salvare a fost set la :") + fallback);
}

// Colours are stored as Dword numbers and the remaining settings as text, decimals and the check
// box included. A ticked box is written as "1", which readValues turns back into a tick.
void Frm_Setari::writeValues() {
    const quint32 root = core::Registry_Root(core::settings_catalog::RootName.toString());
    for (const QString& name : settings::controlOrder()) {
        const settings::Binding binding = *settings::bindingOf(name);
        // The goOn wrapper is around a single setting, not around the whole loop.
        goOn([&] {
            if (binding.isColour())
                core::Registry_Write_Value(root, binding.keyPath(), binding.value,
                                           colourOf(control<QLabel>(name)), platform::settings::types::Dword);
            else
                core::Registry_Write_Value(root, binding.keyPath(), binding.value, textOf(name),
                                           platform::settings::types::Text);
        });
    }
}

// The checks run from left to right and the first refusal ends the method with the window still
// open and nothing written to the registry.
void Frm_Setari::onOk() {
    if (!mandatoryValuesGiven() || !decimalsAreNumbers() || !reportFolderHoldsDefinitions())
        return;
    // Must come before writeValues, because it may replace the folder in the box and writeValues
    // saves what the box then holds.
    takeSaveFolder();
    // The catalogue is changed only when the common database is open; otherwise the folder is
    // still saved in the registry.
    goOn([this] {
        const auto& common = core::shared().Common_Connection;
        if (common && common->isOpen())
            pointReportCatalogue(*common, Diverse_ReportDefinitionPath->text());
    });
    writeValues();
    // These reloads belong after writeValues, since they are meant to pick up the values just
    // saved.
    goOn([] { core::Read_Color_Settings(); });
    goOn([] { core::Read_Decimal_Settings(); });
    goOn([] { core::Read_Misc_Settings(); });
    // The values have been taken from the controls by now. The lines that follow use only locals
    // and shared state, no member of this window, and should stay that way.
    registry().unload(this);
    // Read after the reload, so the main window is painted with the current menu colour and not
    // the one from before "OK".
    const quint32 colour = quint32(core::shared().Menu_Color);
    platform::forms::Form* main = registry().find(QLatin1String(MainWindowForm));
    goOn([&] { core::Set_Menu_Color(main, colour, true); });
    goOn([&] { core::Set_System_Menu_Color(main, colour); });
}

} // namespace qo::login

/*
 * Builds the editor's widgets from the constructor and connects them to their handlers.
 * buildControls makes the month row, calls the builders of the two frames and the command row,
 * adds the grid and the texts around it, and last passes the control names to declareControls. The
 * widgets get object names because the loading, saving and month code addresses boxes by name, and
 * many boxes are kept in no member. Places count from the parent's corner, so a box in a frame is
 * measured from that frame and not from the window.
 */
#include "intrastat/frm_intrastat.h"

#include "platform/forms/action_button.h"
#include "platform/forms/control_look.h"
#include "platform/grid/grid.h"
#include "platform/grid/multi_column_combo.h"
#include "platform/ui/colors.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// The declaration editor's controls and their designed places (twips): the month and the kind of
// declaration at the top left, the company frame below them, the representative declarant's frame at
// the right, the command row, the sort hint, the lines grid and the status line.
namespace qo::intrastat {

namespace look = platform::forms::look;
using platform::forms::ActionButton;
using platform::grid::Grid;
using platform::grid::MultiColumnCombo;

namespace {

using qo::platform::ui::ole::Blue;
using qo::platform::ui::ole::Green;
// At 1440 twips to the inch and 96 dpi this is 800 by 600 pixels. Resize_To_Screen later enlarges
// the grid and shifts the status line from their places here.
constexpr int DesignWidth = 12000;
constexpr int DesignHeight = 9000;

// The parent owns the box, so callers may ignore the pointer; the object name is then the way to
// reach it.
QLineEdit* box(QWidget* parent, const char* name, int left, int top, int width) {
    auto* b = new QLineEdit(parent);
    b->setObjectName(QLatin1String(name));
    look::place(b, left, top, width, 285);
    return b;
}

QLabel* caption(QWidget* parent, const char* name, const char* text, int left, int top, int width) {
    QLabel* l = look::label(parent, name, QString::fromUtf8(text));
    // Starts 30 lower and is 30 shorter than a box, so both end on the same line: with top 120 the
    // caption runs from 150 to 405 and the box from 120 to 405.
    look::place(l, left, top + 30, width, 255);
    return l;
}

} // namespace

void Frm_INTRASTAT::buildControls() {
    look::place(this, 0, 0, DesignWidth, DesignHeight);

    caption(this, "Label1", "Tip - Anul - Luna :", 120, 120, 1620);
    TXT_Tip = box(this, "TXT_Tip", 1800, 120, 255);
    TXT_Anul = box(this, "TXT_Anul", 2160, 120, 855);
    TXT_Luna = box(this, "TXT_Luna", 3120, 120, 375);
    // These boxes must keep naming the month that Intrastat_Filter selects, because month() reads
    // them back, so the user cannot type in them. Code still writes them by name.
    for (QLineEdit* b : {TXT_Tip, TXT_Anul, TXT_Luna}) {
        b->setReadOnly(true);
        b->setEnabled(false);
    }
    // Stays empty here; Reload_Window puts in its two entries.
    Combo_Tip = new QComboBox(this);
    Combo_Tip->setObjectName(QStringLiteral("Combo_Tip"));
    look::place(Combo_Tip, 3720, 120, 1800, 315);

    buildCompanyFrame();
    buildDeclarantFrame();
    buildCommands();

    Label3 = look::label(this, "Label3",
                         QStringLiteral("*) click pe capul coloanei pentru sortare dupa acea coloana"));
    look::setTextColor(Label3, Blue);
    look::place(Label3, 120, 3480, 6000, 255);

    GridIntrastat = new Grid(this);
    GridIntrastat->setObjectName(QStringLiteral("GridIntrastat"));
    GridIntrastat->setFootersVisible(true);
    // Ends at 3780 + 4680 = 8460, 120 above the status line at 8580. Resize_To_Screen adds the
    // same height to both, which keeps that gap.
    look::place(GridIntrastat, 120, 3780, 11760, 4680);
    Lbl_Mesaj = look::label(this, "Lbl_Mesaj", QString(), true);
    look::setTextColor(Lbl_Mesaj, Blue);
    look::place(Lbl_Mesaj, 120, 8580, 11760, 255);

    // The entries must match the object names set above. The read-only month and company boxes and
    // the two hidden code boxes are not in the list.
    declareControls({QStringLiteral("Combo_Tip"),         QStringLiteral("TXT_PozitieCompanie"),
                     QStringLiteral("TXT_Nume_Pers"),     QStringLiteral("TXT_Nume_Prenume"),
                     QStringLiteral("TXT_Tel"),           QStringLiteral("TXT_Fax"),
                     QStringLiteral("TXT_Email"),         QStringLiteral("Check_Dec_Tert"),
                     QStringLiteral("TXT_CUI_Dec"),       QStringLiteral("TXT_Nume_Dec"),
                     QStringLiteral("TXT_Strada_Dec"),    QStringLiteral("TXT_Nr_Dec"),
                     QStringLiteral("TXT_BL_Dec"),        QStringLiteral("TXT_Sc_Dec"),
                     QStringLiteral("TXT_Ap_Dec"),        QStringLiteral("TXT_Sect_Dec"),
                     QStringLiteral("TXT_CodPostal_Dec"), QStringLiteral("TDBCombo1"),
                     QStringLiteral("TDBCombo2"),         QStringLiteral("Check_ValStatistica"),
                     QStringLiteral("CmdRecalcValStat"),  QStringLiteral("CmdRefresh"),
                     QStringLiteral("Cmd_Verifica"),      QStringLiteral("Cmd_Print"),
                     QStringLiteral("Cmd_Excel"),         QStringLiteral("Cmd_Fisier"),
                     QStringLiteral("GridIntrastat")});
}

void Frm_INTRASTAT::buildCompanyFrame() {
    auto* frame = new QGroupBox(QStringLiteral("Date Companie"), this);
    frame->setObjectName(QStringLiteral("Frame_Companie"));
    look::setBold(frame);
    look::place(frame, 120, 540, 5760, 2280);

    caption(frame, "Label_CUI", "CUI / VAT ID", 120, 300, 1500);
    // Part of the month's key together with the three boxes at the top, so it is read-only as
    // well.
    TXT_CodFiscal = box(frame, "TXT_CodFiscal", 1680, 300, 1320);
    TXT_CodFiscal->setReadOnly(true);
    box(frame, "TXT_NumeCompanie", 3060, 300, 2580)->setReadOnly(true);
    caption(frame, "Label_Poz", "Poz. Comp.", 120, 660, 1500);
    // The contact boxes from here down can be edited, but applyCompanyRecord fills them anew at
    // each load.
    box(frame, "TXT_PozitieCompanie", 1680, 660, 3960);
    caption(frame, "Label_Pers", "Nume-Prenume", 120, 1020, 1500);
    box(frame, "TXT_Nume_Pers", 1680, 1020, 1320);
    box(frame, "TXT_Nume_Prenume", 3060, 1020, 2580);
    caption(frame, "Label_Tel", "Telefon-Fax-Email", 120, 1380, 1500);
    box(frame, "TXT_Tel", 1680, 1380, 1260);
    box(frame, "TXT_Fax", 3000, 1380, 1260);
    box(frame, "TXT_Email", 1680, 1740, 3960);
}

void Frm_INTRASTAT::buildDeclarantFrame() {
    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame_Declarant"));
    look::place(frame, 6000, 120, 5880, 2820);
    Check_Dec_Tert = new QCheckBox(QStringLiteral("Declarant Tert"), frame);
    Check_Dec_Tert->setObjectName(QStringLiteral("Check_Dec_Tert"));
    look::setBold(Check_Dec_Tert);
    // The group box has no title, so the tick box sits at top 0 in its place.
    look::place(Check_Dec_Tert, 120, 0, 1800, 255);

    caption(frame, "Label_CUI_Dec", "CUI - Nume", 120, 300, 1080);
    box(frame, "TXT_CUI_Dec", 1260, 300, 1320);
    box(frame, "TXT_Nume_Dec", 2640, 300, 3120);
    caption(frame, "Label_Strada", "Strada", 120, 660, 1080);
    box(frame, "TXT_Strada_Dec", 1260, 660, 4500);
    caption(frame, "Label_Nr", "Nr", 120, 1020, 300);
    box(frame, "TXT_Nr_Dec", 480, 1020, 600);
    caption(frame, "Label_BL", "BL", 1200, 1020, 300);
    box(frame, "TXT_BL_Dec", 1560, 1020, 600);
    caption(frame, "Label_Sc", "Sc", 2280, 1020, 300);
    box(frame, "TXT_Sc_Dec", 2640, 1020, 600);
    caption(frame, "Label_Ap", "Ap", 3360, 1020, 300);
    box(frame, "TXT_Ap_Dec", 3720, 1020, 600);
    caption(frame, "Label_Sect", "Sect", 4440, 1020, 420);
    box(frame, "TXT_Sect_Dec", 4920, 1020, 840);
    caption(frame, "Label_CodPostal", "Cod Postal", 120, 1380, 1080);
    box(frame, "TXT_CodPostal_Dec", 1260, 1380, 1320);

    caption(frame, "Label_Judet", "Judet", 120, 1740, 1080);
    TDBCombo1 = new MultiColumnCombo(frame);
    TDBCombo1->setObjectName(QStringLiteral("TDBCombo1"));
    look::place(TDBCombo1, 1260, 1740, 3000, 315);
    TXT_Judet_Dec = box(frame, "TXT_Judet_Dec", 4380, 1740, 600);
    // Holds the county's code while the combo shows the name; TDBCombo2_GotFocus selects the
    // localities by it.
    TXT_Judet_Dec->setVisible(false);
    caption(frame, "Label_Oras", "Oras", 120, 2160, 1080);
    TDBCombo2 = new MultiColumnCombo(frame);
    TDBCombo2->setObjectName(QStringLiteral("TDBCombo2"));
    look::place(TDBCombo2, 1260, 2160, 3000, 315);
    TXT_Oras_Dec = box(frame, "TXT_Oras_Dec", 4380, 2160, 600);
    TXT_Oras_Dec->setVisible(false);
    // The opened list is as wide as the combo itself, 3000, which leaves room for the 2400 name
    // column given in setList.
    for (MultiColumnCombo* combo : {TDBCombo1, TDBCombo2}) {
        combo->setHeadingsBold(true);
        combo->setListWidthTwips(3000);
    }
    setValidator(TDBCombo1, [this](bool& cancel) { TDBCombo1_Validate(cancel); });
    setValidator(TDBCombo2, [this](bool& cancel) { TDBCombo2_Validate(cancel); });
    // Only this combo needs it, because its list depends on the county chosen in the other.
    setGotFocus(TDBCombo2, [this] { TDBCombo2_GotFocus(); });
}

void Frm_INTRASTAT::buildCommands() {
    Check_ValStatistica = new QCheckBox(QStringLiteral(" Declarare Valoare Statistica"), this);
    Check_ValStatistica->setObjectName(QStringLiteral("Check_ValStatistica"));
    look::setBold(Check_ValStatistica);
    connect(Check_ValStatistica, &QCheckBox::clicked, this, [this] { Check_ValStatistica_Click(); });

    // These helpers only create and name a button; its place comes from the row table at the end,
    // so a new button needs an entry there.
    auto push = [this](const char* name, const char* text) {
        auto* b = new QPushButton(QString::fromUtf8(text), this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    auto action = [this](const char* name, const char* text) {
        auto* b = new ActionButton(QString::fromUtf8(text), this);
        b->setObjectName(QLatin1String(name));
        return b;
    };
    CmdRecalcValStat = push("CmdRecalcValStat", "Ajustare Val. Stat");
    CmdRecalcValStat->setToolTip(
        QStringLiteral("Reajustarea valorii statistice (in procente fata de valoarea fiscala)"));
    look::setColors(CmdRecalcValStat, Green);
    connect(CmdRecalcValStat, &QPushButton::clicked, this, [this] { CmdRecalcValStat_Click(); });
    CmdRefresh = push("CmdRefresh", "Refresh (Reafisare)");
    CmdRefresh->setToolTip(QStringLiteral("Reafiseaza datele"));
    connect(CmdRefresh, &QPushButton::clicked, this, [this] { CmdRefresh_Click(); });
    Cmd_Verifica = action("Cmd_Verifica", "Verifica Date");
    Cmd_Verifica->setAction([this] { Cmd_Verifica_Click(); });
    Cmd_Print = action("Cmd_Print", "Tipareste");
    Cmd_Print->setAction([this] { Cmd_Print_Click(); });
    Cmd_Excel = action("Cmd_Excel", "Excel");
    Cmd_Excel->setAction([this] { Cmd_Excel_Click(); });
    Cmd_Fisier = push("Cmd_Fisier", "Fisier XML");
    connect(Cmd_Fisier, &QPushButton::clicked, this, [this] { Cmd_Fisier_Click(); });

    // One row under the frames: the switch, then the buttons.
    constexpr int Top = 3060;
    // Centred in the row: 45 above, 285 high and 45 below make the 375 of the buttons.
    look::place(Check_ValStatistica, 120, Top + 45, 2700, 285);
    // The order here is the order on screen, left to right.
    const struct {
        QWidget* widget;
        int width;
    } row[] = {{CmdRecalcValStat, 1680}, {CmdRefresh, 1680}, {Cmd_Verifica, 1440},
               {Cmd_Print, 1440},        {Cmd_Excel, 1440},  {Cmd_Fisier, 1440}};
    int left = 2880;
    // left moves on by the width plus a gap of 60: the first button starts at 2880 and is 1680
    // wide, so the second starts at 4620.
    for (const auto& b : row) {
        look::place(b.widget, left, Top, b.width, 375);
        left += b.width + 60;
    }
}

} // namespace qo::intrastat

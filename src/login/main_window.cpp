/*
 * Builds the main window and keeps its layout, title and menu colour in step with the shared
 * state. The constructor creates the widgets and connects each menu command to the dispatcher;
 * loading then sizes the picture and separator from the work area, so the screen metrics must be
 * in the shared state by then. Positions are computed in twips by mainLayout and turned into
 * pixels where they are applied. Closing has two stages: the query stage tries to close the other
 * windows and may cancel, and the unload stage drops the common connection and ends the program.
 */
#include "login/main_window.h"

#include "core/menu_color.h"
#include "core/shared_state.h"
#include "core/value_tests.h"
#include "login/menu_dispatch.h"
#include "login/menu_tree.h"
#include "login/program_end.h"
#include "login/program_version.h"
#include "platform/core/go_on.h"
#include "platform/core/paths.h"
#include "platform/db/connection.h"
#include "platform/forms/form_registry.h"
#include "platform/ui/colors.h"
#include "platform/ui/fonts.h"
#include "platform/ui/twips.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QPixmap>
#include <QVBoxLayout>
#include <limits>

namespace qo::login {

namespace ui = qo::platform::ui;

namespace {

// Gives no value outside -32768 to 32767, so the caller can skip a layout step where clamping
// would draw it in the wrong place.
std::optional<int> int16(int v) {
    if (v < std::numeric_limits<qint16>::min() || v > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return v;
}

QLabel* statusLabel(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    l->setFont(ui::makeFont(ui::fontnames::TrebuchetMs, 8.25));
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, ui::oleToQColor(ui::ole::Blue));
    l->setPalette(p);
    l->setAutoFillBackground(false);
    // All three labels start at the same spot; placeStatusLabels moves them apart.
    l->setGeometry(ui::twipsToPixels(QRect(720, 0, 4095, 255)));
    return l;
}

} // namespace

// For a work area 15000 high and 20000 wide, the picture is 13300 by 19950, the separator lies at
// 13350 and runs to 20100, and the labels are at 13400, 13650 and 13900. A width above 32667
// leaves lineRight without a value.
MainLayout mainLayout(int workAreaHeight, int workAreaWidth) {
    MainLayout l;
    l.imageHeight = int16(workAreaHeight - 1700);
    l.imageWidth = int16(workAreaWidth - 50);
    l.lineRight = int16(workAreaWidth + 100);
    l.lineY = int16(workAreaHeight - 1650);
    l.label1Top = workAreaHeight - 1600;
    l.label2Top = workAreaHeight - 1350;
    l.label3Top = workAreaHeight - 1100;
    return l;
}

// Any extra height other than 0, a negative one included, selects the second picture.
QString backgroundPicturePath(int extraHeight) {
    return platform::paths::progPath(extraHeight == 0 ? QStringLiteral("System/Imagini/Background_1.bmp")
                                                      : QStringLiteral("System/Imagini/Background_2.bmp"));
}

QString mainWindowCaption(const QString& versionDigits, const QString& companyName) {
    return QStringLiteral("Quorendo   versiunea  ") + versionDigits + QStringLiteral("  --  ") + companyName;
}

Frm_Meniu_Principal::Frm_Meniu_Principal() {
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ui::oleToQColor(0x00E0E0E0u));
    setPalette(pal);
    setAutoFillBackground(true);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    menuBar_ = new QMenuBar(this);
    menuBar_->setObjectName(QStringLiteral("MenuBar"));
    // The layout keeps the menu bar outside body_, so the coordinates of the widgets in body_
    // start below the bar.
    layout->setMenuBar(menuBar_);
    body_ = new QWidget(this);
    layout->addWidget(body_);

    // Created before its siblings, because Qt stacks later children on top: the title, separator
    // and labels are drawn over the picture.
    image2_ = new QLabel(body_);
    image2_->setObjectName(QStringLiteral("Image2"));
    image2_->move(0, 0);

    label4_ = new QLabel(QStringLiteral("QUORENDO"), body_);
    label4_->setObjectName(QStringLiteral("Label4"));
    label4_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label4_->setFont(ui::makeFont(ui::fontnames::Arial, 48, true));
    label4_->setGeometry(ui::twipsToPixels(QRect(1058, 1920, 9615, 975)));
    label4_->setAutoFillBackground(false);

    line1_ = new QWidget(body_);
    line1_->setObjectName(QStringLiteral("Line1"));
    line1_->setAutoFillBackground(true);
    QPalette lp = line1_->palette();
    lp.setColor(QPalette::Window, Qt::black);
    line1_->setPalette(lp);
    // In pixels, unlike the other measures, so the line keeps its thickness whatever the twips
    // conversion gives.
    line1_->setFixedHeight(3);

    label1_ = statusLabel(body_, "Label1");
    label2_ = statusLabel(body_, "Label2");
    label3_ = statusLabel(body_, "Label3");

    // The actions must exist before the loop below looks them up by name. A command without an
    // action in the bar is passed over.
    buildMenuBar(menuBar_);
    for (const MenuNode* node : menuCommands()) {
        if (auto* action = menuBar_->findChild<QAction*>(node->control)) {
            const QString control = node->control;
            // The name is captured by value, so the connection does not depend on a variable that
            // ends with the loop pass.
            connect(action, &QAction::triggered, this, [this, control] { runCommand(control); });
        }
    }
}

void Frm_Meniu_Principal::runCommand(const QString& control) {
    MenuDispatcher::run(control);
}

void Frm_Meniu_Principal::onLoad() {
    const core::SharedState& s = core::shared();

    // The picture for the screen, when its file is there; otherwise the back colour shows.
    const QString picture = backgroundPicturePath(s.Extra_Height);
    if (core::File_Exists(picture)) {
        QPixmap pixmap;
        if (pixmap.load(picture)) {
            image2_->setPixmap(pixmap);
            image2_->setScaledContents(true);
        }
    }

    const MainLayout l = mainLayout(s.Work_Area_Height, s.Work_Area_Width);
    // Both sizes are needed: if one is missing, the picture is not resized at all. A small work
    // area is held at zero, for example a height of 1000, which would give -700.
    if (l.imageHeight && l.imageWidth)
        image2_->resize(ui::twipsToPixels(std::max(0, *l.imageWidth)),
                        ui::twipsToPixels(std::max(0, *l.imageHeight)));
    if (l.lineRight && l.lineY) {
        line1_->move(0, ui::twipsToPixels(*l.lineY));
        line1_->setFixedWidth(ui::twipsToPixels(std::max(0, *l.lineRight)));
    }

    setWindowState(windowState() | Qt::WindowMaximized);
    refreshCaption();
    applyMenuColor();
    placeStatusLabels();
}

// Reads the shared state again, so a colour or company name changed since loading shows when the
// window is activated.
void Frm_Meniu_Principal::onActivate() {
    applyMenuColor();
    refreshCaption();
}

void Frm_Meniu_Principal::applyMenuColor() {
    const quint32 color = quint32(core::shared().Menu_Color);
    // Each call is skipped on failure; the window goes on without the colour.
    goOn([&] { core::Set_Menu_Color(menuBar_, color, true); });
    goOn([&] { core::Set_System_Menu_Color(this, color); });
}

void Frm_Meniu_Principal::refreshCaption() {
    setWindowTitle(mainWindowCaption(programVersionDigits(), core::shared().Company_Name));
}

void Frm_Meniu_Principal::resizeEvent(QResizeEvent* event) {
    Form::resizeEvent(event);
    placeStatusLabels();
}

// Uses the stored work area, not the window's current size, so a resize puts the labels back in
// the same places.
void Frm_Meniu_Principal::placeStatusLabels() {
    const MainLayout l = mainLayout(core::shared().Work_Area_Height, core::shared().Work_Area_Width);
    label1_->move(ui::twipsToPixels(720), ui::twipsToPixels(l.label1Top));
    label2_->move(ui::twipsToPixels(720), ui::twipsToPixels(l.label2Top));
    label3_->move(ui::twipsToPixels(720), ui::twipsToPixels(l.label3Top));
}

void Frm_Meniu_Principal::onQueryUnload(bool& cancel) {
    // Every other window closes first, running its own closing handlers; one that refuses keeps the
    // program going with this window open.
    const QList<platform::forms::Form*> left = closeOtherWindows();
    // The returned list can include this window, which must not count as a refusal. The flag is
    // only ever set, so a cancel requested earlier stands.
    for (platform::forms::Form* f : left)
        if (f != this)
            cancel = true;
}

void Frm_Meniu_Principal::onUnload() {
    core::SharedState& s = core::shared();
    if (s.Common_Connection) {
        try {
            s.Common_Connection->close();
        } catch (const Error&) {
            // the program ends anyway
        }
        // Comes after the catch, so the shared pointer is dropped even when closing fails.
        s.Common_Connection.reset();
    }
    // Last, because the connection has to be released before the program is ended.
    endProgram();
}

} // namespace qo::login

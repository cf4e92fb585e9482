/*
 * Builds and fills a small fixed-size window with the program's title, version and operating
 * system. The constructor creates the controls and their geometry; onLoad then supplies texts,
 * icon, background and position, and relies on those controls being there. The labels are
 * transparent so that the background painted in onLoad shows through. The controls are children of
 * the form, so Qt deletes them with it.
 */
#include "login/about_window.h"

#include "core/shared_state.h"
#include "login/form_background.h"
#include "login/main_window.h"
#include "login/program_version.h"
#include "platform/forms/form_registry.h"
#include "platform/ui/colors.h"
#include "platform/ui/fonts.h"
#include "platform/ui/twips.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace qo::login {

namespace ui = qo::platform::ui;

namespace {

// Positions are written in twips, 1440 to the inch; at 96 DPI a 480-twip icon is 32 pixels wide.
QRect twips(int left, int top, int width, int height) {
    return ui::twipsToPixels(QRect(left, top, width, height));
}

QLabel* whiteLabel(QWidget* parent, const char* name, const QRect& geometry) {
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(geometry);
    l->setAttribute(Qt::WA_TranslucentBackground);
    l->setAutoFillBackground(false);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(p);
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return l;
}

} // namespace

FRM_About::FRM_About() {
    // Without a frame there is no title bar to close or drag the window by, so the OK button has
    // to provide the way out.
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setFixedSize(ui::twipsToPixels(5925), ui::twipsToPixels(4110));

    picIcon_ = new QLabel(this);
    picIcon_->setObjectName(QStringLiteral("picIcon"));
    picIcon_->setGeometry(twips(149, 120, 480, 480));
    picIcon_->setAutoFillBackground(true);

    lblTitlu_ = whiteLabel(this, "lblTitlu", twips(795, 240, 4845, 255));
    lblTitlu_->setFont(ui::makeFont(ui::fontnames::MsSansSerif, 9.75, true));
    lblVersion_ = whiteLabel(this, "lblVersion", twips(799, 480, 4605, 225));
    lblDescriere_ = whiteLabel(this, "lblDescriere", twips(799, 840, 4725, 1485));

    line1_ = new QWidget(this);
    line1_->setObjectName(QStringLiteral("Line1"));
    line1_->setGeometry(
        QRect(ui::twipsToPixels(120), ui::twipsToPixels(2520), ui::twipsToPixels(5775 - 120), 2));
    // A plain QWidget shows its palette's Window colour when it fills its own background, which is
    // what makes the line visible.
    line1_->setAutoFillBackground(true);
    QPalette lp = line1_->palette();
    lp.setColor(QPalette::Window, QColor(192, 192, 0));
    line1_->setPalette(lp);

    cmdOK_ = new QPushButton(QStringLiteral("OK"), this);
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdOK_->setGeometry(twips(4560, 3360, 1260, 585));
    cmdOK_->setFont(ui::makeFont(ui::fontnames::MsSansSerif, 8.25, true));
    QPalette bp = cmdOK_->palette();
    bp.setColor(QPalette::Button, ui::oleToQColor(ui::ole::LightCyan));
    cmdOK_->setPalette(bp);
    // Closes through the form registry instead of QWidget::close, so the registry takes part in
    // ending the form.
    connect(cmdOK_, &QPushButton::clicked, this, [this] { platform::forms::registry().unload(this); });

    declareControls({QStringLiteral("cmdOK")});
}

void FRM_About::onLoad() {
    const QString version = programVersionDigits();
    setWindowTitle(QStringLiteral("Quorendo   ") + version);
    lblVersion_->setText(QStringLiteral("Versiunea  ") + version);
    lblTitlu_->setText(QStringLiteral("Quorendo (INTRASTAT / VIES)"));

    // The application's icon is the fallback; the main menu's icon replaces it when the registry
    // finds that window.
    QIcon icon = QApplication::windowIcon();
    if (auto* main = platform::forms::registry().find(QLatin1String(Frm_Meniu_Principal::Name)))
        icon = main->windowIcon();
    setWindowIcon(icon);
    picIcon_->setPixmap(icon.pixmap(picIcon_->size()));

    // The icon label fills its own background, so it gets the same dark red as the form; otherwise
    // transparent parts of the icon would show a differently coloured square.
    QPalette ip = picIcon_->palette();
    ip.setColor(QPalette::Window, QColor(80, 0, 10));
    picIcon_->setPalette(ip);

    Paint_Form_Background(this, 80, 0, 10, 35);

    // Reads the text from the shared state at load time, so it must have been set before this
    // window opens.
    lblDescriere_->setText(QStringLiteral("Sistem de operare : ") + core::shared().Windows_Version_Text);

    // Centres on the whole primary screen, taskbar area included. With no screen reported the
    // window stays where it is.
    if (QScreen* screen = QApplication::primaryScreen()) {
        QRect r = rect();
        r.moveCenter(screen->geometry().center());
        move(r.topLeft());
    }
}

} // namespace qo::login

/*
 * Shows a page model in a print preview with a tool bar, and prints it. One QPrinter is shared by
 * the preview widget, the page setup dialog and the print run, and the same paint() function draws
 * the pages for both screen and paper. The preview widget asks for its pages by a signal, so a
 * changed model must be stored before updatePreview() is called. The zoom is also kept as a
 * percentage, from which the zoom commands find the next step. showPreview() wraps the pane in a
 * modal window.
 */
#include "platform/report/preview_pane.h"

#include "platform/dialogs/dialog_service.h"

#include <QAction>
#include <QActionGroup>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProgressDialog>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace qo::platform::report {

namespace previewText {
QString pageSetup() {
    return QStringLiteral("Setare Pagina");
}
QString print() {
    return QStringLiteral("Tipareste");
}
QString exit() {
    return QStringLiteral("Iesire");
}
QString views() {
    return QStringLiteral("Vizualizari");
}
QString zoomIn() {
    return QStringLiteral("Marire");
}
QString zoomOut() {
    return QStringLiteral("Micsorare");
}
QString printing() {
    return QStringLiteral("Tiparesc...");
}
QString cancel() {
    return QStringLiteral("Renunta");
}
// print() puts the page number in place of %d and appends a space and the page count, giving
// "Tiparesc pagina 2 din 5".
QString printingPage() {
    return QStringLiteral("Tiparesc pagina %d din");
}
// Captions separated by "|", in the order of MenuModes. The constructor pairs the two by index, so
// a caption added here needs a mode there. An ampersand marks the shortcut letter.
QString viewModeNames() {
    return QStringLiteral("Toata &Pagina|Latime &Pagina|&Doua Pagini|Toate Paginile");
}
QString navigation(int page, int pageCount) {
    return QStringLiteral("Pagina %1 din %2").arg(page).arg(pageCount);
}
} // namespace previewText

// Percentages from largest to smallest. zoomIn() and zoomOut() depend on this order and on the
// list not being empty.
QList<int> zoomSteps() {
    return {150, 100, 75, 50, 25};
}

namespace {

// The view modes in the order of their captions in the view menu.
constexpr ViewMode MenuModes[] = {ViewMode::WholePage, ViewMode::PageWidth, ViewMode::TwoPages,
                                  ViewMode::AllPages};

// The printer paints the whole sheet: items are placed from the paper's corner.
void preparePrinter(QPrinter& printer, const QPageLayout& layout) {
    printer.setFullPage(true);
    printer.setPageLayout(QPageLayout(layout.pageSize(), layout.orientation(), QMarginsF()));
}

} // namespace

// The order of the steps matters: the printer must exist before the preview widget that uses it,
// and the signals must be connected before the first updatePreview(), or the request for pages
// would go unheard. setViewMode() comes last, as it needs the preview, the views menu and the
// navigation label.
PreviewPane::PreviewPane(const PageModel& model, const PrintSettings& settings, QWidget* parent)
    : QWidget(parent), model_(model), settings_(settings) {
    setObjectName(QStringLiteral("PreviewPane"));
    printer_ = new QPrinter(QPrinter::HighResolution);
    preparePrinter(*printer_, model_.layout);
    printer_->setDocName(model_.title);

    toolBar_ = new QToolBar(this);
    pageSetupAction_ = toolBar_->addAction(previewText::pageSetup());
    printAction_ = toolBar_->addAction(previewText::print());
    toolBar_->addSeparator();

    auto* viewsMenu = new QMenu(previewText::views(), this);
    auto* group = new QActionGroup(viewsMenu);
    const QStringList names = previewText::viewModeNames().split(u'|');
    for (int i = 0; i < names.size(); ++i) {
        QAction* a = viewsMenu->addAction(names.at(i));
        a->setCheckable(true);
        a->setData(int(MenuModes[i]));
        group->addAction(a);
        // The mode is captured by value, because the loop variable is gone when the action fires.
        connect(a, &QAction::triggered, this, [this, mode = MenuModes[i]] { setViewMode(mode); });
    }
    viewsAction_ = viewsMenu->menuAction();
    toolBar_->addAction(viewsAction_);
    // Makes a click on the button open the menu at once, since the menu's own action has nothing
    // to carry out.
    if (auto* button = qobject_cast<QToolButton*>(toolBar_->widgetForAction(viewsAction_)))
        button->setPopupMode(QToolButton::InstantPopup);
    zoomInAction_ = toolBar_->addAction(previewText::zoomIn());
    zoomOutAction_ = toolBar_->addAction(previewText::zoomOut());
    toolBar_->addSeparator();
    QAction* previous = toolBar_->addAction(QStringLiteral("<"));
    navigation_ = new QLabel(this);
    navigation_->setObjectName(QStringLiteral("Navigation"));
    toolBar_->addWidget(navigation_);
    QAction* next = toolBar_->addAction(QStringLiteral(">"));
    toolBar_->addSeparator();
    exitAction_ = toolBar_->addAction(previewText::exit());

    preview_ = new QPrintPreviewWidget(printer_, this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(toolBar_);
    layout->addWidget(preview_, 1);

    connect(preview_, &QPrintPreviewWidget::paintRequested, this, &PreviewPane::paintRequested);
    connect(preview_, &QPrintPreviewWidget::previewChanged, this, &PreviewPane::updateNavigation);
    connect(pageSetupAction_, &QAction::triggered, this, [this] { pageSetup(); });
    connect(printAction_, &QAction::triggered, this, [this] { print(); });
    connect(exitAction_, &QAction::triggered, this, &PreviewPane::closeRequested);
    connect(zoomInAction_, &QAction::triggered, this, &PreviewPane::zoomIn);
    connect(zoomOutAction_, &QAction::triggered, this, &PreviewPane::zoomOut);
    // At the first or last page the arrows ask for a page out of range, which setCurrentPage()
    // ignores.
    connect(previous, &QAction::triggered, this, [this] { setCurrentPage(currentPage() - 1); });
    connect(next, &QAction::triggered, this, [this] { setCurrentPage(currentPage() + 1); });

    preview_->updatePreview();
    setViewMode(settings_.initialView);
}

// The base class deletes child widgets only after this body has run, when the printer would
// already be gone, so the preview is deleted by hand first. The printer has no parent and is
// deleted here too.
PreviewPane::~PreviewPane() {
    // The preview widget refers to the printer until it goes.
    delete preview_;
    preview_ = nullptr;
    delete printer_;
}

// Replaces the shown pages. The view mode is applied again, so the new paper size is fitted to the
// window and a zoom chosen by hand is given up.
void PreviewPane::setModel(const PageModel& model) {
    model_ = model;
    preparePrinter(*printer_, model_.layout);
    printer_->setDocName(model_.title);
    preview_->updatePreview();
    setViewMode(viewMode_);
}

// An empty model leaves a blank sheet in the preview, with a page count of 0.
void PreviewPane::clear() {
    setModel(PageModel{});
}

QList<QAction*> PreviewPane::commands() const {
    return {pageSetupAction_, printAction_, viewsAction_, zoomInAction_, zoomOutAction_, exitAction_};
}

// Answers the preview widget's request by drawing the whole document on the printer it passes. The
// painter has begun the first page already, so newPage() comes before the later ones only.
void PreviewPane::paintRequested(QPrinter* printer) {
    QPainter painter(printer);
    for (int i = 0; i < model_.pages.size(); ++i) {
        if (i > 0)
            printer->newPage();
        paint(model_, painter, i);
    }
}

void PreviewPane::setViewMode(ViewMode mode) {
    viewMode_ = mode;
    switch (mode) {
    case ViewMode::AllPages:
        preview_->setViewMode(QPrintPreviewWidget::AllPagesView);
        preview_->fitInView();
        break;
    case ViewMode::TwoPages:
        preview_->setViewMode(QPrintPreviewWidget::FacingPagesView);
        preview_->fitInView();
        break;
    case ViewMode::WholePage:
        preview_->setViewMode(QPrintPreviewWidget::SinglePageView);
        preview_->fitInView();
        break;
    case ViewMode::PageWidth:
        preview_->setViewMode(QPrintPreviewWidget::SinglePageView);
        preview_->fitToWidth();
        break;
    }
    // Fitting picks its own factor, which is read back here so that zooming continues from what is
    // on screen: a fitted 0.63 is kept as 63, from which zooming in goes to 75 and zooming out to
    // 50.
    zoom_ = int(std::lround(preview_->zoomFactor() * 100.0));
    if (QMenu* menu = viewsAction_->menu()) {
        // The mode can also be set from code, without a click in the menu, so the check marks are
        // brought in line here.
        for (QAction* a : menu->actions())
            a->setChecked(a->data().toInt() == int(mode));
    }
    updateNavigation();
}

// Sets a zoom in percent and leaves the arrangement of the pages as it is. Custom mode is needed
// so that the widget keeps the factor instead of fitting the page again; zero and negative values
// are ignored.
void PreviewPane::setZoomPercent(int percent) {
    if (percent <= 0)
        return;
    zoom_ = percent;
    preview_->setZoomMode(QPrintPreviewWidget::CustomZoom);
    preview_->setZoomFactor(percent / 100.0);
}

void PreviewPane::zoomIn() {
    // The next larger step; past the largest, stays there.
    const QList<int> steps = zoomSteps();
    // Walking the list backwards visits the steps from smallest to largest, so the first match is
    // the nearest one: from 63, it passes 25 and 50 and takes 75.
    for (auto it = steps.crbegin(); it != steps.crend(); ++it) {
        if (*it > zoom_) {
            setZoomPercent(*it);
            return;
        }
    }
    setZoomPercent(steps.constFirst());
}

void PreviewPane::zoomOut() {
    const QList<int> steps = zoomSteps();
    // Here the list's own order serves: from 63, it passes 150, 100 and 75 and takes 50. Below the
    // smallest step the loop finds nothing.
    for (int step : steps) {
        if (step < zoom_) {
            setZoomPercent(step);
            return;
        }
    }
    setZoomPercent(steps.constLast());
}

int PreviewPane::currentPage() const {
    return preview_->currentPage();
}

void PreviewPane::setCurrentPage(int page) {
    // Pages count from 1 here, unlike the 0-based index of paint(). With an empty model the count
    // is 0, so each number is refused.
    if (page < 1 || page > pageCount())
        return;
    preview_->setCurrentPage(page);
    updateNavigation();
}

int PreviewPane::pageCount() const {
    // The preview widget shows a blank sheet for a document without pages.
    return model_.pages.isEmpty() ? 0 : preview_->pageCount();
}

QString PreviewPane::navigationText() const {
    return navigation_->text();
}

// Puts a fixed text in the label. updateNavigation() then leaves it alone when pages or views
// change.
void PreviewPane::setNavigationText(const QString& text) {
    fixedNavigation_ = text;
    navigation_->setText(text);
}

void PreviewPane::updateNavigation() {
    if (navigation_ && preview_ && !fixedNavigation_)
        navigation_->setText(previewText::navigation(currentPage(), pageCount()));
}

bool PreviewPane::pageSetup() {
    if (!dialogs::pageSetup(*printer_))
        return false;
    // Set again after the dialog has worked on the printer, because the items are placed from the
    // paper's corner. The model is not laid out anew: its items keep their positions on the
    // changed paper.
    printer_->setFullPage(true);
    preview_->updatePreview();
    return true;
}

// Gives true when the last page has been drawn, and false when the dialog is refused, the printer
// cannot start or the user cancels.
bool PreviewPane::print() {
    if (!dialogs::choosePrinter(*printer_))
        return false;
    printer_->setFullPage(true);
    const int count = int(model_.pages.size());
    QProgressDialog progress(previewText::printing(), previewText::cancel(), 0, count, this);
    progress.setWindowTitle(previewText::printing());
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(1000);
    QPainter painter;
    if (!painter.begin(printer_))
        return false;
    bool finished = true;
    for (int i = 0; i < count; ++i) {
        progress.setLabelText(
            QString(previewText::printingPage()).replace(QStringLiteral("%d"), QString::number(i + 1)) +
            u' ' + QString::number(count));
        // For a modal progress dialog setValue() also handles pending events, so a click on the
        // cancel button is noticed by the check that follows. The value is the number of pages
        // already finished.
        progress.setValue(i);
        if (progress.wasCanceled()) {
            // Drops the print run; the painter is still ended below in the usual way.
            printer_->abort();
            finished = false;
            break;
        }
        if (i > 0)
            printer_->newPage();
        paint(model_, painter, i);
    }
    painter.end();
    // Reaching the maximum closes the progress dialog, after a cancelled run as well.
    progress.setValue(count);
    return finished;
}

// Blocks until the window is closed. The result tells whether there was anything to show, not
// whether it was printed: false means a model without pages, for which no window opens.
bool showPreview(const PageModel& model, const PrintSettings& settings, QWidget* parent) {
    if (model.pages.isEmpty())
        return false;
    QDialog window(parent);
    window.setWindowTitle(settings.previewTitle);
    window.setWindowModality(Qt::ApplicationModal);
    window.setWindowFlags(window.windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    // The window owns the pane and deletes it when this function returns.
    auto* pane = new PreviewPane(model, settings, &window);
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pane);
    QObject::connect(pane, &PreviewPane::closeRequested, &window, &QDialog::accept);
    window.resize(900, 700);
    window.exec();
    return true;
}

} // namespace qo::platform::report

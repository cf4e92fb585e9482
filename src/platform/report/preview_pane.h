#pragma once

#include "platform/report/page_model.h"
#include "platform/report/print_settings.h"

#include <QWidget>
#include <optional>

class QPrintPreviewWidget;
class QPrinter;
class QLabel;
class QToolBar;
class QAction;
class QMenu;

namespace qo::platform::report {

// Captions of the preview's commands and texts.
namespace previewText {
QString pageSetup();                         // "Setare Pagina"
QString print();                             // "Tipareste"
QString exit();                              // "Iesire"
QString views();                             // "Vizualizari"
QString zoomIn();                            // "Marire"
QString zoomOut();                           // "Micsorare"
QString printing();                          // "Tiparesc..."
QString cancel();                            // "Renunta"
QString printingPage();                      // "Tiparesc pagina %d din"
QString viewModeNames();                     // "Toata &Pagina|Latime &Pagina|&Doua Pagini|Toate Paginile"
QString navigation(int page, int pageCount); // the navigation bar: "Pagina 2 din 5"
} // namespace previewText

// The zoom steps the pane offers, in percent, largest first.
QList<int> zoomSteps();

// The print preview of a page model: a QPrintPreviewWidget drawing the model, with commands for page
// set-up and printing (through the dialog service), view modes, zoom and a navigation bar.
class PreviewPane : public QWidget {
    Q_OBJECT
public:
    PreviewPane(const PageModel& model, const PrintSettings& settings, QWidget* parent = nullptr);
    ~PreviewPane() override;

    const PageModel& model() const { return model_; }
    // Shows another model in the open pane: the printer takes its paper, the view mode and a fixed
    // navigation text stay.
    void setModel(const PageModel& model);
    // Closes the document: the pane shows no page.
    void clear();

    void setViewMode(ViewMode mode);
    ViewMode viewMode() const { return viewMode_; }
    // One of zoomSteps(); other values are taken as they are.
    void setZoomPercent(int percent);
    int zoomPercent() const { return zoom_; }
    void zoomIn();
    void zoomOut();

    int currentPage() const; // 1-based
    void setCurrentPage(int page);
    int pageCount() const;
    // The navigation bar shows the page counter ("Pagina 2 din 5"), rewritten on every page move, until a
    // text is set here: that text then stays whatever page is shown.
    QString navigationText() const;
    void setNavigationText(const QString& text);

    // Page set-up through the dialog service; the model keeps its own layout, the printer takes the new
    // paper. Returns whether the user accepted.
    bool pageSetup();
    // Prints every page on the printer the user chooses through the dialog service; false when cancelled.
    bool print();

    QPrintPreviewWidget* previewWidget() const { return preview_; }
    QPrinter* printer() const { return printer_; }
    QList<QAction*> commands() const;

Q_SIGNALS:
    void closeRequested();

private:
    void paintRequested(QPrinter* printer);
    void updateNavigation();

    PageModel model_;
    PrintSettings settings_;
    QPrinter* printer_ = nullptr;
    QPrintPreviewWidget* preview_ = nullptr;
    QToolBar* toolBar_ = nullptr;
    QLabel* navigation_ = nullptr;
    QAction* pageSetupAction_ = nullptr;
    QAction* printAction_ = nullptr;
    QAction* exitAction_ = nullptr;
    QAction* viewsAction_ = nullptr;
    QAction* zoomInAction_ = nullptr;
    QAction* zoomOutAction_ = nullptr;
    ViewMode viewMode_ = ViewMode::PageWidth;
    int zoom_ = 100;
    std::optional<QString> fixedNavigation_;
};

// Shows the pane in an application-modal window titled with the settings' preview title; returns when the
// user leaves it. False when the model has no pages.
bool showPreview(const PageModel& model, const PrintSettings& settings, QWidget* parent = nullptr);

} // namespace qo::platform::report

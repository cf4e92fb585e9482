/*
 * Pairs a tab bar with a stack of page frames that share one area. Tab changes, area resizes,
 * added pages and the keep-visible switch all end in arrange, which sets geometry, visibility and
 * stacking. The index in pages_ must match the tab index.
 */
#include "platform/forms/tab_pages.h"

#include <QEvent>
#include <QVBoxLayout>

namespace qo::platform::forms {

TabPages::TabPages(QWidget* parent) : QWidget(parent), bar_(new QTabBar(this)), area_(new QWidget(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar_);
    layout->addWidget(area_, 1);
    bar_->setObjectName(QStringLiteral("qo_tabbar"));
    area_->setObjectName(QStringLiteral("qo_tabarea"));
    area_->installEventFilter(this);
    connect(bar_, &QTabBar::currentChanged, this, [this](int index) {
        arrange();
        Q_EMIT currentChanged(index);
    });
}

int TabPages::addPage(const QString& caption, QWidget* frame) {
    frame->setParent(area_);
    frame->setGeometry(area_->rect());
    // The frame is stored before its tab is added: the first tab becomes current inside addTab,
    // and the resulting arrange must already find the page.
    pages_.append(frame);
    const int index = bar_->addTab(caption);
    arrange();
    return index;
}

QWidget* TabPages::page(int index) const {
    return index >= 0 && index < pages_.size() ? pages_.at(index).data() : nullptr;
}

void TabPages::setCurrentIndex(int index) {
    // QTabBar emits currentChanged only for a real change, so choosing the current tab again has
    // to arrange directly.
    if (index == bar_->currentIndex())
        arrange();
    else
        bar_->setCurrentIndex(index);
}

void TabPages::setKeepAllVisible(bool on) {
    keepAll_ = on;
    arrange();
}

bool TabPages::eventFilter(QObject* watched, QEvent* event) {
    if (watched == area_ && event->type() == QEvent::Resize)
        arrange();
    return QWidget::eventFilter(watched, event);
}

void TabPages::arrange() {
    const int current = bar_->currentIndex();
    for (int i = 0; i < pages_.size(); ++i) {
        // The QPointer turns null when a frame is deleted; its entry stays, keeping later indexes
        // in step with the tabs.
        QWidget* p = pages_.at(i);
        if (!p)
            continue;
        p->setGeometry(area_->rect());
        // Pages kept visible overlap: each one paints its background over the pages below it.
        if (keepAll_)
            p->setAutoFillBackground(true);
        p->setVisible(keepAll_ || i == current);
    }
    if (QWidget* p = page(current))
        p->raise();
}

} // namespace qo::platform::forms

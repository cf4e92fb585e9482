#pragma once

#include <QList>
#include <QPointer>
#include <QTabBar>
#include <QWidget>

namespace qo::platform::forms {

// A tab strip over page frames. By default only the chosen page is shown. With all pages kept visible the
// frames overlap and the chosen one is raised, so the focus can reach a control of a page not chosen (a
// hidden widget never takes focus).
class TabPages : public QWidget {
    Q_OBJECT
public:
    explicit TabPages(QWidget* parent = nullptr);

    // Adds a page; the frame becomes a child of the page area.
    int addPage(const QString& caption, QWidget* frame);

    QTabBar* tabBar() const { return bar_; }
    QWidget* page(int index) const;
    int count() const { return int(pages_.size()); }
    int currentIndex() const { return bar_->currentIndex(); }
    void setCurrentIndex(int index);

    void setKeepAllVisible(bool on);
    bool keepAllVisible() const { return keepAll_; }

Q_SIGNALS:
    void currentChanged(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void arrange();

    QTabBar* bar_;
    QWidget* area_;
    QList<QPointer<QWidget>> pages_;
    bool keepAll_ = false;
};

} // namespace qo::platform::forms

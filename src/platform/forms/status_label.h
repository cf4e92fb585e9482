#pragma once

#include <QElapsedTimer>
#include <QLabel>
#include <QStringList>
#include <QTimer>

namespace qo::platform::forms {

// A status line for long actions: setText takes every text but repaints at most every 30 ms, and the
// last text is always painted. With history on (tests) it keeps every text it was given.
class StatusLabel : public QLabel {
    Q_OBJECT
public:
    explicit StatusLabel(QWidget* parent = nullptr);

    void setText(const QString& text);
    QString text() const { return latest_; }

    static constexpr int RepaintInterval = 30; // ms

    // History: on for every new label while setHistoryByDefault(true) (the tests turn it on).
    static void setHistoryByDefault(bool on);
    void setKeepHistory(bool on) { keepHistory_ = on; }
    const QStringList& history() const { return history_; }
    void clearHistory() { history_.clear(); }

    // The text on screen (what was painted last).
    QString shownText() const { return QLabel::text(); }

private:
    void paintNow();

    QString latest_;
    QStringList history_;
    bool keepHistory_;
    QElapsedTimer sincePaint_;
    QTimer pending_;
};

} // namespace qo::platform::forms
